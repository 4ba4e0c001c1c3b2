/*
 * Drives the period sales window for its five kinds of report and compares the grid's text, the
 * panels and the rentals detail with figures worked out by hand from a few orders. A test fixes
 * the clock where the date matters, opens the window, picks a basis, category or tab, and then
 * reads cells by column and row. The kind has to be set before the load, and the window is
 * unloaded before another kind or date is tried. The expected numbers rest on the shared fixture's
 * orders and the three added here, so a change to either shifts many of them.
 */
#include "statistics/frmRentDaybyDaySum.h"

#include "core/ModIni.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "statistics/SalesFixture_test.h"
#include "statistics/dlgRentSumList.h"
#include "statistics/frmRentMonthSum.h"
#include "tests/support/FakeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using statistics::PeriodKind;

// Beside the shared fixture: F paid on 3 and 5 March, G returned on
// Saturday 2 March at 09:30 (week 1 of March), H returned on 27 February.
class RentDaybyDaySumTest : public SalesWindowTest {
 protected:
  RentDaybyDaySumTest() : SalesWindowTest({"dlgRentSumList", "frmRentMonthSum", "frmRentDaybyDaySum", "MDIForm1"}) {}
  // The base runs first so that these rows are added on top of the shared ones. F, G and H take
  // the keys 6, 7 and 8, which is how the detail's list names them later.
  void SetUp() override {
    SalesWindowTest::SetUp();
    const char* order =
        "INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, RentAmt, S_Dt, E_Dt, E_Time, E_Min, "
        "OrderDt, CustCd, RGoodCd) VALUES (?, '3', '0', '0', ?, ?, ?, ?, ?, '30', ?, 1, 1)";
    Exec(order, {6, 40000, 40000, "2024-03-01", "2024-03-20", "14", "2024-02-25"});
    Exec(order, {7, 10000, 10000, "2024-02-28", "2024-03-02", "09", "2024-02-25"});
    Exec(order, {8, 7000, 7000, "2024-02-20", "2024-02-27", "11", "2024-02-10"});
    // Both payments carry the same ReqMonth and differ in PaidDt, so the paid-date basis splits
    // them over two days; 15,000 and 25,000 make up F's 40,000.
    const char* pay =
        "INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt) "
        "VALUES (6, 1, '0', '202403', ?, 1, 900, ?)";
    Exec(pay, {"2024-03-03", 15000});
    Exec(pay, {"2024-03-05", 25000});
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (6, 1, 1, 40000, 0), "
         "(7, 1, 1, 10000, 0), (8, 1, 1, 7000, 0)");
  }
  // Sets pType before Load, because the rows, the caption and the list of bases depend on the
  // kind. With activate false only Load runs, after which labels, keys, widths and colours can
  // already be checked.
  frmRentDaybyDaySum& Open(PeriodKind kind, bool activate = true) {
    auto& w = forms::Get<frmRentDaybyDaySum>();
    w.pType = qint16(kind);
    w.Load();
    if (activate) w.Activate();
    return w;
  }
  // The entry is a position in CbType, whose list depends on the kind: 2 is the paid date for days
  // and weeks, while hours have just 0 and 1.
  static void Basis(frmRentDaybyDaySum& w, int entry) {
    w.CbType->setCurrentIndex(entry);
    w.BtnSerch_Click();
  }
  static QString Cell(frmRentDaybyDaySum& w, int col, int row) { return w.fpSpread->GetText(col, row); }
  // The totals row moves with the kind and the month: it is 32 for the days of March and 8 for the
  // weekdays.
  static QString Total(frmRentDaybyDaySum& w, int col) { return w.fpSpread->GetText(col, w.fpSpread->MaxRows()); }
  static QString Key(frmRentDaybyDaySum& w, int row) { return w.fpSpread->GetText(37, row); }
  static int TabOf(frmRentDaybyDaySum& w, const QString& name) {
    for (int i = 0; i < w.TabControl->count(); ++i)
      if (w.TabControl->tabText(i).trimmed() == name) return i;
    return -1;
  }
  // Gives null when no detail is open, which several tests rely on; check it before calling
  // Listed, which dereferences it.
  static dlgRentSumList* Detail() { return qobject_cast<dlgRentSumList*>(forms::Find("dlgRentSumList")); }
  // The orders the detail lists, by key (its last row is the totals).
  static QStringList Listed() {
    QStringList keys;
    for (int r = 1; r < Detail()->fpSpreadRent->MaxRows(); ++r) keys << Detail()->fpSpreadRent->GetText(1, r);
    keys.sort();
    return keys;
  }
};

