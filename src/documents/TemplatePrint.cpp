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
  if (!book_.HasSheet(sheet)) throw MissingPrintSheet{};
}

QString RunTemplatePrint(const PrintJob& job) {
  PrintTemplate t;
  const bool found = FindPrintTemplate(job.kind, &t);
  if (!found) {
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
  int skipped = 0;
  {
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
          job.fill(t, row, sheets);
          const QString temp = QDir(AppPath()).filePath(QStringLiteral("Temp"));
          QDir().mkpath(temp);
          const QString target =
              CopyPath(temp, appclock::Now().toString(QStringLiteral("yyyyMMddHHmmss")), t.extension);
          if (book.SaveAs(target)) {
            copy = target;
            skipped = sheets.Skipped();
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
  if (copy.isEmpty()) return {};
  if (skipped > 0)
    MsgBox(QStringLiteral("출력확인 : 양식의 표에 들어가지 않는 %1줄은 출력되지 않았습니다.").arg(skipped),
           vb::vbOKOnly + vb::vbExclamation, job.title);
  OpenWorkbookOrTell(copy, job.title);
  return copy;
}

qint64 RecordKey(const QString& text) {
  bool ok = false;
  const qint64 key = text.trimmed().toLongLong(&ok);
  return ok ? key : -1;
}

QString CopyPath(const QString& tempDir, const QString& stamp, const QString& extension) {
  const QDir dir(tempDir);
  QString path = dir.filePath(stamp + extension);
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(stamp + QStringLiteral("_%1").arg(n) + extension);
  return path;
}

QString GetRentDaysText(const QString& hours) {
  bool ok = false;
  double h = hours.trimmed().toDouble(&ok);
  if (!ok) h = 0;
  if (h <= 12) return QStringLiteral("0.5");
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

QString JoinAddress(const QString& first, const QString& second) {
  return (first.trimmed() + u' ' + second.trimmed()).trimmed();
}

QString GroupedWon(const QString& amount) {
  bool ok = false;
  const double v = amount.trimmed().toDouble(&ok);
  if (!ok || v == 0) return {};
  return FormatAmount(QString::number(static_cast<qint64>(v)), QStringLiteral("#,###,###"));
}

}  // namespace documents
