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

}  // namespace documents
