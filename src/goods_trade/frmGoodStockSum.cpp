/*
 * Sums the stock movements of a period by consumable, partner or branch and shows receipts beside
 * issues. LoadStockSum has the database form eight sums per group and look up the group's name,
 * then adds the two unit prices in code, which makes ten figures. SearchList writes them into
 * columns 3 to 12 in that order, so the sums, the headings of LayoutGrid and the panels must
 * change together. StockUnitPrice serves the groups and the totals row, so both round alike.
 */
#include "goods_trade/frmGoodStockSum.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "goods_trade/GoodsStock.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QLabel>

FORM_FACTORY(frmGoodStockSum);

namespace {

const QString kStockSumModule = QStringLiteral("B0012");
// SearchList hands over its four totals and their units in this same order.
const QStringList kStockSumCaptions{QStringLiteral("입고건수 : "), QStringLiteral("입고금액 : "),
                                    QStringLiteral("출고건수 : "), QStringLiteral("출고금액 : ")};

}  // namespace

namespace goodsstock {

// Rounds in whole numbers by adding half the divisor: 4000 over 3 gives (8000 + 3) / 6 = 1333, and
// 5 over 2 gives (10 + 2) / 4 = 3. The sign is taken off first and put back last, because integer
// division cuts towards zero and would round negative amounts differently; -5 over 2 gives -3.
qint64 StockUnitPrice(qint64 amount, qint64 quantity) {
  if (quantity == 0) return 0;
  const bool negative = (amount < 0) != (quantity < 0);
  const qint64 a = amount < 0 ? -amount : amount, q = quantity < 0 ? -quantity : quantity;
  const qint64 price = (2 * a + q) / (2 * q);
  return negative ? -price : price;
}

bool LoadStockSum(int grouping, const QString& first, const QString& last, qint64 ownBranch,
                  QList<StockSumRow>* out) {
  QStringList conds;
  QVariantList params;
  // Conditions and parameters grow side by side; the placeholders are bound by position, so a new
  // condition must add its value at the same point.
  rentperiod::AddDayRange(conds, params, QStringLiteral("P.StockDt"), first, last);
  if (ownBranch != 0) {
    conds << QStringLiteral("P.AgentCd = ?");
    params << ownBranch;
  }
  static const char* const kStockSumKeys[] = {"P.StockCd", "P.S_CustCd", "P.AgentCd"};
  // A column name cannot be a bound parameter, so it comes from this fixed list. A grouping
  // outside 0 to 2 falls back to the consumable, and the choice of the name below falls back the
  // same way.
  const QString key = QString::fromLatin1(kStockSumKeys[grouping >= 0 && grouping <= 2 ? grouping : 0]);
  // Looked up in the outer select, once per group and not per movement. A missing branch reads
  // "본사"; other names not found become empty text through the COALESCE around them.
  const QString name =
      grouping == 1   ? QStringLiteral("(SELECT CorpNm FROM Company WHERE CorpCd = S.K)")
      : grouping == 2 ? QStringLiteral("CASE WHEN S.K IS NULL THEN '본사' ELSE (SELECT AgentNm FROM Agent WHERE AgentCd = S.K) END")
                      : QStringLiteral("(SELECT SpNm FROM Good_Supply WHERE SupplyID = S.K)");
  QStringList measures;
  // Gives M0 to M3 for receipts and M4 to M7 for issues: quantity, amount, VAT, total. The CASE
  // has no ELSE, so a movement of another kind yields NULL, which SUM passes over, and COALESCE
  // makes 0 of a group without any value. Such a group therefore stays in the result with zeros.
  for (const char* side : {"0", "1"})
    for (const QString& v : {QStringLiteral("P.SCnt"), QStringLiteral("P.SAmt"), QStringLiteral("P.SVat"),
                             StockTotalSql(QStringLiteral("P."))})
      measures << QStringLiteral("COALESCE(SUM(CASE WHEN P.InOut = '%1' THEN %2 END), 0)").arg(QLatin1String(side), v);
  // The test for NULL sorts first, so the group without a key leads whatever place the database
  // gives NULL by default.
  return DBReadRows(QStringLiteral("SELECT S.K, COALESCE(%1, '') AS GroupNm, S.M0, S.M1, S.M2, S.M3, S.M4, S.M5, "
                                      "S.M6, S.M7 FROM (SELECT %2 AS K, %3 FROM Good_Stock P WHERE %4 GROUP BY %2) S "
                                      "ORDER BY S.K IS NOT NULL, S.K")
                           .arg(name, key,
                                [&] {
                                  QStringList cols;
                                  for (int i = 0; i < measures.size(); ++i)
                                    cols << measures[i] + QStringLiteral(" AS M") + QString::number(i);
                                  return cols.join(QStringLiteral(", "));
                                }(),
                                conds.join(QStringLiteral(" AND "))),
                    params, [&](const adodb::Cursor& c) {
                      StockSumRow row;
                      row.key = c.Text(0).trimmed();
                      row.name = c.Text(1);
                      for (int side = 0; side < 2; ++side) {
                        // Four columns are read per side but five figures stored, the unit price
                        // being put in second. For issues, columns 6 to 9 fill sums[5] to sums[9].
                        const qint64 cnt = c.Int(2 + side * 4);
                        const qint64 amt = c.Int(3 + side * 4);
                        qint64* m = row.sums + side * 5;
                        m[0] = cnt;
                        m[1] = StockUnitPrice(amt, cnt);
                        m[2] = amt;
                        m[3] = c.Int(4 + side * 4);
                        m[4] = c.Int(5 + side * 4);
                      }
                      *out << row;
                    });
}

}  // namespace goodsstock

