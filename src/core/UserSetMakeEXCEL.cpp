#include "UserSetMakeEXCEL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include "ErrorTrap.h"
#include "Globals.h"
#include "ModFuncPublic.h"
#include "ModSpread.h"
#include "platform/clock/AppClock.h"
#include "platform/desktop/DesktopHandOff.h"
#include "platform/forms/Choosers.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookWriter.h"

namespace {

WorkbookOpener& Opener() {
  static WorkbookOpener opener = [](const QString& path) {
    if (testhooks::Active()) return true;  // no program is started under a test script
    return OpenWithDesktop(path);
  };
  return opener;
}

// A number format that shows the value as the grid shows it: its decimals
// and its thousands separators.
QString NumberFormatLike(const QString& shown) {
  const qsizetype point = shown.indexOf(u'.');
  const int decimals = point < 0 ? 0 : int(shown.size() - point - 1);
  QString f = shown.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (decimals > 0) f += u'.' + QString(decimals, u'0');
  return f;
}

workbook::CellFormat LookOf(const Spread& spd, int col, int row) {
  workbook::CellFormat f;
  f.bold = spd.FontAt(col, row).bold();
  f.background = spd.BackColorAt(col, row);
  f.color = spd.ForeColorAt(col, row);
  // Only what differs from the spreadsheet's own habit (text left, numbers
  // right), so that plain cells stay plain.
  const int type = spd.CellTypeAt(col, row);
  const bool number = type == Spread::CellTypeNumber || type == Spread::CellTypeCurrency;
  switch (spd.HAlignAt(col, row)) {
    case Spread::TypeHAlignRight:
      if (!number) f.alignment = Qt::AlignRight;
      break;
    case Spread::TypeHAlignCenter: f.alignment = Qt::AlignHCenter; break;
    default:
      if (number) f.alignment = Qt::AlignLeft;
      break;
  }
  return f;
}

// A date "YYYY-MM-DD" or a date-time "YYYY-MM-DD HH:MM[:SS]" as the
// spreadsheet's serial day number and the format that shows it so; false for
// any other text.
bool DateCell(const QString& text, double* serial, QString* format) {
  static const QRegularExpression re(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return false;
  const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return false;
  double time = 0;
  if (m.hasCaptured(2)) {
    const QTime at(m.captured(2).toInt(), m.captured(3).toInt(), m.hasCaptured(4) ? m.captured(4).toInt() : 0);
    if (!at.isValid()) return false;
    time = at.msecsSinceStartOfDay() / 86400000.0;
  }
  *serial = double(QDate(1899, 12, 30).daysTo(day)) + time;
  *format = !m.hasCaptured(2) ? QStringLiteral("yyyy-mm-dd")
            : m.hasCaptured(4) ? QStringLiteral("yyyy-mm-dd hh:mm:ss")
                               : QStringLiteral("yyyy-mm-dd hh:mm");
  return true;
}

// What a cell shows as text: a status badge's word in place of the value
// under the picture.
QString ShownTextOf(const Spread& spd, int col, int row) {
  if (spd.CellTypeAt(col, row) == Spread::CellTypePicture) {
    const QString word = BadgeWord(spd.PictureAt(col, row));
    if (!word.isEmpty()) return word;
  }
  return spd.ShownText(col, row);
}

}  // namespace

void SetWorkbookOpener(WorkbookOpener opener) { Opener() = std::move(opener); }

bool OpenWorkbook(const QString& path) { return Opener()(path); }

namespace {
// Whether the last desktop open found a program that then failed: told
// apart from finding none.
bool& DesktopProgramFailed() {
  static bool failed = false;
  return failed;
}
}  // namespace

bool OpenWithDesktop(const QString& path) {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  const desktop::HandOff handOff = desktop::Run(QStringLiteral("xdg-open"), {path});
  SetMousePointer(vbDefault);
  DesktopProgramFailed() = handOff.result == desktop::HandOffResult::Failed;
  return handOff.result == desktop::HandOffResult::Done;
}

void OpenWorkbookOrTell(const QString& path, const QString& title) {
  DesktopProgramFailed() = false;
  if (OpenWorkbook(path)) return;
  if (DesktopProgramFailed()) {
    MsgBox(QStringLiteral("엑셀파일을 저장하였으나 파일을 여는 프로그램이 실행되지 못했습니다. 프로그램의 상태를 "
                          "확인하시거나 파일을 직접 열어 주십시오.\r\n\r\n") +
               QDir::toNativeSeparators(path),
           vb::vbExclamation, title);
    return;
  }
  MsgBox(QStringLiteral("엑셀파일을 저장하였으나 열 수 있는 프로그램이 없습니다.\r\n\r\n") + QDir::toNativeSeparators(path),
         vb::vbInformation, title);
}

QString ExportFileName(const QString& title, const QDate& date) {
  QString name = title;
  for (QChar& c : name)
    if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c)) c = u'_';
  return name + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xlsx");
}