TEST_F(RentDaybyDaySumTest, EachKindLaysOutItsRowsWithTheTotalsLastAndTheKeysHidden) {
  struct Case {
    PeriodKind kind;
    const char* today;
    int rows;  // data rows; the totals row follows
    QList<std::tuple<int, QString, QString>> rowLabelKey;
  };
  // A month has a row for each Sunday-to-Saturday week it touches. February 2026 starts on a
  // Sunday and has 28 days, so 4; February 2024 starts on a Thursday, 4 + 29 = 33 cells, so 5;
  // March 2024 starts on a Friday, 5 + 31 = 36 cells, so 6. Hour keys are unpadded and sit one row
  // below their number, weekday keys count from 1 for Sunday, and the years start with the current
  // one.
  const Case cases[] = {
      {PeriodKind::Days, "2024-02-10 09:00", 29,
       {{1, "1일(목)", "2024-02-01"}, {3, "3일(토)", "2024-02-03"}, {4, "4일(일)", "2024-02-04"},
        {9, "9일(금)", "2024-02-09"}, {29, "29일(목)", "2024-02-29"}}},
      {PeriodKind::Weeks, "2026-02-10 09:00", 4,
       {{1, "1주차 ", "2026-02-01 2026-02-02 2026-02-03 2026-02-04 2026-02-05 2026-02-06 2026-02-07"},
        {4, "4주차 ", "2026-02-22 2026-02-23 2026-02-24 2026-02-25 2026-02-26 2026-02-27 2026-02-28"}}},
      {PeriodKind::Weeks, "2024-03-10 09:00", 6,
       {{1, "1주차 ", "2024-02-25 2024-02-26 2024-02-27 2024-02-28 2024-02-29 2024-03-01 2024-03-02"},
        {6, "6주차 ", "2024-03-31 2024-04-01 2024-04-02 2024-04-03 2024-04-04 2024-04-05 2024-04-06"}}},
      {PeriodKind::Weeks, "2024-02-10 09:00", 5, {}},
      {PeriodKind::Hours, "2024-03-10 09:00", 24, {{1, "00시", "0"}, {10, "09시", "9"}, {24, "23시", "23"}}},
      {PeriodKind::Weekdays, "2024-03-10 09:00", 7, {{1, "일요일", "1"}, {2, "월요일", "2"}, {7, "토요일", "7"}}},
      {PeriodKind::Years, "2024-03-10 09:00", 7, {{1, "2024년", "2024"}, {7, "2030년", "2030"}}},
  };
  for (const Case& c : cases) {
    FixClock(c.today);
    auto& w = Open(c.kind, false);
    Spread* s = w.fpSpread;
    const std::string at = w.Caption().toStdString() + " " + c.today;
    EXPECT_EQ(s->MaxCols(), 37) << at;
    ASSERT_EQ(s->MaxRows(), c.rows + 1) << at;
    EXPECT_EQ(s->GetText(1, c.rows + 1), " -  합계  -") << at;
    for (const auto& [row, label, key] : c.rowLabelKey) {
      EXPECT_EQ(s->GetText(1, row), label) << at << " row " << row;
      EXPECT_EQ(Key(w, row), key) << at << " row " << row;
    }
    for (int col : {2, 3, 37}) EXPECT_TRUE(s->IsColHidden(col)) << at << " col " << col;
    EXPECT_EQ(s->HeadingText(0, 4), "총 매출현황") << at;
    EXPECT_EQ(s->HeadingText(0, 36), "출고율") << at;
    w.Unload();
  }
  // The weekend in colour.
  FixClock("2024-02-10 09:00");
  auto& w = Open(PeriodKind::Days, false);
  // The labels centred; the widths of columns 4 to 36.
  EXPECT_EQ(w.fpSpread->HAlignAt(1, 3), Spread::TypeHAlignCenter);
  const struct {
    int first, last;
    double width;
  } widths[] = {{4, 4, 6},   {5, 8, 9},   {9, 9, 6},    {10, 10, 8.5}, {21, 21, 6}, {22, 22, 8.5},
                {23, 23, 10}, {24, 27, 9}, {28, 28, 10}, {29, 35, 9},   {36, 36, 7}};
  for (const auto& c : widths)
    for (int col = c.first; col <= c.last; ++col) EXPECT_EQ(w.fpSpread->ColWidth(col), c.width) << "col " << col;
  // ForeColor answers for the cell chosen by SetCol and SetRow, so both come first. In February
  // 2024 row 3 is a Saturday in blue, row 4 a Sunday in red and row 5 a Monday.
  auto fore = [&](int row) {
    w.fpSpread->SetCol(1);
    w.fpSpread->SetRow(row);
    return w.fpSpread->ForeColor();
  };
  EXPECT_EQ(fore(3), Spread::Rgb(0, 0, 255));
  EXPECT_EQ(fore(4), Spread::Rgb(255, 0, 0));
  EXPECT_NE(fore(5), Spread::Rgb(255, 0, 0));
}

