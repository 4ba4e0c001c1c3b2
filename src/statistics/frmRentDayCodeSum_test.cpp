/*
 * Checks the week and day tab rules on plain dates, then drives the month window of grouped sales
 * against the data of SalesWindowTest. The window tests load it through Open(), change its tabs,
 * basis or check boxes, and read the grid back by row label rather than by row number. The
 * expected figures rest on the fixture's orders, on rows that a test inserts itself, and on a
 * current date of 17 March 2024.
 */
#include "statistics/frmRentDayCodeSum.h"

#include "core/DBConnect.h"
#include "core/ModIni.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "statistics/SalesFixture_test.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/dlgRentSumList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

using statistics::DayRange;

TEST(PeriodTabsTest, WeeksRunSundayToSaturdayCutToTheMonth) {
  struct Case {
    QDate month;
    // The number of pairs is also the expected number of weeks: four when a 28-day month starts on
    // a Sunday, six when a 31-day month starts on a Saturday.
    QList<QPair<int, int>> weeks;  // first and last day of each
  } cases[] = {
      {{2024, 5, 1}, {{1, 4}, {5, 11}, {12, 18}, {19, 25}, {26, 31}}},           // from a Wednesday
      {{2022, 10, 1}, {{1, 1}, {2, 8}, {9, 15}, {16, 22}, {23, 29}, {30, 31}}},  // 31 days from a Saturday
      {{2015, 2, 1}, {{1, 7}, {8, 14}, {15, 21}, {22, 28}}},                     // 28 days from a Sunday
      {{2024, 2, 1}, {{1, 3}, {4, 10}, {11, 17}, {18, 24}, {25, 29}}},           // a leap February
  };
  for (const Case& c : cases) {
    // Passes the 10th of the month, not the 1st, to show that a day inside the month is enough to
    // find its weeks.
    const QList<DayRange> w = statistics::MonthWeeks(c.month.addDays(9));
    // Stops the test on a wrong count, because the loop below indexes both lists with the same i.
    ASSERT_EQ(w.size(), c.weeks.size()) << c.month.toString().toStdString();
    for (int i = 0; i < w.size(); ++i) {
      EXPECT_EQ(w[i].first, QDate(c.month.year(), c.month.month(), c.weeks[i].first));
      EXPECT_EQ(w[i].last, QDate(c.month.year(), c.month.month(), c.weeks[i].second));
    }
  }
  EXPECT_EQ(statistics::WeekTabCaption(6), "       6주차       ");
  EXPECT_EQ(statistics::DayTabCaption(1), " 1일 ");
  // Today's tab, and the same day in another month; none past its end.
  EXPECT_EQ(statistics::TodaysPeriodTab({2024, 3, 1}, true, {2024, 3, 17}), 4);
  // Day tabs follow the whole-month tab at index 0, so the 17th sits at index 17.
  EXPECT_EQ(statistics::TodaysPeriodTab({2024, 3, 1}, false, {2024, 3, 17}), 17);
  // Day 31 carried into October 2022 falls in the week of the 30th and 31st, the sixth.
  EXPECT_EQ(statistics::TodaysPeriodTab({2022, 10, 1}, true, {2024, 3, 31}), 6);
  // April has no 31st, so there is no tab to choose and the result is -1.
  EXPECT_EQ(statistics::TodaysPeriodTab({2024, 4, 1}, false, {2024, 3, 31}), -1);
}

