// The goods sales summary ("판매현황"): a month or a year of sales by goods,
// branch or customer, with a totals row and four totals.
#pragma once
#include "goods_trade/GoodsSumFrame.h"

class frmGoodSaleSum : public GoodsSumFrame {
  Q_OBJECT
 public:
  frmGoodSaleSum();

 protected:
  void LayoutGrid() override;
  void SearchList() override;
};

namespace goodssale {

// One group of the summary: its key and name and the six measures
// (quantity, supply, VAT, total, paid, owed).
struct SaleSumRow {
  QString key, name;
  qint64 sums[6] = {0, 0, 0, 0, 0, 0};
};
struct SaleSum {
  QList<SaleSumRow> rows;
  qint64 sales = 0;  // the sales summed, each once
};

// The sales of the days first..last (both included) of branch `ownBranch`
// (0: all), grouped by `grouping`: 0 goods name (each line's own amounts,
// the sale's payment shared over its lines by their totals, the remainder
// to the largest line), 1 branch ("본사" for none), 2 customer (its firm
// name when `firmNames`). The empty key comes first. False when the query
// failed (reported).
bool LoadSaleSum(int grouping, const QString& first, const QString& last, qint64 ownBranch, bool firmNames,
                 SaleSum* out);

}  // namespace goodssale
