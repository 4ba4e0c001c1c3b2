// The goods sales summary on a fixture by hand: sale 1 of 부산점 to 김구매
// with lines A 6,000 and B 4,000, paid 5,000; sale 2 of the head office,
// no buyer, A 1,000 paid.
#include "goods_trade/frmGoodSaleSum.h"

#include "goods_trade/GoodsSaleTest.h"
#include "goods_trade/GoodsSumFrame.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class GoodSaleSumTest : public GoodsSaleTest {
 protected:
  // The base goes first, as the branch is added to the tables it prepares.
  void SetUp() override {
    GoodsSaleTest::SetUp();
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산점', '0')");
  }
  // The form is unloaded before the base takes down what it works on; a test that left none open
  // passes through.
  void TearDown() override {
    if (Form* f = forms::Find("frmGoodSaleSum")) f->Unload();
    GoodsSaleTest::TearDown();
  }
  // The days can be moved, so that the same two sales serve another year.
  void AddFixture(const QString& day1 = "2024-03-04", const QString& day2 = "2024-03-05") {
    AddSale(day1, 7, 3, 5000, {{1, 6000}, {2, 4000}});
    AddSale(day2, QVariant(), QVariant(), 1000, {{1, 1000}});
  }
  // The total is summed from the lines, so the sale's row and its lines agree. Each line counts
  // one piece and VAT is 0.
  void AddSale(const QString& day, const QVariant& cust, const QVariant& agent, qint64 paid,
               const QList<QPair<int, qint64>>& lines) {
    qint64 total = 0;
    for (const auto& l : lines) total += l.second;
    // The sale number is made of the day, the number of lines and the payment, so two sales alike
    // in all three would get the same one.
    Exec("INSERT INTO Sale_Mst (SaleNo, SaleCustCd, SaleDt, sCnt, sAmt, sVat, sTotalAmt, PaidAmt, AgentCd) "
         "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)",
         {day + QString::number(lines.size()) + QString::number(paid), cust, day, lines.size(), total, total, paid,
          agent});
    // The sale just added has the highest id, which ties the lines to it.
    const qint64 id = Scalar("SELECT MAX(SaleID) FROM Sale_Mst").toLongLong();
    int seq = 0;
    for (const auto& l : lines)
      Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, SUnit, SAmt, SVat, STAmt) VALUES (?, ?, ?, 1, ?, ?, 0, ?)",
           {id, ++seq, l.first, l.second, l.second, l.second});
  }
  frmGoodSaleSum& OpenSum() {
    auto& w = forms::Get<frmGoodSaleSum>();
    w.Load();
    w.Activate();
    return w;
  }
  // Rows as "name|count|supply|vat|total|paid|owed", the totals row last.
  static QStringList Rows(const frmGoodSaleSum& w) {
    QStringList out;
    Spread* s = w.fpSpread;
    for (int r = 1; r <= s->MaxRows(); ++r) {
      QStringList cells;
      // The totals row carries its label in column 1, where the other rows have their key, so the
      // last row is read from there. With no totals row this would misread the last group.
      for (int c = 2; c <= 8; ++c) cells << s->ShownText(c == 2 && r == s->MaxRows() ? 1 : c, r).trimmed();
      out << cells.join(u'|');
    }
    return out;
  }
  static QStringList Panels(const frmGoodSaleSum& w) {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << w.PlMain(i)->text();
    return out;
  }
};

}  // namespace

