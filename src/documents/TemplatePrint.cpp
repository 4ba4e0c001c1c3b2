/*
 * Turns one database record into a filled copy of a spreadsheet template. RunTemplatePrint drives
 * the work: it finds the template, reads the main row, hands both to the job's fill callback
 * together with a PrintSheets, then saves the result under a fresh name and opens it. The callback
 * writes header cells through PrintSheets and table lines through LinePages, which works out sheet
 * and row from a line's index. A missing sheet is thrown as MissingPrintSheet and caught in
 * RunTemplatePrint, so fill code needs no checks of its own. The remaining functions are small
 * conversions for rental periods, amounts, addresses and file names.
 */
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModfuncModule.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/clock/AppClock.h"
#include "platform/db/DbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/workbook/TemplateFiller.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <exception>

namespace documents {

namespace {

// A sheet of the layout that the template lacks.
struct MissingPrintSheet {};

const QString kNoTemplateTitle = QStringLiteral("양식 없음");

// The licensee's row of the kind, else the default row; false when neither
// is there or its file is missing.
bool FindPrintTemplate(DocKind kind, PrintTemplate* out) {
  if (!DBOpenConnectionWithRetry()) return false;
  adodb::Recordset rs;
  // Descending order puts a filled registration number before the empty one, so the licensee's row
  // comes first and the default row is reached when there is no other. One row is read: if the
  // licensee's file is missing, the result is false and the default is not tried.
  const bool read = DBOpenRecordsetInto(
      rs,
      QStringLiteral("SELECT FileNm, FillLayout, SheetNm FROM PrintTemplates WHERE DocKind = ? "
                     "AND (OwnRegNo = ? OR OwnRegNo = '') ORDER BY OwnRegNo DESC"),
      {DocKindCode(kind), gOwnRegNo.trimmed()});
  if (!read || rs.Eof()) return false;
  const QString file = rs.Text(QStringLiteral("FileNm")).trimmed();
  out->path = QDir(AppPath()).filePath(QStringLiteral("Reports/") + file);
  out->layout = rs.Text(QStringLiteral("FillLayout")).trimmed();
  out->sheet = rs.Text(QStringLiteral("SheetNm")).trimmed();
  const int dot = file.lastIndexOf(u'.');
  // The copy is saved with the template's own extension in lower case; a file name without a dot
  // gets ".xlsx".
  out->extension = dot < 0 ? QStringLiteral(".xlsx") : file.mid(dot).toLower();
  return !file.isEmpty() && QFileInfo(out->path).isFile();
}

void ShowNoTemplate(DocKind kind) {
  const QString text = kind != DocKind::Contract && kind != DocKind::OrderSheet
                           ? QStringLiteral("양식없음!!! : 출력하실 내용에 대한 양식이 없습니다. 확인하여 주십시오.!!!")
                           : QStringLiteral("양식없음!!! : 출력하실 내용에 대한 양식이 없습니다. "
                                            "계약서 양식을 보내 주시면 업로드 하여 드립니다..!!!");
  MsgBox(text, vb::vbOKOnly + vb::vbCritical, kNoTemplateTitle);
}

}  // namespace

RowTexts ReadRow(const adodb::Recordset& rs) {
  RowTexts row;
  // A later column of the same name replaces an earlier one in the hash, so joined queries need
  // distinct aliases, as ShopColumnsSql gives with its C_ prefix.
  for (int i = 0; i < rs.FieldCount(); ++i) row.insert(rs.FieldName(i), rs.Text(i).trimmed());
  return row;
}

PrintSheets::PrintSheets(workbook::TemplateFiller& book, const QString& mainSheet) : book_(book), main_(mainSheet) {}

void PrintSheets::Set(const QString& sheet, int row, int col, const QString& text) {
  book_.SetText(sheet, row, col, text);
}

void PrintSheets::Set(const char* address, const QString& text) {
  int row = 0, col = 0;
  CellAddress(address, &row, &col);
  Set(main_, row, col, text);
}

void PrintSheets::SetNumber(const QString& sheet, int row, int col, double value) {
  book_.SetNumber(sheet, row, col, value);
}

// Commas are dropped before the text is read, so "1,200" is stored as the number 1200. Text that
// is no number is written unchanged, commas included. Because "007" would become 7, values whose
// leading zeros matter belong in Set.
void PrintSheets::SetValue(const QString& sheet, int row, int col, const QString& text) {
  QString plain = text.trimmed();
  plain.remove(u',');
  bool ok = false;
  const double value = plain.toDouble(&ok);
  if (ok && std::isfinite(value)) book_.SetNumber(sheet, row, col, value);
  else book_.SetText(sheet, row, col, text);
}

void PrintSheets::SetValue(const char* address, const QString& text) {
  int row = 0, col = 0;
  CellAddress(address, &row, &col);
  SetValue(main_, row, col, text);
}

QString PrintSheets::Text(const QString& sheet, int row, int col) const { return book_.Text(sheet, row, col); }

void PrintSheets::Require(const QString& sheet) {
  // The throw leaves the fill callback before SaveAs is reached, so no copy is written.
  if (!book_.HasSheet(sheet)) throw MissingPrintSheet{};
}

bool PrintSheets::Has(const QString& sheet) const { return book_.HasSheet(sheet); }

void PrintSheets::Copy(const QString& from, const QString& name) {
  if (!book_.CopySheet(from, name)) throw MissingPrintSheet{};
}

void PrintSheets::Remove(const QString& sheet) { book_.RemoveSheet(sheet); }

// Creates, numbers and removes sheets at once, before a line is written. `lines` must therefore
// cover every index later passed to Set, SetValue or SetNumber.
LinePages::LinePages(PrintSheets& s, const LineTable& table, int lines) : s_(s), t_(table) {
  // A template made before it had a continuation sheet of its own (or a
  // shop's own template without one) goes on with copies of its main sheet,
  // the header as filled so far.
  ownSheet_ = s_.Has(t_.continuation) &&
              s_.Text(t_.continuation, 1, 1).trimmed().endsWith(QStringLiteral("(계속)"));
  if (!ownSheet_ && t_.formerLast > 0) {
    // Shortens or extends the main table to its former last row. This must precede the page
    // arithmetic below, since Capacity() is computed from `last`; clearing the totals rows also
    // turns SetTotalValue into a no-op.
    t_.last = t_.formerLast;
    t_.totalsFirst = t_.totalsLast = 0;
  }
  if (!ownSheet_) t_.perSheet = t_.Capacity();
  const int over = lines - t_.Capacity();
  // Rounds up to whole sheets. With 10 lines on the main sheet, 20 per continuation and 35 lines
  // in all, 25 are left over: 1 + (25 + 19) / 20 = 3 pages.
  if (over > 0 && t_.perSheet > 0) pages_ = 1 + (over + t_.perSheet - 1) / t_.perSheet;
  for (int page = 2; page <= pages_; ++page) {
    const QString name = SheetName(page);
    if (!ownSheet_) s_.Copy(s_.Main(), name);
    else if (!s_.Has(name)) s_.Copy(SheetName(2), name);
    if (ownSheet_) s_.Set(name, LineTable::kInfoRow, t_.pageCol, QStringLiteral("%1 / %2 쪽").arg(page).arg(pages_));
  }
  // The template's further sheets that these lines do not reach are left out.
  const int firstUnused = ownSheet_ ? pages_ + 1 : 2;
  for (int page = firstUnused; page < 100; ++page) {
    const QString name = ContinuationName(page);
    if (!s_.Has(name)) break;
    s_.Remove(name);
  }
  // The totals stand on the last sheet alone.
  if (t_.totalsFirst > 0)
    for (int page = 1; page < pages_; ++page)
      for (int row = t_.totalsFirst; row <= t_.totalsLast; ++row)
        for (int col = 1; col <= t_.lastCol; ++col)
          s_.Set(SheetName(page), page == 1 || !ownSheet_ ? row : t_.ContinuationRow(row), col, QString());
}

int LinePages::TotalRow(int mainRow) const {
  return pages_ == 1 || !ownSheet_ ? mainRow : t_.ContinuationRow(mainRow);
}

QString LinePages::ContinuationName(int page) const {
  if (page == 2) return t_.continuation;
  // "Vintrel1" goes on as "Vintrel2", "2페이지" as "3페이지".
  static const QRegularExpression numbered(QStringLiteral("^(\\D*)(\\d+)(.*)$"));
  const auto m = numbered.match(t_.continuation);
  // For "Vintrel1", page 3 gives 1 + 3 - 2 = 2, hence "Vintrel2". A name without digits gets a
  // suffix instead, " (2)" for page 3.
  if (m.hasMatch()) return m.captured(1) + QString::number(m.captured(2).toInt() + page - 2) + m.captured(3);
  return t_.continuation + QStringLiteral(" (%1)").arg(page - 1);
}

QString LinePages::SheetName(int page) const {
  if (page <= 1) return s_.Main();
  return ownSheet_ ? ContinuationName(page) : s_.Main() + QStringLiteral(" (%1)").arg(page);
}

QString LinePages::SheetOf(int i) const {
  return i < t_.Capacity() ? s_.Main() : SheetName(2 + (i - t_.Capacity()) / t_.perSheet);
}

int LinePages::RowOf(int i) const {
  if (i < t_.Capacity()) return t_.first + i;
  return (ownSheet_ ? LineTable::kFirstRow : t_.first) + (i - t_.Capacity()) % t_.perSheet;
}

void LinePages::Set(int i, int col, const QString& text) { s_.Set(SheetOf(i), RowOf(i), col, text); }
void LinePages::SetValue(int i, int col, const QString& text) { s_.SetValue(SheetOf(i), RowOf(i), col, text); }
void LinePages::SetNumber(int i, int col, double value) { s_.SetNumber(SheetOf(i), RowOf(i), col, value); }

void LinePages::SetTotalValue(const char* address, const QString& text) {
  // The layout has no totals, or they were switched off for an older template; the value is
  // dropped.
  if (t_.totalsFirst == 0) return;
  int row = 0, col = 0;
  CellAddress(address, &row, &col);
  s_.SetValue(SheetName(pages_), TotalRow(row), col, text);
}

void LinePages::SetHeading(const QString& number, const QString& party) {
  // Copies of the main sheet are skipped, since they carry the filled header already.
  for (int page = 2; ownSheet_ && page <= pages_; ++page) {
    s_.Set(SheetName(page), LineTable::kInfoRow, t_.numberCol, number);
    s_.Set(SheetName(page), LineTable::kInfoRow, t_.partyCol, party);
  }
}

QString RunTemplatePrint(const PrintJob& job) {
  PrintTemplate t;
  const bool found = FindPrintTemplate(job.kind, &t);
  if (!found) {
    // The connection is closed before the message box waits for the user. The hourglass is not set
    // yet, so this return has no pointer to restore.
    DBCloseAll();
    ShowNoTemplate(job.kind);
    return {};
  }
  SetMousePointer(vbHourglass);

  enum class Failure { None, Open, Sheet, Other };
  Failure failure = Failure::None;
  long number = 0;
  QString description;
  QString copy;
  {
    // The guard's block ends before the messages below, so it is released by the time a box opens.
    BusyGuard busy;
    try {
      // A failed or empty main query ends the print quietly: the database
      // layer has told the user of a failure already.
      if (DBOpenConnectionWithRetry() && DBOpenRecordset(job.mainSql, job.mainParams) && !gAdoRs->Eof()) {
        const RowTexts row = ReadRow(*gAdoRs);
        workbook::TemplateFiller book;
        if (!book.Open(t.path)) {
          failure = Failure::Open;
        } else if (!book.HasSheet(t.sheet)) {
          failure = Failure::Sheet;
        } else {
          PrintSheets sheets(book, t.sheet);
          // The callback receives the row as plain texts and may run further queries, such as
          // ReadLines, which uses a recordset of its own.
          job.fill(t, row, sheets);
          const QString temp = QDir(AppPath()).filePath(QStringLiteral("Temp"));
          QDir().mkpath(temp);
          const QString target =
              CopyPath(temp, appclock::Now().toString(QStringLiteral("yyyyMMddHHmmss")), t.extension);
          if (book.SaveAs(target)) {
            copy = target;
          } else {
            failure = Failure::Open;
          }
        }
      }
    } catch (const MissingPrintSheet&) {
      failure = Failure::Sheet;
    } catch (const adodb::DbError& e) {
      failure = Failure::Other;
      number = e.Number();
      description = e.Description();
    } catch (const std::exception& e) {
      failure = Failure::Other;
      number = adodb::kErrTypeMismatch;
      description = QString::fromUtf8(e.what());
    }
    DBCloseAll();
  }
  SetMousePointer(vbDefault);

  switch (failure) {
    case Failure::None: break;
    case Failure::Open:
      MsgBox(QStringLiteral("출력양식 오픈상태 : 출력하실 양식이 이미 열려져 있습니다. 해당 창을 닫기 하신후 다시 실행하여 주십시오!"),
             vb::vbOKOnly + vb::vbCritical, QStringLiteral("출력양식 열려져 있는 파일상태!!!"));
      return {};
    case Failure::Sheet:
      MsgBox(QStringLiteral("출력양식 Sheet명 변경불가 : 출력하실 양식의 시트명은 'Vintrel'입니다. 시트명을 다시 변경하여 주십시오!"),
             vb::vbOKOnly + vb::vbCritical, QStringLiteral("출력양식 시트명 임의변경 불가!!!"));
      return {};
    case Failure::Other: DBErrorMessage(number, description); return {};
  }
  // Reached without a failure when the main query gave no row: nothing was saved, so nothing is
  // opened.
  if (copy.isEmpty()) return {};
  OpenWorkbookOrTell(copy, job.title);
  return copy;
}

QList<RowTexts> ReadLines(const QString& sql, qint64 key) {
  QList<RowTexts> lines;
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, sql, {key})) return lines;
  for (; !rs.Eof(); rs.MoveNext()) lines << ReadRow(rs);
  return lines;
}