TEST_F(RentDaybyDaySumTest, TheStepsMoveThePeriodAndTabZeroShowsIt) {
  struct Step {
    PeriodKind kind;
    const char* today;
    int button;
    const char* caption;
    const char* key;
  };
  // Even buttons go back and odd ones forward. A month back from January crosses into the year
  // before. From 31 January a month forward is cut to 29 February, while a day forward gives 1
  // February. For years, buttons 1 and 2 both move by a single year.
  const Step steps[] = {
      {PeriodKind::Days, "2024-01-20 09:00", 0, "2023년 12월", "2023-12"},
      {PeriodKind::Weeks, "2024-02-20 09:00", 3, "2025년 02월", "2025-02"},
      {PeriodKind::Weekdays, "2024-02-20 09:00", 2, "2023년 02월", "2023-02"},
      {PeriodKind::Hours, "2024-01-31 09:00", 3, "2024년 02월 29일", "2024-02-29"},
      {PeriodKind::Hours, "2024-01-31 09:00", 1, "2024년 02월 01일", "2024-02-01"},
      {PeriodKind::Years, "2024-02-20 09:00", 2, "2023년", "2023"},
      {PeriodKind::Years, "2024-02-20 09:00", 1, "2025년", "2025"},
  };
  for (const Step& st : steps) {
    FixClock(st.today);
    auto& w = Open(st.kind);
    // On opening, the first tab still has its general name; the period's caption replaces it after
    // a step.
    EXPECT_EQ(w.TabControl->tabText(0), "    전 체    ");
    w.BtnMoveMonth_Click(st.button);
    EXPECT_EQ(w.PlMonth->text(), st.caption) << st.today << " " << st.button;
    EXPECT_EQ(w.PlMonth->property("Tag").toString(), st.key);
    EXPECT_EQ(w.TabControl->tabText(0), QStringLiteral("    ") + st.caption + QStringLiteral("    "));
    w.Unload();
  }
}

TEST_F(RentDaybyDaySumTest, OpensOnTodaysMonthWithItsBasesTabsAndFigures) {
  auto& w = Open(PeriodKind::Days);
  EXPECT_EQ(w.Caption(), "일일 매출현황");
  EXPECT_EQ(w.Panel1->text(), "일일 매출현황");
  EXPECT_EQ(w.PlMonth->text(), "2024년 03월");
  EXPECT_EQ(w.CbType->count(), 4);
  EXPECT_EQ(w.CbType->currentText(), "반납일 기준");
  EXPECT_EQ(w.CbType->itemText(2), "입금일 기준");
  EXPECT_EQ(w.CbGood->itemText(0), "      -  대분류  -");
  ASSERT_EQ(w.TabControl->count(), 4);
  EXPECT_EQ(w.TabControl->tabText(3), "    부산지점   ");
  EXPECT_EQ(w.CheckView(3)->text(), " 쿠폰");
  // 10 March: A ("포함" 33,000), the head office's sale on the 5th.
  EXPECT_EQ(Cell(w, 4, 10), "1");
  // The 33,000 includes tax, so 33,000 / 11 = 3,000 stands in column 8; one of three goods out
  // that day gives 33.3%.
  EXPECT_EQ(Cell(w, 5, 10), "33,000");
  EXPECT_EQ(Cell(w, 8, 10), "3,000");
  EXPECT_EQ(Cell(w, 36, 10), "33.30%");
  // Revenue without an order leaves the count blank, not 0.
  EXPECT_EQ(Cell(w, 4, 5), "");  // C is cancelled; only the sale
  EXPECT_EQ(Cell(w, 20, 5), "5,000");
  EXPECT_EQ(Cell(w, 4, 11), "");
  EXPECT_EQ(Total(w, 4), "4");  // G, A, F, B
  EXPECT_EQ(Total(w, 36), "");
  EXPECT_EQ(w.PlMain(0)->text(), "매출건수 : 4건");
  // The four orders give 10,000 + 33,000 + 40,000 + 150,000; the goods sale of 5,000 is not part
  // of it.
  EXPECT_EQ(w.PlMain(1)->text(), "매출금액 : 233,000원");

  // The hours kind has no basis without an hour, and no revenue.
  w.Unload();
  // The head office has a sale on 5 March, so this day has revenue that would show in columns 19
  // to 22 if the hours kind included it.
  FixClock("2024-03-05 10:00");
  auto& h = Open(PeriodKind::Hours);
  EXPECT_EQ(h.CbType->count(), 2);
  EXPECT_EQ(h.CbType->currentText(), "반납일 기준");
  for (int r = 1; r <= 25; ++r)
    for (int c = 19; c <= 22; ++c) EXPECT_TRUE(Cell(h, c, r).isEmpty() || Cell(h, c, r) == "0") << r << " " << c;
}