// Gives the window tests a loaded window and lookups by label, so that they don't depend on the
// order of the rows.
class RentDayCodeSumTest : public SalesWindowTest {
 protected:
  RentDayCodeSumTest() : SalesWindowTest({"dlgRentSumList", "frmRentDayCodeSum"}) {}
  frmRentDayCodeSum& Open(qint16 type, qint16 dtType = 0) {
    auto& w = forms::Get<frmRentDayCodeSum>();
    // Both properties go in before Load(), because Form_Load() already reads pDtType when it
    // builds the tabs.
    w.setProperty("gType", QVariant::fromValue(type));
    w.setProperty("pDtType", QVariant::fromValue(dtType));
    w.Load();
    w.Activate();
    return w;
  }
  // Rows count from 1, which leaves 0 free to mean that no row has the label. Labels are compared
  // trimmed.
  static int RowOf(Spread* s, const QString& label) {
    for (int r = 1; r <= s->MaxRows(); ++r)
      if (s->GetText(1, r).trimmed() == label) return r;
    return 0;
  }
  // A missing row gives a marker text, so it can't pass for an empty cell when a test expects "".
  static QString Cell(frmRentDayCodeSum& w, int col, const QString& label) {
    const int r = RowOf(w.fpSpread, label);
    return r == 0 ? QStringLiteral("<no row>") : w.fpSpread->GetText(col, r);
  }
  // Null as long as no detail window is found; the tests use that to prove that a request for
  // details was refused.
  static dlgRentSumList* Detail() { return qobject_cast<dlgRentSumList*>(forms::Find("dlgRentSumList")); }
};

TEST_F(RentDayCodeSumTest, OpensOnTodaysDayOrWeekOfTheMonth) {
  auto& w = Open(0);
  EXPECT_EQ(w.Caption(), "영업소 일일");
  EXPECT_EQ(w.PlMonth->text(), "2024년 03월");
  EXPECT_EQ(w.PlMonth->property("Tag").toString(), "2024-03");
  EXPECT_EQ(w.CbType->itemText(2), "입금일 기준");
  EXPECT_EQ(w.CbGood->itemText(0), "   -  대분류  -");
  // One tab for the whole month plus 31 for the days of March.
  ASSERT_EQ(w.TabControl->count(), 32);
  EXPECT_EQ(w.TabControl->tabText(0), "2024년 03월");
  EXPECT_EQ(w.TabControl->tabText(31), " 31일 ");
  EXPECT_EQ(w.TabControl->currentIndex(), 17);
  // The return day 10 March: A alone.
  w.TabControl->setCurrentIndex(10);
  EXPECT_EQ(Cell(w, 4, "본사"), "1");
  EXPECT_EQ(Cell(w, 7, "본사"), "6,000");
  EXPECT_EQ(Cell(w, 20, "본사"), "");  // no revenue per day
  w.TabControl->setCurrentIndex(0);
  // The whole month counts two orders where the 10th alone had one, so the tab really narrows the
  // range.
  EXPECT_EQ(Cell(w, 4, "본사"), "2");
  EXPECT_EQ(w.PlMain(1)->text(), "매출금액 : 183,000원");
  // The next month: its own tabs, tab 0 renamed.
  w.BtnMoveMonth_Click(1);
  EXPECT_EQ(w.PlMonth->text(), "2024년 04월");
  // April has 30 days, which with the month's own tab makes 31.
  EXPECT_EQ(w.TabControl->count(), 31);
  EXPECT_EQ(w.TabControl->tabText(0), "    2024년 04월");
  // The day of the current date stays selected in another month, here 17 April.
  EXPECT_EQ(w.TabControl->currentIndex(), 17);
  w.BtnMoveMonth_Click(2);
  // Button 2 goes back twelve months from April 2024.
  EXPECT_EQ(w.PlMonth->property("Tag").toString(), "2023-04");
  // The next Open() needs a fresh load, since the tabs are built for days or weeks while loading.
  w.Unload();

  auto& weeks = Open(4, 1);
  EXPECT_EQ(weeks.Caption(), "고객별 주간");
  ASSERT_EQ(weeks.TabControl->count(), 7);  // March 2024 touches six weeks
  EXPECT_EQ(weeks.TabControl->tabText(6), "       6주차       ");
  EXPECT_EQ(weeks.TabControl->currentIndex(), 4);  // 17 to 23 March
  weeks.TabControl->setCurrentIndex(6);  // 31 March alone: B's return
  EXPECT_EQ(Cell(weeks, 4, "박고객"), "1");
  weeks.TabControl->setCurrentIndex(2);  // 3 to 9 March: nothing returned
  // A period without sales leaves the grid with no rows at all, not even a totals row.
  EXPECT_EQ(weeks.fpSpread->MaxRows(), 0);
}