qint64 RecordKey(const QString& text) {
  bool ok = false;
  const qint64 key = text.trimmed().toLongLong(&ok);
  return ok ? key : -1;
}

QString CopyPath(const QString& tempDir, const QString& stamp, const QString& extension) {
  const QDir dir(tempDir);
  QString path = dir.filePath(stamp + extension);
  // With the plain name and "_2" both taken, the result ends in "_3".
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(stamp + QStringLiteral("_%1").arg(n) + extension);
  return path;
}

QString GetRentDaysText(const QString& hours) {
  bool ok = false;
  double h = hours.trimmed().toDouble(&ok);
  if (!ok) h = 0;
  if (h <= 12) return QStringLiteral("0.5");
  // Counts half days begun: 30 hours / 12 = 2.5, rounded up to 3 halves, which prints "1.5"; 24
  // hours give 2 halves, "1". Text that is no number counts as 0 hours and has already returned
  // "0.5".
  const auto halves = static_cast<qint64>(std::ceil(h / 12.0));
  return QString::number(halves / 2) + (halves % 2 ? QStringLiteral(".5") : QString());
}

qint64 HoursCrossed(const QString& sDt, const QString& sTime, const QString& sMin, const QString& eDt,
                    const QString& eTime, const QString& eMin) {
  for (const QString* part : {&sDt, &sTime, &sMin, &eDt, &eTime, &eMin})
    if (part->trimmed().isEmpty()) return 0;
  const QDate start = QDate::fromString(sDt.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  const QDate end = QDate::fromString(eDt.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  bool okS = false, okE = false;
  const int hS = sTime.trimmed().toInt(&okS), hE = eTime.trimmed().toInt(&okE);
  if (!start.isValid() || !end.isValid() || !okS || !okE) return 0;
  // Minutes do not count: only the hour boundaries between the two do.
  return start.daysTo(end) * 24 + hE - hS;
}

QString ShopColumnsSql() {
  return QStringLiteral(
      "Z.CompanyNm AS C_CompanyNm, Z.OwnRegNo AS C_OwnRegNo, Z.RepreNm AS C_RepreNm, Z.TelNo AS C_TelNo, "
      "Z.FaxNo AS C_FaxNo, Z.Address1 AS C_Address1, Z.Address2 AS C_Address2");
}

void FillShop(const ShopCells& at, const RowTexts& r, PrintSheets& s) {
  s.Set(at.name, r.value("C_CompanyNm"));
  s.Set(at.regNo, r.value("C_OwnRegNo"));
  s.Set(at.address, JoinAddress(r.value("C_Address1"), r.value("C_Address2")));
  s.Set(at.tel, r.value("C_TelNo"));
}

QString JoinAddress(const QString& first, const QString& second) {
  // The outer trim removes the joining blank when either part is empty.
  return (first.trimmed() + u' ' + second.trimmed()).trimmed();
}

QString GroupedWon(const QString& amount) {
  bool ok = false;
  const double v = amount.trimmed().toDouble(&ok);
  if (!ok || v == 0) return {};
  // The cast cuts off any fraction rather than rounding: 1234567.9 is formatted as 1234567.
  return FormatAmount(QString::number(static_cast<qint64>(v)), QStringLiteral("#,###,###"));
}

}  // namespace documents
