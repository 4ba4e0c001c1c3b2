/*
 * Checks the rental calendar against a small set of rows chosen to hit the edges of its queries,
 * and against the demo data. The tests load and activate the form, click day cells, and compare
 * button captions, list rows and the number of messages shown. The clock is fixed first, because
 * the month that opens and the cell numbers depend on it. Expected marks and rows follow the order
 * of the schedule kinds, then each query's own order.
 */
#include "occupancy/frmMonthCar.h"

#include "customers/dlgUpdateCustomer.h"
#include "occupancy/frmMonthDays.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fixture with a fixed date and a few rows per schedule kind, some of which must not appear. Tests
// that need other rights log in again before they open the form.
class RentalCalendarTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2026-03-05 10:00");
    LoginAs(0);
    // March 2026 starts on a Sunday: day d is cell d - 1.
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1) VALUES (901, '70', '한빛화재'), (902, '71', '엔진오일')");
    // The licence ends on the same day as the insurance of car 1 and the start of order 71, so one
    // cell has to show three kinds in order.
    Exec("INSERT INTO Customer (CustCd, CustNm, TelNo, HPhoneNo, LicenLimitDt) VALUES "
         "(41, '김고객', '02-111-2222', '010-1111-2222', '2026-03-10')");
    // Car 2 has no insurer and its insurance ends in April, so it shows only after the month is
    // moved.
    Exec("INSERT INTO Car (CarID, CarNo, InSuCorp, InSuEDt, InSuAmt, InSuRemark) VALUES "
         "(1, '12가3456', 901, '2026-03-10', 500000, NULL), (2, '34나7890', NULL, '2026-04-01', 0, '')");
    // Order 72 names a car that does not exist and must still be listed, with a blank vehicle.
    // Order 73 has status 4 and must appear neither as a start nor as a return.
    Exec("INSERT INTO RentOrder (RentKey, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, OrderNm, TelNo, HTelNo, CarID, OrderStatus) "
         "VALUES (71, '2026-03-10', '09', '30', '2026-03-12', '18', '00', '박대여', NULL, '010-3333-4444', 1, '2'), "
         "(72, '2026-03-12', '10', '00', '2026-03-12', '20', '00', '최무차', NULL, NULL, 99, '0'), "
         "(73, '2026-03-10', '09', '00', '2026-03-11', '09', '00', '취소됨', NULL, NULL, 1, '4')");
    Exec("INSERT INTO CarRepair1 (CarID, RpType, RpEDt) VALUES (2, '2', '2026-03-12'), (99, '1', '2026-03-12')");
    // Only the first row is due: 15000 reaches the limit of 15000 exactly. The second is below its
    // limit, and the third is past it but has status 1.
    Exec("INSERT INTO CarRepair2 (CarID, RpTypeCd, RpStatus, Mile, RpECnt) VALUES "
         "(1, 902, '0', 15000, 15000), (2, 902, '0', 100, 5000), (2, 902, '1', 9000, 5000)");
  }
  // Unloads forms a test left registered, the editor before the calendar, so that the next test
  // loads them anew.
  void TearDown() override {
    for (const char* name : {"dlgUpdateCustomer", "frmMonthCar"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // Both calls are needed: loading draws the days, and the first activation reads the marks.
  frmMonthCar& Open() {
    auto& f = forms::Get<frmMonthCar>();
    f.Load();
    f.Activate();
    return f;
  }
  // Takes list columns 2 to 6, that is class, name, key, target and content; the date in column 1
  // is checked separately.
  static QStringList Row(frmMonthCar& f, int row) {
    QStringList cells;
    for (int c : {2, 3, 4, 5, 6}) cells << f.fpSpread->GetText(c, row);
    return cells;
  }
};

}  // namespace

// Follows one form through a day with three kinds, a day with a missing car, day 1 with its
// consumable, and a move to the next month.
TEST_F(RentalCalendarTest, MarksAndListsTheSixKinds) {
  auto& f = Open();
  EXPECT_EQ(f.Caption(), "렌탈 일정관리");
  EXPECT_EQ(f.PlNowMonth->text(), "2026년 03월 월간 차량일정");
  EXPECT_EQ(f.Panel1(13)->text(), "2026-03-05");
  EXPECT_FALSE(f.BtnDays(4)->Bold());  // today's highlight is the colour alone
  EXPECT_EQ(f.BtnDays(4)->BackColor(), 0xC0C0C0u);
  EXPECT_EQ(f.BtnDays(9)->Caption(), "10\r\n▣ 【고객보험】\r\n▣ 【차량보험】\r\n▣ 【대 여 일】");
  // Two returns on one day give two marks; a check-up without its vehicle none.
  EXPECT_EQ(f.BtnDays(11)->Caption(), "12\r\n▣ 【대 여 일】\r\n▣ 【반 납 일】\r\n▣ 【반 납 일】\r\n▣ 【정기점검】");
  EXPECT_EQ(f.BtnDays(0)->Caption(), "1\r\n▣ 【소 모 품】");

  f.BtnDays_Click(9);
  EXPECT_FALSE(f.BtnDays(9)->Bold());
  ASSERT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(Row(f, 1), (QStringList{"CUSTOM", "유효기간", "41", "김고객", "02-111-2222/010-1111-2222/2026-03-10"}));
  // The insurer code 901 is turned into its name, and the NULL remark leaves no slash at the end.
  EXPECT_EQ(Row(f, 2), (QStringList{"CAR", "차량보험", "1", "12가3456", "한빛화재/2026-03-10/500000"}));
  // Neither telephone column of the order is filled, so the content goes from the name straight to
  // the mobile number.
  EXPECT_EQ(Row(f, 3), (QStringList{"ORDER1", "차량대여", "71", "12가3456", "09:30/박대여/010-3333-4444"}));
  EXPECT_EQ(f.PlContentSubject->text(), "유효기간 - 김고객");

  f.BtnDays_Click(11);
  ASSERT_EQ(f.fpSpread->MaxRows(), 4);
  // Rental starts come before returns, so order 72 is first although order 71 returns earlier that
  // day. Its car 99 is missing, which leaves the target empty.
  EXPECT_EQ(Row(f, 1), (QStringList{"ORDER1", "차량대여", "72", "", "10:00/최무차"}));
  EXPECT_EQ(Row(f, 2), (QStringList{"ORDER2", "차량반납", "71", "12가3456", "18:00/박대여/010-3333-4444"}));
  EXPECT_EQ(Row(f, 4), (QStringList{"CAR", "정기검사", "2", "34나7890", "정기검사/2026-03-12"}));

  f.BtnDays_Click(0);
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  EXPECT_EQ(Row(f, 1), (QStringList{"CAR", "엔진오일", "1", "12가3456", "15000/15000"}));
  // The consumable query supplies its own date, in the form without dashes.
  EXPECT_EQ(f.fpSpread->GetText(1, 1), "20260301");

  // Consumables stand on day 1 of every month shown.
  f.BtnMoveMonth_Click(1);
  // April does not start on a Sunday, so the cell is looked up by its day. Car 2 adds its
  // insurance end of 1 April.
  EXPECT_EQ(f.BtnDays(f.DayGrid->CellOfDay(1))->Caption(), "1\r\n▣ 【차량보험】\r\n▣ 【소 모 품】");
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);  // the list stays with the date clicked
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(RentalCalendarTest, ACheckedOffKindIsNeitherMarkedNorListed) {
  auto& f = Open();
  // isVisibleTo tells whether the box itself is hidden; isVisible would also be false while the
  // form is not on screen.
  EXPECT_FALSE(f.ChkView(0)->isVisibleTo(&f));
  EXPECT_FALSE(f.ChkView(1)->isVisibleTo(&f));
  // click() emits clicked, so the handler redraws the month at once; the day list needs the next
  // day click.
  f.ChkView(2)->click();
  EXPECT_EQ(f.BtnDays(9)->Caption(), "10\r\n▣ 【고객보험】\r\n▣ 【차량보험】");
  f.BtnDays_Click(9);
  EXPECT_EQ(f.fpSpread->MaxRows(), 2);
}

TEST_F(RentalCalendarTest, ProcessOpensTheCustomerOfACustomerRowOnly) {
  auto& f = Open();
  f.BtnDays_Click(9);
  // Set inside the modal handler and checked afterwards, since the expectations in there would go
  // unnoticed if the editor did not open.
  bool opened = false;
  OnModal("dlgUpdateCustomer", [&](Form& form) {
    auto& editor = static_cast<dlgUpdateCustomer&>(form);
    opened = true;
    EXPECT_EQ(editor.pFrm, "Month");
    EXPECT_FALSE(editor.pboolAdd);
    EXPECT_EQ(editor.Caption(), "고객 수정");
    EXPECT_EQ(editor.txtUpdate(1)->text(), "김고객");
    EXPECT_EQ(editor.txtUpdate(5)->text(), "02-111-2222");
    editor.Unload();
  });
  // Row 1 is the licence row, of class CUSTOM; row 3, used further down, is a rental.
  f.fpSpread->SetActiveCell(1, 1);
  f.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_TRUE(opened);
  // A vehicle or a rental row opens nothing (a modal would fail the test).
  f.fpSpread->SetActiveCell(1, 3);
  f.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(RentalCalendarTest, WithoutTheReadRightOnlyDaysAndHolidaysShow) {
  Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-03-01', '삼일절')");
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  // The update right without the read right shows that reading is checked on its own. LoadRights
  // comes after the login, so the rights are those of user 7.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsUpdate) VALUES (7, 'D0010', '0', '1')");
  LoginAs(7, "1", 0, "김직원");
  LoadRights();
  auto& f = Open();
  EXPECT_EQ(f.BtnDays(0)->Caption(), "1 삼일절");
  EXPECT_EQ(f.BtnDays(9)->Caption(), "10");
  EXPECT_EQ(Messages().size(), 1);
  // Only the first activation checks.
  auto& other = forms::Get<frmMonthDays>();
  other.Load();
  other.Activate();
  other.Unload();
  // activated_ stayed set after the refusal, so coming back from another form adds no message.
  f.Activate();
  EXPECT_EQ(Messages().size(), 1);
  f.BtnDays_Click(9);
  // The date is selected although the list is refused; the refusal adds the second message.
  EXPECT_EQ(f.SelectedDate(), "2026-03-10");
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Messages().size(), 2);
}

namespace {

// The demo's own orders, written by the order form (no vehicle status of their own).
class DemoRentalCalendarTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2026-12-17 10:00");
    FillDemo();
    LoginAs(0);
  }
  void TearDown() override {
    if (Form* f = forms::Find("frmMonthCar")) f->Unload();
    MarrowbyTest::TearDown();
  }
  // Counts orders as the calendar should, for orders without a vehicle status. With % the pattern
  // covers a month; a plain date, having no wildcard, matches that day. The column name goes in
  // through arg because a placeholder can only stand for a value.
  int Expected(const char* column, const QString& like) {
    return Scalar(QString("SELECT COUNT(*) FROM RentOrder WHERE %1 LIKE ? AND RStatus <> '4'").arg(column), {like})
        .toInt();
  }
};

}  // namespace

