/*
 * Drives dlgHoliday through its public handlers, as clicks and key presses would, and compares the
 * grid with the Holiday table. Each test goes through Open, which loads the window before
 * activating it, because the list is read at the first activation. The fixture seeds two dates and
 * unloads the window before the base class tears down.
 */
#include "codes/dlgHoliday.h"

#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QDate>
#include "platform/forms/DTPicker.h"
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class HolidayTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // The older date goes in first, so the newest-first order seen in the grid has to come from
    // the query.
    Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2024-01-01', '신정'), ('2024-03-01', '삼일절')");
  }
  void TearDown() override {
    // Find gives null when a test ended before a window existed.
    if (auto* f = forms::Find("dlgHoliday")) f->Unload();
    MarrowbyTest::TearDown();
  }
  dlgHoliday& Open() {
    auto& d = forms::Get<dlgHoliday>();
    d.Load();
    d.Activate();
    return d;
  }
  // Sorted oldest first, the reverse of the grid: rows[0] is the earliest date.
  adodb::ResultData Rows() { return Query("SELECT HolidayDt, HolidayNm FROM Holiday ORDER BY HolidayDt"); }
};

}  // namespace

TEST_F(HolidayTest, ListsNewestFirstWithTheWeekday) {
  auto& d = Open();
  EXPECT_EQ(d.Caption(), "공휴일 설정");
  EXPECT_EQ(d.DTPicker->Date(), appclock::Today());
  ASSERT_EQ(d.fpSpread->MaxRows(), 2);
  EXPECT_EQ(d.fpSpread->GetText(1, 1), "2024-03-01");
  // 2024-03-01 was a Friday and 2024-01-01 a Monday, numbers 6 and 2 when Sunday is 1. A shifted
  // numbering would fail here.
  EXPECT_EQ(d.fpSpread->GetText(2, 1), "금요일");
  EXPECT_EQ(d.fpSpread->GetText(2, 2), "월요일");
  EXPECT_EQ(d.fpSpread->GetText(3, 2), "신정");
}

TEST_F(HolidayTest, SaveReplacesTheNameOfADateAndAddsNewDates) {
  auto& d = Open();
  d.fpSpread_Click(1, 2);  // 신정
  EXPECT_EQ(d.DTPicker->Date(), QDate(2024, 1, 1));
  EXPECT_EQ(d.txtUpdate->text(), "신정");
  // The outer spaces must be gone from the stored name, while the one inside stays.
  d.txtUpdate->setText(" 새해 첫날 ");
  d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  // A changed date saves the name under the new date; the clicked one stays.
  d.DTPicker->PickDate(QDate(2024, 5, 5));
  // The apostrophe would end a quoted SQL literal; it survives because the name is bound as a
  // parameter.
  d.txtUpdate->setText("어린이날's");
  d.BtnFunc_Click(0);
  const auto rows = Rows();
  ASSERT_EQ(rows.rows.size(), 3);
  EXPECT_EQ(rows.rows[0][1].toString(), "새해 첫날");
  EXPECT_EQ(rows.rows[2][0].toString(), "2024-05-05");
  EXPECT_EQ(rows.rows[2][1].toString(), "어린이날's");
  EXPECT_EQ(d.fpSpread->GetText(1, 1), "2024-05-05");
  // A blank name does nothing and says nothing.
  d.txtUpdate->setText("   ");
  d.BtnFunc_Click(0);
  EXPECT_EQ(Rows().rows.size(), 3);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(HolidayTest, DeleteTakesTheGridRowNotThePickerDate) {
  auto& d = Open();
  d.fpSpread->SetActiveCell(1, 2);  // 2024-01-01
  // Picker and active row name different dates, so the surviving row tells which of them was used.
  d.DTPicker->PickDate(QDate(2024, 3, 1));
  d.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  const auto rows = Rows();
  ASSERT_EQ(rows.rows.size(), 1);
  EXPECT_EQ(rows.rows[0][0].toString(), "2024-03-01");
  d.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(d.DTPicker->Date(), appclock::Today());
  EXPECT_TRUE(d.txtUpdate->text().isEmpty());
}

TEST_F(HolidayTest, WithoutTheReadRightTheListStaysEmptyAndSavesFollowTheirOwnRight) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsUpdate) VALUES (7, 'D0012', '0', '1')");
  LoginAs(7, "1", 0, "김직원");
  // The rights are loaded after the login changes and before Open, because the first activation
  // already asks for the read right.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  auto& d = Open();
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Messages().size(), 1);
  d.txtUpdate->setText("창립기념일");
  d.BtnFunc_Click(0);
  EXPECT_EQ(Messages().size(), 2);  // the reload asks for the read right again
  // The two seeded rows plus the one saved under the picker's starting date, today.
  EXPECT_EQ(Rows().rows.size(), 3);
  d.BtnFunc_Click(3);  // no delete right
  EXPECT_EQ(Messages().size(), 3);
  EXPECT_EQ(Rows().rows.size(), 3);
}