QString BrowseFolder(QWidget* owner, const QString& prompt, const QString& startDir) {
  return forms::ChooseFolder(owner, prompt, startDir);
}

void SpreadToExcel(Spread* spd, QWidget* owner, const QString& title, int headFlag) {
  if (!spd) return;
  Trap([&] {
    const QString folder =
        BrowseFolder(owner, QStringLiteral("엑셀파일을 저장하실 폴더를 선택하여 주십시오."), QString());
    if (folder.isEmpty()) return;
    const QDate today = appclock::Today();
    const QString date = today.toString(QStringLiteral("yyyyMMdd"));
    const QString path = QDir(folder).filePath(ExportFileName(title, today));
    if (QFileInfo::exists(path)) {
      const int answer = MsgBox(title + date + QStringLiteral("을 엑셀파일이 이미 존재합니다. 삭제하신후 계속 진행하시겠습니까?."),
                                vb::vbYesNo + vb::vbCritical, title);
      if (answer != vb::vbYes) return;
      QCoreApplication::processEvents();
    }
    SetMousePointer(vbHourglass);

    // The workbook is written from the grid as it stands; the grid itself
    // is not touched.
    workbook::WorkbookWriter book;
    const int sheet = book.AddSheet(QStringLiteral("Sheet1"));
    const int cols = spd->MaxCols(), rows = spd->MaxRows();
    const int headRows = headFlag != 0 ? 2 : 1;
    workbook::CellFormat heading;
    heading.bold = true;
    heading.background = QColor(255, 255, 0);
    // A column of dates or date-times alone is written as dates, at least
    // as wide as its longest (a date too wide for its cell shows as "###").
    QList<bool> dates(cols + 1, false);
    QList<int> dateWidth(cols + 1, 0);
    for (int c = 1; c <= cols; ++c) {
      bool any = false, all = true;
      for (int r = 1; r <= rows && all; ++r) {
        const QString shown = ShownTextOf(*spd, c, r);
        double serial = 0;
        QString format;
        if (shown.trimmed().isEmpty()) continue;
        any = true;
        all = DateCell(shown, &serial, &format);
        dateWidth[c] = qMax(dateWidth[c], int(format.size()) + 2);
      }
      dates[c] = any && all;
    }
    for (int c = 1; c <= cols; ++c) {
      book.SetText(sheet, 1, c, spd->HeadingText(0, c).trimmed(), heading);
      if (headRows == 2) book.SetText(sheet, 2, c, spd->HeadingText(1, c).trimmed());
      // A column hidden in the grid is hidden in the workbook too.
      if (spd->IsColHidden(c)) book.HideColumns(sheet, c, c);
      else book.SetColumnWidth(sheet, c, dates[c] ? qMax(spd->ColWidth(c), double(dateWidth[c])) : spd->ColWidth(c));
    }
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) {
        const QString shown = ShownTextOf(*spd, c, r);
        double serial = 0;
        QString format;
        if (dates[c] && DateCell(shown, &serial, &format)) {
          workbook::CellFormat date = LookOf(*spd, c, r);
          date.numberFormat = format;
          book.SetNumber(sheet, r + headRows, c, serial, date);
          continue;
        }
        const workbook::CellFormat look = LookOf(*spd, c, r);
        const int type = spd->CellTypeAt(c, r);
        if ((type == Spread::CellTypeNumber || type == Spread::CellTypeCurrency) && !shown.isEmpty()) {
          QString value = spd->CellValue(c, r).trimmed();
          value.remove(u',');
          bool ok = false;
          const double v = value.toDouble(&ok);
          if (ok) {
            workbook::CellFormat number = look;
            number.numberFormat = NumberFormatLike(shown);
            book.SetNumber(sheet, r + headRows, c, v, number);
            continue;
          }
        }
        book.SetText(sheet, r + headRows, c, shown, look);
      }
    }
    const bool saved = book.Save(path);
    SetMousePointer(vbDefault);
    SetBusy(0, nullptr);  // the caller's flag is down for the messages
    if (!saved) {
      MsgBox(QStringLiteral("엑셀파일을 저장하지 못했습니다.\r\n\r\n") + QDir::toNativeSeparators(path) +
                 QStringLiteral("\r\n") + book.ErrorText(),
             vb::vbCritical, title);
      return;
    }
    OpenWorkbookOrTell(path, title);
  });
}