TEST_F(GoodSaleSumTest, EachGroupingSumsTheSalesOnce) {
  AddFixture();
  auto& w = OpenSum();
  EXPECT_EQ(w.TabControl->Tab(), 3);
  EXPECT_EQ(w.fpSpread->HeadingText(0, 2), "상품");
  // Sale 1's payment shared by its lines' totals: A 3,000, B 2,000.
  EXPECT_EQ(Rows(w), (QStringList{"상품A|2|7,000|0|7,000|4,000|3,000", "상품B|1|4,000|0|4,000|2,000|2,000",
                                  "--  합   계  --|3|11,000|0|11,000|6,000|5,000"}));
  // The totals row counts 3 pieces, but the counter says 2 sales. The same four texts are expected
  // under each grouping.
  const QStringList panels{"판매건수 : 2건", "판매금액 : 11,000원", "입금금액 : 6,000원", "미수금액 : 5,000원"};
  EXPECT_EQ(Panels(w), panels);

  // The click alone must search again; no search is called here.
  w.OptType(1)->click();
  EXPECT_EQ(w.nType, 1);
  EXPECT_EQ(w.fpSpread->HeadingText(0, 2), "영업소");
  // The sale without a branch comes first. Sale 1 is not split here, so its 10,000 and the 5,000
  // paid stay in one row.
  EXPECT_EQ(Rows(w), (QStringList{"본사|1|1,000|0|1,000|1,000|0", "부산점|2|10,000|0|10,000|5,000|5,000",
                                  "--  합   계  --|3|11,000|0|11,000|6,000|5,000"}));
  EXPECT_EQ(Panels(w), panels);

  w.OptType(2)->click();
  EXPECT_EQ(w.fpSpread->HeadingText(0, 2), "고객");
  // Sale 2 has no buyer and shows an empty name, ahead of customer 7.
  EXPECT_EQ(Rows(w).mid(0, 2), (QStringList{"|1|1,000|0|1,000|1,000|0", "김구매|2|10,000|0|10,000|5,000|5,000"}));
  EXPECT_EQ(Panels(w), panels);

  // A branch user sees the own branch only.
  w.Unload();
  // Branch 3 owns only sale 1, which leaves the rows A, B and the totals.
  LoginAs(0, "0", 3);
  auto& b = OpenSum();
  EXPECT_EQ(Panels(b)[0], "판매건수 : 1건");
  EXPECT_EQ(Rows(b).size(), 3);
}

TEST_F(GoodSaleSumTest, AMonthWithoutSalesShowsBareCaptionsAndTheYearStepKeepsTheMonth) {
  FixClock("2025-03-10 09:00");
  // Both sales lie in March of the year after the clock's, so the form opens on an empty month.
  AddFixture("2026-03-04", "2026-03-20");
  auto& w = OpenSum();
  EXPECT_EQ(w.PlMonth->text(), "2025년");
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Panels(w), (QStringList{"판매건수 : ", "판매금액 : ", "입금금액 : ", "미수금액 : "}));
  // One step moves the year and searches again, with March still chosen.
  w.BtnMoveMonth_Click(1);
  EXPECT_EQ(w.PlMonth->text(), "2026년");
  EXPECT_EQ(w.TabControl->Tab(), 3);
  EXPECT_EQ(Panels(w)[1], "판매금액 : 11,000원");
  // April has no sales; tab 0 then takes the whole year and finds both.
  w.TabControl->ClickTab(4);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  w.TabControl->ClickTab(0);
  EXPECT_EQ(Panels(w)[0], "판매건수 : 2건");
}

// The year and month tabs of both summaries, at the load and after a year step.
TEST_F(GoodSaleSumTest, TheTabsCarryTheYearAndTheMonths) {
  for (const char* name : {"frmGoodSaleSum", "frmGoodStockSum"}) {
    SCOPED_TRACE(name);
    // Both forms are driven through their common base, so one set of checks serves the two.
    auto& w = *qobject_cast<GoodsSumFrame*>(forms::GetByName(QString::fromLatin1(name)));
    w.Load();
    const struct {
      int tab;
      const char* text;
    } tabs[] = {{0, "       2024년       "}, {1, "    1월   "}, {3, "    3월   "}, {12, "    12월   "}};
    // The padding blanks belong to the tab texts and are compared too.
    for (const auto& t : tabs) EXPECT_EQ(w.TabControl->tabText(t.tab), QString::fromUtf8(t.text)) << t.tab;
    EXPECT_EQ(w.TabControl->Tab(), 3);
    w.BtnMoveMonth_Click(1);
    EXPECT_EQ(w.TabControl->tabText(0), "       2025년       ");
    EXPECT_EQ(w.TabControl->Tab(), 3);
    w.Unload();
  }
}
