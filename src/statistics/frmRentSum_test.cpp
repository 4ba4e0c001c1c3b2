/*
 * Opens the sales window on the fixture's orders and reads the results back from its grid, panels
 * and captions. Open brings the window up on one group key and the current month, and OpenYear
 * widens that to the year. RowOf, Cell, Total and Panels then find figures by row label, so the
 * tests need not know the order of the rows. The year holds three orders whose totals must stay
 * the same however they are grouped, while branch, category, name and date basis narrow them.
 */
#include "statistics/frmRentSum.h"

#include "core/DBConnect.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "statistics/SalesFixture_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

class RentSumTest : public SalesWindowTest {
 protected:
  RentSumTest() : SalesWindowTest({"frmRentSum"}) {}
  // gType picks the group key, 0 to 9 in these tests, and is set before Load so that the window
  // comes up on that key.
  frmRentSum& Open(qint16 type) {
    auto& w = forms::Get<frmRentSum>();
    w.setProperty("gType", QVariant::fromValue(type));
    w.Load();
    w.Activate();
    return w;
  }
  // The whole year of the window's period.
  frmRentSum& OpenYear(qint16 type) {
    auto& w = Open(type);
    // The change of tab alone refills the grid; no search is clicked before the figures are read.
    w.TabControl->setCurrentIndex(0);
    return w;
  }
  static int RowOf(frmRentSum& w, const QString& label) {
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      if (w.fpSpread->GetText(1, r).trimmed() == label) return r;
    // Grid rows count from 1, so 0 is free to mean that no row has the label.
    return 0;
  }
  static QString Cell(frmRentSum& w, int col, const QString& label) {
    const int r = RowOf(w, label);
    // A missing row gives a text of its own, because an empty cell is a valid result, as for a
    // branch without sales in March.
    return r == 0 ? QStringLiteral("<no row>") : w.fpSpread->GetText(col, r);
  }
  static QString Total(frmRentSum& w, int col) { return w.fpSpread->GetText(col, w.fpSpread->MaxRows()); }
  static QStringList Panels(frmRentSum& w) {
    QStringList p;
    for (int i = 0; i < 5; ++i) p << w.PlMain(i)->text();
    return p;
  }
};

TEST_F(RentSumTest, OpensOnTheMonthAndShowsTheYearByBranch) {
  auto& w = Open(0);
  EXPECT_EQ(w.Caption(), "영업소 매출");
  EXPECT_EQ(w.Panel1->text(), "영업소 매출");
  EXPECT_EQ(w.PlMonth->text(), "2024년");
  EXPECT_EQ(w.CbType->currentText(), "반납일 기준");
  EXPECT_EQ(w.TabControl->currentIndex(), 3);
  EXPECT_EQ(w.TabControl->tabText(3), "    3 월    ");
  EXPECT_EQ(w.RightModuleCd(), "F0001");
  Spread* s = w.fpSpread;
  // March: A and B at the head office.
  EXPECT_EQ(Cell(w, 4, "본사"), "2");
  EXPECT_EQ(Cell(w, 4, "부산지점"), "");
  EXPECT_EQ(s->HeadingText(0, 4), "총 매출현황");
  EXPECT_EQ(s->HeadingText(1, 7), "미수액");
  EXPECT_EQ(s->HeadingText(0, 1), "영업소");

  w.TabControl->setCurrentIndex(0);
  ASSERT_EQ(s->MaxRows(), 5);  // 본사, two branches, the hidden rest, totals
  EXPECT_EQ(s->GetText(1, 5), "       -  합계  -");
  s->SetCol(4);
  s->SetRow(5);
  // Column 4 is D and the totals are in row 5, so the sum takes in rows 1 to 4, the hidden one
  // included.
  EXPECT_EQ(s->Formula(), "SUM(D1:D4)");
  // The head office's 56,000 leaves 12,345 of the 68,345 in the fourth panel to the other rows.
  EXPECT_EQ(Cell(w, 7, "본사"), "56,000");
  EXPECT_EQ(Cell(w, 8, "부산지점"), "1,235");
  EXPECT_EQ(Cell(w, 20, "부산지점"), "7,000");  // its goods sale
  EXPECT_EQ(Cell(w, 22, "부산지점"), "8,000");  // its repair, not the cancelled one
  EXPECT_EQ(Cell(w, 20, "본사"), "5,000");
  EXPECT_EQ(Panels(w), (QStringList{"매출건수 : 3건", "매출금액 : 195,345원", "입금금액 : 130,000원",
                                    "미수금액 : 68,345원", "부 가 세 : 4,235원"}));
  EXPECT_EQ(Total(w, 20), "12,000");
}

TEST_F(RentSumTest, TotalsAgreeForEveryGroupKey) {
  // Grouping only spreads the same three orders over other rows, so the totals must not depend on
  // the key. The window is unloaded after each pass so that the next Open loads it afresh with its
  // own gType.
  for (qint16 g = 0; g <= 9; ++g) {
    auto& w = OpenYear(g);
    EXPECT_EQ(Total(w, 4), "3") << g;
    EXPECT_EQ(Total(w, 6), "130,000") << g;
    EXPECT_EQ(Total(w, 7), "68,345") << g;
    EXPECT_EQ(Total(w, 8), "4,235") << g;
    w.Unload();
  }
}