TEST_F(RentDayCodeSumTest, PaidDateBasisCountsAnOrderOnceWithTheDaysPayments) {
  // Order 6 is reserved in January and rented and returned in February. Only its payments fall in
  // March, so the paid-date basis alone can bring it into this month.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, S_Dt, E_Dt, OrderDt, CustCd, "
       "RGoodCd) VALUES (6, '3', '0', '0', 40000, '2024-02-01', '2024-02-05', '2024-01-30', 2, 3)");
  Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, PaidDt, PayType, PaidType, PaidAmt) VALUES "
       "(6, 2, '0', '2024-03-03', 1, 64, 15000), (6, 2, '0', '2024-03-05', 1, 64, 25000)");
  auto& w = Open(4);
  // Entry 2 is the paid date, the third basis of the window.
  w.CbType->setCurrentIndex(2);
  w.TabControl->setCurrentIndex(0);
  w.BtnSerch_Click();
  // Two payments in the month still count as one order, while the amounts add up: 15,000 + 25,000
  // = 40,000.
  EXPECT_EQ(Cell(w, 4, "이고객"), "1");
  EXPECT_EQ(Cell(w, 6, "이고객"), "40,000");
  EXPECT_EQ(Cell(w, 4, "김고객"), "1");  // A, paid on the 10th
  w.TabControl->setCurrentIndex(3);
  EXPECT_EQ(Cell(w, 4, "이고객"), "1");
  // On the 3rd only that day's payment counts, not the order's total of 40,000.
  EXPECT_EQ(Cell(w, 6, "이고객"), "15,000");
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);  // 이고객, the rest, totals
  w.TabControl->setCurrentIndex(5);
  EXPECT_EQ(Cell(w, 6, "이고객"), "25,000");
  EXPECT_EQ(w.PlMain(2)->text(), "입금금액 : 25,000원");
}

TEST_F(RentDayCodeSumTest, ColumnGroupsComeFromTheIniAndSurviveEveryLayout) {
  // Without the ini file the defaults apply: all five check boxes on and columns 9 to 18 visible.
  QFile::remove(RurEzezIni());
  auto& w = Open(0);
  for (int c = 9; c <= 18; ++c) EXPECT_FALSE(w.fpSpread->IsColHidden(c)) << c;
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(w.CheckView(n)->isChecked());
  EXPECT_EQ(w.CheckView(3)->text(), "쿠폰 ");
  w.Unload();
  EXPECT_FALSE(QFile::exists(RurEzezIni()));  // nothing written

  // V1=0 switches off the second pair, columns 11 and 12. V0 and V3 are left out on purpose of the
  // text, so the file is only partly filled.
  WriteRurEzez("[VIEW]\r\nV1=0\r\nV2=abc\r\nV4= 1 \r\n");
  auto& v = Open(0);
  Spread* s = v.fpSpread;
  EXPECT_FALSE(v.CheckView(1)->isChecked());
  EXPECT_TRUE(v.CheckView(2)->isChecked());  // not a number: checked
  EXPECT_TRUE(s->IsColHidden(11));
  EXPECT_TRUE(s->IsColHidden(12));
  EXPECT_FALSE(s->IsColHidden(13));
  v.TxtSerch->setText("부산");
  // A search must keep the hidden columns hidden, as the next two lines check.
  v.BtnSerch_Click();
  EXPECT_TRUE(s->IsColHidden(11));
  EXPECT_TRUE(s->IsColHidden(12));
  v.CheckView(1)->click();
  EXPECT_FALSE(s->IsColHidden(11));
  v.CheckView(0)->click();
  EXPECT_TRUE(s->IsColHidden(9));

  // The rate view alone, kept by a search; unchecked, the groups again.
  v.ChkRate->click();
  // These columns are hidden by the rate view, including 12, which the click on box 1 had just
  // brought back.
  for (int c : {2, 4, 8, 12, 23, 35}) EXPECT_TRUE(s->IsColHidden(c)) << c;
  EXPECT_FALSE(s->IsColHidden(1));
  EXPECT_FALSE(s->IsColHidden(36));
  // Changing the tab must not drop the rate view either.
  v.TabControl->setCurrentIndex(10);
  EXPECT_TRUE(s->IsColHidden(5));
  v.ChkRate->click();
  EXPECT_FALSE(s->IsColHidden(5));
  // Leaving the rate view brings back the earlier choice: pair 0 stays hidden after its click,
  // pair 1 stays visible.
  EXPECT_TRUE(s->IsColHidden(3));
  EXPECT_TRUE(s->IsColHidden(9));
  EXPECT_FALSE(s->IsColHidden(11));
}

