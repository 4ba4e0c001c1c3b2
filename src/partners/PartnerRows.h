// What the partner screens share about the rows of their grids.
#pragma once
#include <QString>
#include <QtGlobal>

class Spread;

namespace partners {

// One column of a partner grid: its heading, width (0 leaves the width),
// centring, number cells and whole-column colours (0 none).
struct GridColumn {
  const char* title;
  double width;
  bool centred;
  bool number;
  quint32 back;
  quint32 fore;
};
// Headings, widths, alignment, number cells and colours of columns 1 to n.
void LayOutColumns(Spread* grid, const GridColumn* columns, int n);

// The key in column 1 of the grid's active row; empty, after `message`
// titled `title` with the icon `icon`, when that cell is empty.
QString ChosenKey(Spread* grid, const QString& message, const QString& title, int icon);

// A number cell as a whole number; an empty cell counts as 0.
qint64 CellAmount(Spread* grid, int col, int row);

// The delete command of a trade grid (key in column 1, date in column 3):
// after the user's Yes, the trade and its cash-book entry go in one
// transaction, on a connection of its own, and "삭제완료" is shown. False
// when nothing was deleted: no choice, No, or a failure, which has been
// reported (a trade that is gone as well).
bool DeleteChosenTrade(Spread* grid);

}  // namespace partners
