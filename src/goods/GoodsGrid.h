// What the goods grids lay out alike (the goods list, the batch deletion and
// the goods selection): their columns from a table, the twenty rate columns
// and the tick box of the rows that can be chosen.
#pragma once
#include <QColor>
#include <QPixmap>
#include <initializer_list>

class Spread;

namespace goods {

struct GridColumn {
  int col;
  const char* title;  // nullptr: the label of the settings (GetGoodEtc1 for 12, GetGoodEtc2 otherwise)
  double width;
  bool centred = false;
  bool number = false;
  quint32 back = 0;   // 0: the grid's own
};

// The heading, width, alignment, number format and colour of each column.
void SetGridColumns(Spread* grid, std::initializer_list<GridColumn> cols);

// Columns 30 to 49: the rate headings, 8 wide, numbers, in `back` when set.
void SetRateColumns(Spread* grid, quint32 back);

// A 13 by 13 box, with a tick in `tick` when ticked.
QPixmap TickBox(bool ticked, const QColor& tick);

}  // namespace goods
