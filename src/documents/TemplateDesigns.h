// How our own templates look on paper: per sheet the column widths, the row
// heights, the captions and the formatted cells that the prints fill, and
// the range that prints on one A4 page. A change to a layout is made here.
#pragma once
#include "documents/PrintTemplates.h"

#include <QList>
#include <QString>
#include <tuple>

namespace documents {

// What the cell formats of our templates are drawn from.

enum class Look {
  Title,    // the document's name
  Heading,  // a section's caption above its block
  Label,    // a field's caption beside its value
  Value,    // one line, shrunk to the cell when longer
  Name,     // a name, two lines when long
  Addressee,  // whom a statement or quotation is made out to
  Wrap,     // free text (addresses, remarks), as many lines as the row holds
  Money,    // an amount, "#,###,###"
  Total,    // an amount of the totals, bold
  Count,    // a count or a number, "#,##0", centred
  Center,   // a short value centred (dates, day counts)
  Note,     // plain text without a box (the contract's terms)
  Sign,     // a line to sign on
  Plain     // plain text without a box
};

// A cell or a range ("A1", "A1:G1") and what it holds: a caption, a formula
// ("=SUM(...)"), or nothing for a cell that a print fills.
struct Piece {
  QString range;
  Look look;
  QString text;
};

struct SheetDesign {
  QString name;
  QList<double> widths;                         // from column A
  QList<std::tuple<int, int, double>> heights;  // first row, last row, points
  QList<Piece> pieces;
  QString printArea;             // empty: the sheet's rows in use
  int hideFrom = 0, hideTo = 0;  // columns out of view and print
};

// The sheets of a layout in workbook order, the main one first.
QList<SheetDesign> DesignOf(const ShippedTemplate& t);

// A layout's table of lines and how it goes on past its main sheet: the
// lines that do not fit go to continuation sheets of the layout's own (its
// title with "(계속)", the number, the party and the page in row 2, the
// table's captions in row 4, the lines from row 5), and the totals stand once,
// under the last sheet's lines. Rows and columns count from 1.
struct LineTable {
  int head = 0, first = 0, last = 0;    // main sheet: captions, first and last line
  int totalsFirst = 0, totalsLast = 0;  // main sheet rows of the totals; 0: none
  int cols = 0;                         // the table's columns, from A
  int lastCol = 0;                      // the sheet's last printed column
  QString continuation;                 // the first continuation sheet
  int perSheet = 0;                     // lines a continuation sheet holds
  int numberCol = 1, partyCol = 1, pageCol = 1;  // continuation row 2
  // In a template made before its layout had totals under the lines: the
  // table's last row then, the totals left out (0: as now).
  int formerLast = 0;

  static constexpr int kInfoRow = 2, kHeadRow = 4, kFirstRow = 5;
  int Capacity() const { return last - first + 1; }
  // Where a main-sheet row of the captions or the totals stands on a
  // continuation sheet.
  int ContinuationRow(int mainRow) const;
};
// The layout's table; `head` 0 for a layout without one.
LineTable LineTableOf(DocKind kind, const QString& layout);

}  // namespace documents
