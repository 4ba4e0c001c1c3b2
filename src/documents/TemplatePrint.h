// The one way every document is printed: the template that PrintTemplates
// names for the document and the licensee is filled with one record, saved
// as a new copy in the program folder's Temp, and the copy is opened with the
// desktop's spreadsheet program. The template itself is never changed.
#pragma once
#include "documents/PrintTemplates.h"
#include "documents/TemplateDesigns.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

namespace adodb {
class Recordset;
}
namespace workbook {
class TemplateFiller;
}

namespace documents {

// A query's row as the prints use it: every column's text, trimmed, NULL as
// the empty text.
using RowTexts = QHash<QString, QString>;
RowTexts ReadRow(const adodb::Recordset& rs);

// The sheets of the template being filled. Rows and columns count from 1.
class PrintSheets {
 public:
  PrintSheets(workbook::TemplateFiller& book, const QString& mainSheet);
  const QString& Main() const { return main_; }
  void Set(int row, int col, const QString& text) { Set(main_, row, col, text); }
  void Set(const QString& sheet, int row, int col, const QString& text);
  // The main sheet's cell at an address ("AB13").
  void Set(const char* address, const QString& text);
  void SetNumber(const QString& sheet, int row, int col, double value);
  // An amount or a count: a number when the text is one (separators
  // ignored), so that the template's format shows it and the sheet can sum
  // it; any other text as it is.
  void SetValue(const QString& sheet, int row, int col, const QString& text);
  void SetValue(int row, int col, const QString& text) { SetValue(main_, row, col, text); }
  void SetValue(const char* address, const QString& text);
  QString Text(const QString& sheet, int row, int col) const;
  // An extra sheet of the layout, fetched when its first line is written; a
  // template without it ends the print with the sheet-name message.
  void Require(const QString& sheet);
  bool Has(const QString& sheet) const;
  // A further copy of a sheet, at the end of the workbook.
  void Copy(const QString& from, const QString& name);
  // A sheet of the template that this copy leaves out.
  void Remove(const QString& sheet);

 private:
  workbook::TemplateFiller& book_;
  QString main_;
};

// The lines of one record over the layout's table and as many continuation
// sheets as they need; the totals go once, under the last sheet's lines.
// The printing code names every cell by its place on the main sheet.
// A template without the layout's own continuation sheet (one made before
// it had one, or a shop's own) goes on with copies of its main sheet as
// filled when the pages are made: make them after the header.
class LinePages {
 public:
  LinePages(PrintSheets& s, const LineTable& table, int lines);
  // A cell of line i (from 0).
  void Set(int i, int col, const QString& text);
  void SetValue(int i, int col, const QString& text);
  void SetNumber(int i, int col, double value);
  // A cell of the totals, named by its main-sheet address: on the last
  // sheet, a number when the text is one.
  void SetTotalValue(const char* address, const QString& text);
  // Row 2 of every continuation sheet: the record's number and its party.
  void SetHeading(const QString& number, const QString& party);

 private:
  // The sheet and row of line i.
  QString SheetOf(int i) const;
  int RowOf(int i) const;
  QString SheetName(int page) const;
  QString ContinuationName(int page) const;
  int TotalRow(int mainRow) const;
  PrintSheets& s_;
  LineTable t_;
  int pages_ = 1;
  bool ownSheet_ = false;  // the template has the layout's continuation sheet
};

struct PrintJob {
  DocKind kind = DocKind::Contract;
  // Named in the message about lines that did not fit ("계약서 출력").
  QString title;
  // The main query: one row, or nothing is printed.
  QString mainSql;
  QVariantList mainParams;
  // Writes the header cells and the lines.
  std::function<void(const PrintTemplate&, const RowTexts&, PrintSheets&)> fill;
};

// The rows of a query with the record key as its one parameter; none when
// it failed (the failure has been reported).
QList<RowTexts> ReadLines(const QString& sql, qint64 key);

// A record key given as text, as the value bound to the main query; a text
// that is no number names no record.
qint64 RecordKey(const QString& text);

// Runs the print and reports every failure itself. Gives the copy that was
// saved and opened, or an empty text when none was made.
QString RunTemplatePrint(const PrintJob& job);

// The copy's path in `tempDir` for a print at `stamp` (YYYYMMDDhhmmss): the
// stamp and the extension, with "_2", "_3" ... before the extension when a
// copy of that second is already there.
QString CopyPath(const QString& tempDir, const QString& stamp, const QString& extension);

// Rental hours (a text read as a number) as days in half-day steps: "0.5" up
// to 12 hours, then half a day per further 12 hours begun ("1", "1.5" ...).
QString GetRentDaysText(const QString& hours);

// Hour boundaries crossed from the start to the end (dates "YYYY-MM-DD",
// hours and minutes as texts), as the server's hour difference counts them;
// 0 when any part is empty or no date.
qint64 HoursCrossed(const QString& sDt, const QString& sTime, const QString& sMin, const QString& eDt,
                    const QString& eTime, const QString& eMin);

// The columns of the shop's own data from the settings row joined as Z:
// C_CompanyNm, C_OwnRegNo, C_RepreNm, C_TelNo, C_FaxNo, C_Address1, C_Address2.
QString ShopColumnsSql();
// Where a layout shows the shop, and the shop's columns of ShopColumnsSql
// written there: name, registration number, address and telephone.
struct ShopCells {
  const char* name;
  const char* regNo;
  const char* address;
  const char* tel;
};
void FillShop(const ShopCells& at, const RowTexts& r, PrintSheets& s);
// The two parts of an address, trimmed, with a blank between them.
QString JoinAddress(const QString& first, const QString& second);

// An amount as "#,###,###": thousands separators, empty for 0 or no number.
QString GroupedWon(const QString& amount);

}  // namespace documents