TEST_F(RentSumTest, FiguresWithoutAMemberRowGoAboveTheTotals) {
  auto& w = OpenYear(5);  // customer classes: E's customer has none
  Spread* s = w.fpSpread;
  const int rest = RowOf(w, "(미지정)");
  // The row for figures without a member comes directly before the totals. It is visible here
  // because it holds one order, which with the two under 월정액제 makes the year's three.
  ASSERT_EQ(rest, s->MaxRows() - 1);
  s->SetRow(rest);
  EXPECT_FALSE(s->RowHidden());
  EXPECT_EQ(s->GetText(4, rest), "1");
  EXPECT_EQ(s->GetText(7, rest), "12,345");
  EXPECT_EQ(Cell(w, 4, "월정액제"), "2");
  // Outside a group's rows the revenue is the period's, in the totals row.
  EXPECT_EQ(s->GetText(20, 1), "");
  EXPECT_EQ(Total(w, 19), "2");
  EXPECT_EQ(Total(w, 22), "8,000");
  w.Unload();

  auto& cats = OpenYear(2);
  const int r = RowOf(cats, "(미지정)");
  cats.fpSpread->SetRow(r);
  EXPECT_TRUE(cats.fpSpread->RowHidden());  // every order has a listed category
  // One in three is 33.3 to one decimal, and the cell writes that with two.
  EXPECT_EQ(Cell(cats, 36, "가전"), "33.30%");  // A, of three goods in stock
}

TEST_F(RentSumTest, CustomersAndGuarantorsAreTheMembersWithFigures) {
  auto& w = Open(9);
  EXPECT_EQ(w.Caption(), "보 증 인별 매출");
  EXPECT_EQ(w.RightModuleCd(), "F0005");
  // March has figures but no guarantor: the rest and the totals alone.
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(1, 1), "(미지정)");
  EXPECT_EQ(Total(w, 4), "2");
  // April is tab 4, since tab 0 is the whole year.
  w.TabControl->setCurrentIndex(4);
  EXPECT_EQ(Cell(w, 4, "박보증"), "1");
  w.Unload();
  auto& c = OpenYear(4);
  EXPECT_EQ(c.fpSpread->MaxRows(), 5);  // three customers, the rest, totals
  EXPECT_EQ(Cell(c, 7, "박고객"), "50,000");
}

TEST_F(RentSumTest, ABranchUserSeesOnlyTheBranch) {
  // This login cuts the year's three orders to one and the 12,000 of column 20 to 7,000, in the
  // totals and the first panel as well as in the rows.
  LoginAs(0, "0", 2);
  auto& w = OpenYear(0);
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  EXPECT_EQ(w.fpSpread->GetText(1, 1), "부산지점");
  EXPECT_EQ(Total(w, 4), "1");
  EXPECT_EQ(Total(w, 20), "7,000");
  EXPECT_EQ(w.PlMain(0)->text(), "매출건수 : 1건");
}

TEST_F(RentSumTest, YearStepsBasisAndSearch) {
  auto& w = OpenYear(4);
  w.BtnMoveMonth_Click(0);
  EXPECT_EQ(w.PlMonth->text(), "2023년");
  EXPECT_EQ(w.TabControl->tabText(0), "    2023년도    ");
  // Customers are listed only when they have figures, and with none the grid has no totals row
  // either. The whole-year tab stays selected through the step, so the period is all of 2023.
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);  // no customer with figures in 2023
  w.CbType->setCurrentIndex(3);
  // A new date basis takes effect with the search, unlike a new tab or year. Index 3 is the
  // reservation date, which puts B into 2023.
  w.BtnSerch_Click();  // B was ordered in December 2023
  EXPECT_EQ(Cell(w, 4, "박고객"), "1");
  w.BtnMoveMonth_Click(1);
  w.CbType->setCurrentIndex(2);
  // The name filter must narrow the panels too: the count falls to one order along with the rows.
  w.TxtSerch->setText("김");
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  EXPECT_EQ(Cell(w, 6, "김고객"), "30,000");
  EXPECT_EQ(w.PlMain(0)->text(), "매출건수 : 1건");
}

TEST_F(RentSumTest, ACategoryNarrowsTheGoodsRowsAndTheirFigures) {
  auto& w = OpenYear(1);
  EXPECT_EQ(Total(w, 4), "3");
  w.CbGood->setCurrentIndex(w.CbGood->findData(1));  // 가전
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);  // TV, the rest (hidden), totals
  EXPECT_EQ(Cell(w, 4, "TV"), "1");
  // Both lines add to the amount, yet column 4 counts their order once.
  EXPECT_EQ(Cell(w, 5, "TV"), "20,000");  // A's two lines in 가전
  EXPECT_EQ(Total(w, 4), "1");
  w.fpSpread->SetRow(2);
  EXPECT_TRUE(w.fpSpread->RowHidden());
}

TEST_F(RentSumTest, ARefusedReadRightShowsNoFigures) {
  LoginWithRights("(7, 'F0003', '0', '1')");
  auto& w = Open(2);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains("[조회권한]")) << LastMessage().text.toStdString();
  // The rows are there but their figures stay blank. Each attempt to read gives its own message,
  // one on opening and a second on the search.
  ASSERT_EQ(w.fpSpread->MaxRows(), 4);  // the rows of the load
  EXPECT_EQ(Cell(w, 4, "가전"), "");
  w.BtnSerch_Click();
  EXPECT_EQ(Messages().size(), 2);
  EXPECT_EQ(Total(w, 4), "");
}

}  // namespace