// Under every basis the two windows share, a month's days add up to the
// month window's month.
TEST_F(RentDaybyDaySumTest, AMonthsDaysTotalTheMonthWindowsMonth) {
  // Entry 2 is left out because it means the paid date here but the settlement month in the month
  // window.
  for (int basis : {0, 1, 3}) {
    for (int month : {2, 3}) {
      auto& m = forms::Get<frmRentMonthSum>();
      m.Load();
      m.Activate();
      m.CbType->setCurrentIndex(basis);
      m.BtnSerch_Click();
      QStringList expected;
      // A month without orders has blank cells while a total of nothing reads 0, so blanks become
      // 0 before the comparison. The range stops at 35 because the rate in column 36 has no total.
      for (int c = 4; c <= 35; ++c) {
        const QString t = m.fpSpread->GetText(c, month);
        expected << (t.isEmpty() ? QStringLiteral("0") : t);
      }
      m.Unload();

      FixClock(QStringLiteral("2024-%1-10 10:00").arg(month, 2, 10, QLatin1Char('0')));
      auto& w = Open(PeriodKind::Days);
      Basis(w, basis);
      QStringList days;
      for (int c = 4; c <= 35; ++c) days << Total(w, c);
      EXPECT_EQ(days, expected) << basis << " " << month;
      w.Unload();
    }
  }
}

TEST_F(RentDaybyDaySumTest, UnderThePaidDateBasisAnOrderCountsOnItsFirstPaymentDay) {
  auto& w = Open(PeriodKind::Days);
  Basis(w, 2);
  // The whole order amount falls on the first payment's day while each payment stays on its own:
  // the 3rd gets 40,000 and 15,000, the 5th gets 0 and 25,000. With A's 20,000 the payments come
  // to 60,000 for 2 orders.
  EXPECT_EQ(Cell(w, 4, 3), "1");  // F
  EXPECT_EQ(Cell(w, 5, 3), "40,000");
  EXPECT_EQ(Cell(w, 6, 3), "15,000");
  EXPECT_EQ(Cell(w, 4, 5), "0");  // F's second payment, not F again
  EXPECT_EQ(Cell(w, 5, 5), "0");
  EXPECT_EQ(Cell(w, 6, 5), "25,000");
  EXPECT_EQ(Cell(w, 6, 10), "20,000");  // A
  EXPECT_EQ(Total(w, 4), "2");
  EXPECT_EQ(Total(w, 6), "60,000");

  // Its detail is refused.
  w.fpSpread_DblClick(4, 3);
  // Row 3 does hold an order, so the refusal comes from the basis and not from an empty row.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(LastMessage().title, "매출현황");
  EXPECT_EQ(LastMessage().text,
            "상세보기 : 입금일 기준 또는 정산월 기준의 상세보기는 수납내역에서 확인 하시길 바랍니다.");
  EXPECT_EQ(Detail(), nullptr);

  // The weeks add up the same days.
  w.Unload();
  auto& k = Open(PeriodKind::Weeks);
  Basis(k, 2);
  EXPECT_EQ(Cell(k, 4, 2), "1");  // 3 to 9 March
  EXPECT_EQ(Cell(k, 6, 2), "40,000");
  EXPECT_EQ(Total(k, 6), "60,000");
}

