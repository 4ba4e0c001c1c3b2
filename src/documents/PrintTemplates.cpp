/*
 * Describes the templates the program ships and writes them out as workbooks. A table pairs each
 * document kind and layout with a file, and Shipped searches it. WriteTemplate takes such an
 * entry, gets its sheet designs from DesignOf and lays down sizes, cells and page setup before
 * saving. On the way, ranges written as text become row and column numbers, and each look becomes
 * a cell format. Nothing is shared between calls; each write builds its own workbook.
 */
#include "documents/PrintTemplates.h"

#include "documents/TemplateDesigns.h"
#include "platform/workbook/WorkbookWriter.h"

#include <algorithm>

namespace documents {

namespace {

// A single cell needs no colon: "B5" splits into one part, which is both first and last, so both
// corners become row 5, column 2.
void RangeOf(const QString& range, int* r1, int* c1, int* r2, int* c2) {
  const QStringList ends = range.split(u':');
  CellAddress(ends.first().toLatin1().constData(), r1, c1);
  CellAddress(ends.last().toLatin1().constData(), r2, c2);
}

}  // namespace

// Letters count in base 26 without a zero, so Z is 26 and AA is 27. "AZ32" runs 1, then 1 * 26 +
// 26 = 52, then row 3 and 32. There is no check: the address must be capital letters and digits,
// since any other character is reckoned as a digit.
void CellAddress(const char* address, int* row, int* col) {
  *row = 0;
  *col = 0;
  for (const char* p = address; *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') *col = *col * 26 + (*p - 'A' + 1);
    else *row = *row * 10 + (*p - '0');
  }
}

// The switch has no default, so a compiler can warn when a new kind lacks its code. A value
// outside the enumeration gives empty text.
QString DocKindCode(DocKind kind) {
  switch (kind) {
    case DocKind::Contract: return QStringLiteral("CONTRACT");
    case DocKind::OrderSheet: return QStringLiteral("ORDERSHEET");
    case DocKind::TaxInvoice: return QStringLiteral("TAX");
    case DocKind::Statement: return QStringLiteral("STATEMENT");
    case DocKind::Quotation: return QStringLiteral("QUOTATION");
    case DocKind::RepairReceipt: return QStringLiteral("REPAIR");
  }
  return {};
}

// A layout's text must match the one the print functions compare with, such as "A" to "D" for the
// order sheet. Each pair of kind and layout stands here once.
QList<ShippedTemplate> ShippedTemplates() {
  const QString main = QStringLiteral("Vintrel");
  return {{DocKind::Contract, "A", "ContractA.xlsx", main},
          {DocKind::Contract, "B", "ContractB.xlsx", main},
          {DocKind::Contract, "C", "ContractC.xlsx", main},
          {DocKind::OrderSheet, "A", "OrderSheetA.xlsx", main},
          {DocKind::OrderSheet, "B", "OrderSheetB.xlsx", QStringLiteral("1페이지")},
          {DocKind::OrderSheet, "C", "OrderSheetC.xlsx", main},
          {DocKind::OrderSheet, "D", "OrderSheetD.xlsx", main},
          {DocKind::TaxInvoice, "TAX", "TaxView.xlsx", main},
          {DocKind::Statement, "STATEMENT", "Statement.xlsx", main},
          {DocKind::Quotation, "A", "견적서.xlsx", main},
          {DocKind::Quotation, "B", "QuotationB.xlsx", main},
          {DocKind::RepairReceipt, "REPAIR", "RepairReceipt.xlsx", main}};
}

// An unknown pair is no error: the result keeps the kind and layout asked for, with both other
// texts empty, and the caller has to test for that.
ShippedTemplate Shipped(DocKind kind, const QString& layout) {
  for (const ShippedTemplate& t : ShippedTemplates())
    if (t.kind == kind && t.layout == layout) return t;
  return {kind, layout, QString(), QString()};
}

namespace {

// Each look starts from the same base, 10 point and left-aligned, and its case changes what
// differs. A change to the base therefore reaches every look that does not override it.
workbook::CellFormat FormatOf(Look look) {
  workbook::CellFormat f;
  f.fontName = QStringLiteral("NanumGothic");
  f.fontSize = 10;
  f.alignment = Qt::AlignLeft | Qt::AlignVCenter;
  switch (look) {
    case Look::Title:
      f.bold = true;
      f.fontSize = 20;
      f.alignment = Qt::AlignCenter;
      break;
    case Look::Heading:
      f.bold = true;
      f.fontSize = 11;
      break;
    case Look::Label:
      f.bold = true;
      f.fontSize = 9;
      f.background = QColor(242, 242, 242);
      f.border = true;
      f.shrink = true;
      f.alignment = Qt::AlignCenter;
      break;
    case Look::Value:
      f.border = true;
      f.shrink = true;
      break;
    case Look::Name:
      f.border = true;
      f.wrap = true;
      f.fontSize = 9;
      break;
    case Look::Addressee:
      f.bold = true;
      f.fontSize = 12;
      f.wrap = true;
      f.underline = true;
      break;
    case Look::Wrap:
      f.border = true;
      f.wrap = true;
      f.fontSize = 9;
      f.alignment = Qt::AlignLeft | Qt::AlignTop;
      break;
    case Look::Money:
    case Look::Total:
      f.border = true;
      f.shrink = true;
      f.bold = look == Look::Total;
      // With this pattern a zero shows as a blank cell, while the pattern for Count shows 0. Both
      // print 1234567 as 1,234,567.
      f.numberFormat = QStringLiteral("#,###,###");
      f.alignment = Qt::AlignRight | Qt::AlignVCenter;
      break;
    case Look::Count:
      f.border = true;
      f.shrink = true;
      f.numberFormat = QStringLiteral("#,##0");
      f.alignment = Qt::AlignCenter;
      break;
    case Look::Center:
      f.border = true;
      f.shrink = true;
      f.alignment = Qt::AlignCenter;
      break;
    case Look::Note:
      f.wrap = true;
      f.fontSize = 9;
      f.alignment = Qt::AlignLeft | Qt::AlignTop;
      break;
    case Look::Sign: f.underline = true; break;
    case Look::Plain:
      f.wrap = true;
      f.alignment = Qt::AlignLeft | Qt::AlignVCenter;
      break;
  }
  return f;
}

}  // namespace

// Returns true once the file is saved. On failure the reason goes to error, which may be null; on
// success error is left untouched.
bool WriteTemplate(const ShippedTemplate& t, const QString& path, QString* error) {
  workbook::WorkbookWriter book;
  for (const SheetDesign& d : DesignOf(t)) {
    const int sheet = book.AddSheet(d.name);
    // The list counts from 0 and the sheet from 1, so widths[0] belongs to column A.
    for (int c = 0; c < d.widths.size(); ++c) book.SetColumnWidth(sheet, c + 1, d.widths[c]);
    // A hideFrom of 0 means that no column is hidden, as columns start at 1.
    if (d.hideFrom > 0) book.HideColumns(sheet, d.hideFrom, d.hideTo);
    // Both ends are included: first 3 and last 5 set rows 3, 4 and 5.
    for (const auto& [first, last, height] : d.heights)
      for (int row = first; row <= last; ++row) book.SetRowHeight(sheet, row, height);
    for (const Piece& p : d.pieces) {
      int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
      RangeOf(p.range, &r1, &c1, &r2, &c2);
      const workbook::CellFormat format = FormatOf(p.look);
      if (p.text.startsWith(u'=')) {
        // The range is merged without text and the formula then goes into its top left cell, the
        // one a merged range displays.
        book.MergeCells(sheet, r1, c1, r2, c2, QString(), format);
        book.SetFormula(sheet, r1, c1, p.text, format);
      } else {
        book.MergeCells(sheet, r1, c1, r2, c2, p.text, format);
      }
    }
    // Without a print area the four numbers stay 0, and the page setup is still made for the
    // sheet.
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!d.printArea.isEmpty()) RangeOf(d.printArea, &r1, &c1, &r2, &c2);
    book.SetOnePageA4(sheet, r1, c1, r2, c2);
  }
  if (book.Save(path)) return true;
  if (error) *error = book.ErrorText();
  return false;
}

}  // namespace documents