TEST_F(RentDayCodeSumTest, TheDetailRefusesPaymentKeysAndPaymentBasesBeforeTheRights) {
  LoginWithRights("(7, 'F0007', '0', '0'), (7, 'F0001', '1', '0')");
  auto& w = Open(6);
  const int before = int(Messages().size());
  w.fpSpread->SetActiveCell(1, 1);
  w.BtnFunc_Click(0);
  // Exactly one new message: the refusal of the payment key comes alone, with no message about
  // rights after it.
  ASSERT_EQ(Messages().size(), before + 1);
  EXPECT_EQ(LastMessage().title, "대여내역");
  EXPECT_EQ(LastMessage().text, "대여내역 : 수납방식,요금타입은 수납관리에서 상세내역을 확인 하십시오.!");
  EXPECT_EQ(Detail(), nullptr);
  w.Unload();

  auto& b = Open(0);
  // The paid-date basis is refused even though the grouping, type 0, is not the one refused above.
  b.CbType->setCurrentIndex(2);
  b.fpSpread_DblClick(4, 1);
  EXPECT_EQ(LastMessage().title, "매출현황");
  EXPECT_EQ(LastMessage().text,
            "상세보기 : 입금일 기준 또는 정산월 기준의 상세보기는 수납내역에서 확인 하시길 바랍니다.");
  EXPECT_EQ(Detail(), nullptr);

  // F6 without the print right: its message and no workbook.
  const int shown = int(Messages().size());
  EXPECT_TRUE(b.Form_KeyDown(Qt::Key_F6, {}));
  // Counts again from a fresh mark, so earlier messages can't satisfy the check.
  ASSERT_EQ(Messages().size(), shown + 1);
  EXPECT_TRUE(LastMessage().text.contains("[출력권한]")) << LastMessage().text.toStdString();
}

TEST_F(RentDayCodeSumTest, TheDetailOfARowWithoutOrdersOpensEmpty) {
  auto& w = Open(0);
  w.TabControl->setCurrentIndex(0);
  const int row = RowOf(w.fpSpread, "대구지점");
  // RowOf() gives 0 for a missing label, so this proves that the branch is listed although it has
  // no orders.
  ASSERT_GT(row, 0);
  // The last row holds the totals and stands for no single group, so a double-click there opens
  // nothing.
  w.fpSpread_DblClick(1, w.fpSpread->MaxRows());  // the totals row
  EXPECT_EQ(Detail(), nullptr);
  w.fpSpread_DblClick(1, row);
  ASSERT_NE(Detail(), nullptr);
  // A group without orders still opens the detail window, with zero rows.
  EXPECT_EQ(Detail()->fpSpreadRent->MaxRows(), 0);
  EXPECT_TRUE(Detail()->isVisible());
}

}  // namespace
