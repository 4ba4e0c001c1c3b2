/*
 * Applies the shared layout to a grid, column by column, and paints the tick image; nothing is
 * kept here between calls. Row 0 takes the headings, and row -1 stands for the whole column when a
 * colour is set.
 */
#include "goods/GoodsGrid.h"

#include "core/ModSpread.h"
#include "goods/GoodsRecord.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QPainter>

namespace goods {

void SetGridColumns(Spread* grid, std::initializer_list<GridColumn> cols) {
  for (const GridColumn& c : cols) {
    grid->SetText(c.col, 0, c.title ? QString::fromUtf8(c.title) : (c.col == 12 ? GetGoodEtc1() : GetGoodEtc2()));
    grid->SetColWidth(c.col, c.width);
    if (c.centred) SetColAlign(grid, qint16(c.col), 2);
    if (c.number) SetColNumber(grid, qint16(c.col));
    if (c.back) SetCellColor(grid, c.col, -1, c.back, 0);
  }
}

void SetRateColumns(Spread* grid, quint32 back) {
  const QStringList& headings = RateHeadings();
  for (int k = 0; k < 20; ++k) {
    const int col = 30 + k;
    // value(k) gives an empty heading past the end of the list instead of failing.
    grid->SetText(col, 0, headings.value(k));
    grid->SetColWidth(col, 8);
    SetColNumber(grid, qint16(col));
    if (back) SetCellColor(grid, col, -1, back, 0);
  }
}

QPixmap TickBox(bool ticked, const QColor& tick) {
  QPixmap p(13, 13);
  p.fill(Qt::white);
  QPainter painter(&p);
  painter.setPen(Qt::darkGray);
  // With a one-pixel pen a width of 12 covers pixels 0 to 12, the full 13.
  painter.drawRect(0, 0, 12, 12);
  if (ticked) {
    painter.setPen(QPen(tick, 2));
    painter.drawLine(3, 6, 5, 9);
    painter.drawLine(5, 9, 10, 3);
  }
  return p;
}

}  // namespace goods