TEST_F(RentDaybyDaySumTest, WeekOneHoldsOnlyTheMonthsDaysAndSoDoesItsDetail) {
  auto& w = Open(PeriodKind::Weeks);
  // The key keeps all seven dates although five of them are in February, so the month's own bounds
  // have to cut H out, for the figures and for the detail alike.
  EXPECT_EQ(Key(w, 1).left(10), "2024-02-25");
  EXPECT_EQ(Cell(w, 4, 1), "1");  // G on 2 March, not H on 27 February
  EXPECT_EQ(Cell(w, 5, 1), "10,000");
  EXPECT_EQ(Cell(w, 4, 2), "");
  EXPECT_EQ(Cell(w, 4, 3), "1");  // A on the 10th
  EXPECT_EQ(Cell(w, 36, 3), "33.30%");
  EXPECT_EQ(Cell(w, 4, 6), "1");  // B on the 31st
  EXPECT_EQ(Total(w, 4), "4");
  w.fpSpread_DblClick(1, 1);
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Listed(), QStringList{"7"});
}

TEST_F(RentDaybyDaySumTest, HoursWeekdaysAndYearsPlaceTheirOrdersAndOpenTheirRentals) {
  FixClock("2024-03-02 10:00");
  auto& h = Open(PeriodKind::Hours);
  // The row is the hour plus one, so 09:30 falls in row 10.
  EXPECT_EQ(Cell(h, 4, 10), "1");  // G returned at 09:30
  EXPECT_EQ(Total(h, 4), "1");
  h.fpSpread_DblClick(1, 10);
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Listed(), QStringList{"7"});
  Basis(h, 0);  // started on 2 March: none
  EXPECT_EQ(Total(h, 4), "0");
  h.Unload();

  FixClock("2024-03-17 10:00");
  auto& d = Open(PeriodKind::Weekdays);
  // Sundays: A on the 10th, B on the 31st; a rate of 2 of 3 goods on two days.
  EXPECT_EQ(Cell(d, 4, 1), "2");
  EXPECT_EQ(Cell(d, 36, 1), "33.30%");
  EXPECT_EQ(Cell(d, 4, 7), "1");  // G on Saturday
  EXPECT_EQ(Cell(d, 4, 4), "1");  // F on Wednesday the 20th
  d.fpSpread_DblClick(1, 1);
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Listed(), (QStringList{"1", "2"}));
  // The detail is still open from the Sunday row; a second double-click replaces its list.
  d.fpSpread_DblClick(1, 7);
  EXPECT_EQ(Listed(), QStringList{"7"});
  d.Unload();

  auto& y = Open(PeriodKind::Years);
  // The year adds E in April and H in February to the four March returns; the goods sales are
  // 5,000 + 7,000.
  EXPECT_EQ(Cell(y, 4, 1), "6");  // A, B, E, F, G, H
  EXPECT_EQ(Cell(y, 20, 1), "12,000");
  EXPECT_EQ(Cell(y, 22, 1), "8,000");
  EXPECT_EQ(Cell(y, 4, 2), "");
  y.fpSpread_DblClick(1, 1);
  EXPECT_EQ(Listed().size(), 6);
}

TEST_F(RentDaybyDaySumTest, TheTabCategoryAndABranchUsersScope) {
  auto& w = Open(PeriodKind::Days);
  w.CbGood->setCurrentIndex(w.CbGood->findData(1));  // 가전: A, F, G (not B)
  w.BtnSerch_Click();
  EXPECT_EQ(Total(w, 4), "3");
  EXPECT_EQ(Cell(w, 4, 31), "");
  w.fpSpread_DblClick(1, 10);
  EXPECT_EQ(Listed(), QStringList{"1"});
  w.CbGood->setCurrentIndex(0);
  w.TabControl->ClickTab(TabOf(w, "부산지점"));
  EXPECT_EQ(Total(w, 4), "0");
  w.Unload();
  // The detail opened above must be gone, or the null check at the end would find it.
  Detail()->Unload();

  FixClock("2024-04-17 10:00");
  LoginAs(0, "0", 2);
  auto& b = Open(PeriodKind::Days);
  EXPECT_EQ(Cell(b, 4, 20), "1");  // E at branch 2
  EXPECT_EQ(Cell(b, 22, 1), "8,000");
  // The user's own branch and the head office tab apply together, so no order or revenue meets
  // both and the totals fall to 0.
  b.TabControl->ClickTab(TabOf(b, "본 사"));
  for (int c : {4, 5, 6, 20, 22}) EXPECT_EQ(Total(b, c), "0") << c;
  b.fpSpread_DblClick(1, 20);
  EXPECT_EQ(Detail(), nullptr);
}

