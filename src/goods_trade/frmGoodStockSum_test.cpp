// The consumables stock summary of March 2024: receipts beside issues per
// consumable, partner and branch, the unit price as amount over quantity in
// the rows and the totals row alike.
#include "goods_trade/frmGoodStockSum.h"

#include "goods_trade/GoodsStockTest.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Fills a small set of movements before each test; the expected rows are worked out from these
// amounts by hand.
class StockSumTest : public GoodsStockTest {
 protected:
  void SetUp() override {
    GoodsStockTest::SetUp();
    // 에어필터: in 2 at 1,000 and 1 at 2,000 (포함), out 1 at 500; 램프: in only.
    AddStock("0", "2024-03-01", 11, 2, 2000, "1", 200, QVariant(), 5);
    AddStock("0", "2024-03-02", 11, 1, 2000, "2", 182, 1);
    AddStock("1", "2024-03-03", 11, 1, 500, "0");
    AddStock("0", "2024-03-04", 13, 3, 3000, "0", QVariant(), 1);
    // Kind 9 is neither receipt nor issue. Its group must still appear, with zeros on both sides.
    AddStock("9", "2024-03-04", 12, 5, 9000, "0");
    AddStock("0", "2024-02-28", 11, 7, 7000, "0");  // another month
  }
  void TearDown() override {
    // Looks the window up rather than getting it, and unloads it before the base fixture is taken
    // down.
    if (Form* f = forms::Find("frmGoodStockSum")) f->Unload();
    GoodsStockTest::TearDown();
  }
  // Opening already runs the first search, so tests can read the rows without pressing the button.
  frmGoodStockSum& OpenSum() {
    auto& w = forms::Get<frmGoodStockSum>();
    w.Load();
    w.Activate();
    return w;
  }
  // Rows as "name|in count|price|amount|vat|total|out count|price|amount|vat|total".
  static QStringList Rows(const frmGoodStockSum& w) {
    QStringList out;
    Spread* s = w.fpSpread;
    for (int r = 1; r <= s->MaxRows(); ++r) {
      QStringList cells;
      // The label of the totals row stands in column 1, that of a group in column 2, so the last
      // row is read from another column.
      for (int c = 2; c <= 12; ++c) cells << s->ShownText(c == 2 && r == s->MaxRows() ? 1 : c, r).trimmed();
      out << cells.join(u'|');
    }
    return out;
  }
};

// For 에어필터, 4000 over 3 pieces gives 1,333, and the total is 2,200 + 2,000 because the VAT of 182
// is already inside its amount. The totals row must show 7000 over 6, which is 1,167.
TEST_F(StockSumTest, TheMonthByConsumableWeighsTheUnitPriceAndKeepsOtherKinds) {
  auto& w = OpenSum();
  EXPECT_EQ(w.fpSpread->GetText(3, Spread::SpreadHeader), "입고현황");
  EXPECT_EQ(w.fpSpread->GetText(8, Spread::SpreadHeader), "출고현황");
  EXPECT_EQ(w.fpSpread->GetText(4, Spread::SpreadHeader2), "단가");
  EXPECT_EQ(w.fpSpread->GetText(2, Spread::SpreadHeader), "소모품");
  EXPECT_EQ(Rows(w), (QStringList{"에어필터|3|1,333|4,000|382|4,200|1|500|500|0|500",
                                  "구형필터|0|0|0|0|0|0|0|0|0|0",
                                  "램프|3|1,000|3,000|0|3,000|0|0|0|0|0",
                                  "--  합   계  --|6|1,167|7,000|382|7,200|1|500|500|0|500"}));
  EXPECT_EQ(w.PlMain(0)->text(), "입고건수 : 6건");
  EXPECT_EQ(w.PlMain(1)->text(), "입고금액 : 7,200원");
  EXPECT_EQ(w.PlMain(2)->text(), "출고건수 : 1건");
  EXPECT_EQ(w.PlMain(3)->text(), "출고금액 : 500원");
}

TEST_F(StockSumTest, PartnersAndBranchesPutTheEmptyGroupFirst) {
  auto& w = OpenSum();
  w.OptType(1)->setChecked(true);
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->GetText(2, Spread::SpreadHeader), "거래처");
  // The group without a partner, 필터상사 and the totals row.
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  EXPECT_EQ(w.fpSpread->GetText(2, 1), "");
  EXPECT_EQ(w.fpSpread->GetText(2, 2), "필터상사");
  w.OptType(2)->setChecked(true);
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  EXPECT_EQ(w.fpSpread->GetText(2, 1), "본사");
  EXPECT_EQ(w.fpSpread->GetText(2, 2), "강남점");
  // A branch user sees its own movements only.
  LoginAs(0, "0", 1);
  // The grouping by branch is still chosen. Branch 1 has 1 piece for 2,000 and 3 for 3,000, so
  // 5,000 over 4 gives 1,250.
  w.BtnSerch_Click();
  EXPECT_EQ(Rows(w), (QStringList{"강남점|4|1,250|5,000|182|5,000|0|0|0|0|0",
                                  "--  합   계  --|4|1,250|5,000|182|5,000|0|0|0|0|0"}));
}

TEST_F(StockSumTest, NoMovementsLeaveBareCaptions) {
  // Removes what SetUp added before the window opens, so its first search finds no group: no
  // totals row, and captions without figure or unit.
  Exec("DELETE FROM Good_Stock");
  auto& w = OpenSum();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "입고건수 : ");
  EXPECT_EQ(w.PlMain(3)->text(), "출고금액 : ");
}

}  // namespace