// Compares the marks of the whole month with the table, then opens the day with the most starts
// and compares its list with both.
TEST_F(DemoRentalCalendarTest, TheMonthAndItsDaysShowTheDemosOrders) {
  const int starts = Expected("S_Dt", "2026-12-%"), returns = Expected("E_Dt", "2026-12-%");
  // Without a single start the comparisons below would pass with zero on both sides.
  ASSERT_GT(starts, 0);
  auto& f = forms::Get<frmMonthCar>();
  f.Load();
  f.Activate();
  int startMarks = 0, returnMarks = 0, busiest = -1, busiestCount = 0;
  for (int cell = 0; cell < 42; ++cell) {
    const QString caption = f.BtnDays(cell)->Caption();
    const int s = int(caption.count("【대 여 일】")), r = int(caption.count("【반 납 일】"));
    startMarks += s;
    returnMarks += r;
    // The strict comparison keeps the earliest of several equally busy days.
    if (s > busiestCount) busiest = cell, busiestCount = s;
  }
  EXPECT_EQ(startMarks, starts);
  EXPECT_EQ(returnMarks, returns);
  ASSERT_GE(busiest, 0);
  f.BtnDays_Click(busiest);
  const QString day = f.Panel1(13)->text();
  int listed = 0;
  for (int r = 1; r <= f.fpSpread->MaxRows(); ++r)
    if (f.fpSpread->GetText(2, r) == "ORDER1") ++listed;
  EXPECT_EQ(listed, Expected("S_Dt", day)) << day.toStdString();
  EXPECT_EQ(listed, busiestCount);
}