TEST_F(RentDaybyDaySumTest, ColumnGroupsAndTheRateViewSurviveAStep) {
  // A stored 0 clears its box, while x leaves it ticked; here V2 hides columns 13 and 14.
  WriteRurEzez("[VIEW]\r\nV0=x\r\nV2=0\r\nV3=\r\n");
  auto& w = Open(PeriodKind::Days);
  Spread* s = w.fpSpread;
  EXPECT_TRUE(w.CheckView(0)->isChecked());
  EXPECT_FALSE(w.CheckView(2)->isChecked());
  EXPECT_TRUE(w.CheckView(3)->isChecked());
  EXPECT_TRUE(s->IsColHidden(13));
  EXPECT_TRUE(s->IsColHidden(14));
  EXPECT_FALSE(s->IsColHidden(9));
  // A step lays the rows out for another month, and the hidden group has to stay hidden through
  // it.
  w.BtnMoveMonth_Click(1);
  EXPECT_TRUE(s->IsColHidden(13));
  EXPECT_FALSE(s->IsColHidden(15));

  w.ChkRate->click();
  w.BtnMoveMonth_Click(0);
  EXPECT_TRUE(w.ChkRate->isChecked());
  for (int c = 2; c <= 35; ++c) EXPECT_TRUE(s->IsColHidden(c)) << c;
  EXPECT_FALSE(s->IsColHidden(1));
  EXPECT_FALSE(s->IsColHidden(36));
  EXPECT_EQ(Cell(w, 36, 10), "33.30%");
  // Leaving the rate view goes back to what the group boxes say, not to all columns shown.
  w.ChkRate->click();
  EXPECT_FALSE(s->IsColHidden(5));
  EXPECT_TRUE(s->IsColHidden(13));
  w.CheckView(2)->click();
  EXPECT_FALSE(s->IsColHidden(13));
  w.CheckView(4)->click();
  w.Unload();
  // Unload writes the state of the boxes, so the x read at the start is replaced by 1.
  EXPECT_EQ(ReadIni("VIEW", "V0", RurEzezIni()), "1");
  EXPECT_EQ(ReadIni("VIEW", "V2", RurEzezIni()), "1");
  EXPECT_EQ(ReadIni("VIEW", "V4", RurEzezIni()), "0");

  // Without the file the boxes start ticked, and closing must not create it even though one was
  // changed.
  QFile::remove(RurEzezIni());
  auto& none = Open(PeriodKind::Weeks);
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(none.CheckView(n)->isChecked()) << n;
  none.CheckView(1)->click();
  none.Unload();
  EXPECT_FALSE(QFile::exists(RurEzezIni()));
}

TEST_F(RentDaybyDaySumTest, RowsWithoutOrdersOpenNothingAndTheClosingButtonRebuildsTheBar) {
  // Takes the main form's name and records the calls made to it, which lets the test tell the two
  // ways of closing apart.
  auto* main = new FakeForm(QStringLiteral("MDIForm1"));
  main->Load();
  auto& w = Open(PeriodKind::Days);
  w.fpSpread_DblClick(1, 11);  // no orders
  w.fpSpread_DblClick(1, 32);  // totals
  w.fpSpread_DblClick(1, 0);
  w.fpSpread->SetActiveCell(4, 32);
  w.BtnFunc_Click(0);
  EXPECT_EQ(Detail(), nullptr);
  EXPECT_TRUE(Messages().empty());
  w.fpSpread->SetActiveCell(4, 31);
  w.BtnFunc_Click(0);
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Listed(), QStringList{"2"});

  // A false figure is planted so that its replacement proves F5 searched again.
  w.fpSpread->SetText(4, 10, "999");
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F5, {}));
  EXPECT_EQ(Cell(w, 4, 10), "1");
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_Escape, {}));
  EXPECT_EQ(forms::Find("frmRentDaybyDaySum"), nullptr);
  // Escape closes the window without calling the main form; button 5 makes exactly one call,
  // GetMDIChild().
  EXPECT_TRUE(main->Calls().isEmpty());
  auto& again = Open(PeriodKind::Days);
  again.BtnFunc_Click(5);
  EXPECT_EQ(forms::Find("frmRentDaybyDaySum"), nullptr);
  EXPECT_EQ(main->Calls(), QStringList{"GetMDIChild()"});
}

}  // namespace