frmGoodStockSum::frmGoodStockSum()
    : GoodsSumFrame(QStringLiteral("frmGoodStockSum"), QStringLiteral("재고현황"), kStockSumModule,
                    {QStringLiteral("소모품별"), QStringLiteral("거래처별"), QStringLiteral("영업소별")}) {
  exportHeadFlag_ = 1;
  ShowPanels(kStockSumCaptions);
}

// Column 1 holds the group's key and is hidden, column 2 its name, 3 to 7 the receipts and 8 to 12
// the issues. The first three columns span both heading rows, while each side has one heading over
// its five columns.
void frmGoodStockSum::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(12);
  s->SetMaxRows(0);
  s->SetColHeaderRows(2);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(Spread::SpreadHeader2, 16);
  s->SetRowHeight(-1, 18);
  for (int c : {0, 1, 2}) s->AddCellSpan(c, Spread::SpreadHeader, 1, 2);
  s->AddCellSpan(3, Spread::SpreadHeader, 5, 1);
  s->AddCellSpan(8, Spread::SpreadHeader, 5, 1);
  s->SetText(2, Spread::SpreadHeader, QStringLiteral("영업소명"));
  s->SetText(3, Spread::SpreadHeader, QStringLiteral("입고현황"));
  s->SetText(8, Spread::SpreadHeader, QStringLiteral("출고현황"));
  s->SetColWidth(2, 20);
  SetColAlign(s, 2, 2);
  SetCellColor(s, 2, -1, Spread::Rgb(255, 255, 214), Spread::Rgb(0, 0, 0));
  const char* const heads[] = {"건수", "단가", "금액", "부가세", "총금액"};
  const double widths[] = {9, 9, 9, 10, 10};
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 5; ++i) {
      // The amount of the issues, side 1 and i 2, lands in column 10.
      const int c = 3 + side * 5 + i;
      s->SetText(c, Spread::SpreadHeader2, QString::fromUtf8(heads[i]));
      s->SetColWidth(c, widths[i]);
      SetColNumber(s, qint16(c));
    }
  for (int c : {3, 7}) SetCellColor(s, c, -1, Spread::Rgb(243, 245, 246), Spread::Rgb(0, 0, 0));
  for (int c : {8, 12}) SetCellColor(s, c, -1, Spread::Rgb(247, 252, 241), Spread::Rgb(0, 0, 0));
  HideCol(s, 1);
  s->SetReDraw(true);
}

void frmGoodStockSum::SearchList() {
  Spread* s = fpSpread;
  // Replaces the heading set by LayoutGrid with that of the grouping chosen for this search.
  s->SetText(2, Spread::SpreadHeader, TakeGrouping());
  const auto [first, last] = PeriodDays();
  QList<goodsstock::StockSumRow> rows;
  if (goodsstock::LoadStockSum(nType, first, last, gAgentCd, &rows)) {
    const qint32 n = qint32(rows.size());
    s->SetReDraw(false);
    s->SetMaxRows(n);
    // The sums at 1 and 6 add up unit prices and are not used; the totals row gets its prices from
    // quantity and amount.
    qint64 totals[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (qint32 r = 1; r <= n; ++r) {
      const goodsstock::StockSumRow& g = rows[r - 1];
      s->SetText(1, r, g.key);
      s->SetText(2, r, g.name);
      for (int m = 0; m < 10; ++m) {
        s->SetText(3 + m, r, QString::number(g.sums[m]));
        totals[m] += g.sums[m];
      }
    }
    if (n > 0) {
      // The added row is n + 1, outside the groups. Its unit price is then written over: 7000 over
      // 6 pieces gives 1167, where adding the prices 1333, 0 and 1000 would give 2333.
      AddTotalsRow(n, 3, 12, QStringLiteral("  --  합   계  --"));
      // The unit price of the totals row is the same ratio over its sums.
      for (int side = 0; side < 2; ++side)
        s->SetText(4 + side * 5, n + 1,
                   QString::number(goodsstock::StockUnitPrice(totals[side * 5 + 2], totals[side * 5])));
      ShowRecordCount(Caption(), n, 0);
      // Picks the quantity and the total with VAT of each side. The "건" figures are thus pieces,
      // not movements: receipts of 2, 1 and 3 show 6.
      ShowPanels(kStockSumCaptions, {totals[0], totals[4], totals[5], totals[9]},
                 {QStringLiteral("건"), QStringLiteral("원"), QStringLiteral("건"), QStringLiteral("원")});
    } else {
      // Takes away the figures of an earlier search; there is no totals row either.
      ShowPanels(kStockSumCaptions);
    }
    s->SetReDraw(true);
  }
}
