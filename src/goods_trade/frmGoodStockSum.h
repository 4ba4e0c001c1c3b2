// The consumables stock summary ("재고현황"): a month or a year of receipts
// beside issues by consumable, partner or branch, with a totals row and four
// totals.
#pragma once
#include "goods_trade/GoodsSumFrame.h"

class frmGoodStockSum : public GoodsSumFrame {
  Q_OBJECT
 public:
  frmGoodStockSum();

 protected:
  void LayoutGrid() override;
  void SearchList() override;
};

namespace goodsstock {

// One group: its key and name, then for receipts (0-4) and issues (5-9) the
// quantity, unit price, amount, VAT and total.
struct StockSumRow {
  QString key, name;
  qint64 sums[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};
// The unit price of a side: its amount over its quantity, halves away from
// zero, 0 without quantity.
qint64 StockUnitPrice(qint64 amount, qint64 quantity);
// The movements of the days first..last (both included) of branch
// `ownBranch` (0: all), grouped by `grouping`: 0 consumable, 1 partner,
// 2 branch ("본사" for none); the empty key first. A movement of neither kind
// adds nothing but keeps its group. False when the query failed (reported).
bool LoadStockSum(int grouping, const QString& first, const QString& last, qint64 ownBranch,
                  QList<StockSumRow>* out);

}  // namespace goodsstock
