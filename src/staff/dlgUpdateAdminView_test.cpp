/*
 * Drives the rights dialog against a test database: the tests open it for a user, toggle cells
 * through the same handlers that the mouse and keys reach, save, and compare the stored flags and
 * messages. The fixture adds an administrator, who is signed in, and an ordinary user whose rights
 * are mostly the ones edited. Opening goes around the modal loop, so a test can act on the dialog
 * and inspect it between steps.
 */
#include "staff/dlgUpdateAdminView.h"

#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "staff/StaffTest.h"

#include <QCheckBox>
#include <QLabel>

using namespace vb;

namespace {

const QString kDone = "권한설정이 정상적으로 완료되었습니다.";

class RightsEditorTest : public StaffTest {
 protected:
  void SetUp() override {
    StaffTest::SetUp();
    // The null int stands in the branch argument, so the administrator belongs to no branch.
    boss_ = AddStaff("관리자", "boss", "0", QVariant(QMetaType::fromType<int>()), "1");
    user_ = AddStaff("김직원", "kim", "1");
    SignIn(boss_, "0", 0, "관리자");
  }
  // Opens the dialog for a user as its openers do, and keeps it on screen.
  dlgUpdateAdminView& Open(int key, const QString& name) {
    // Follows the steps of dlgUpdateAdminView::Open except ShowModal, which would block until the
    // dialog closed.
    auto& d = forms::Get<dlgUpdateAdminView>();
    d.Load();
    d.record.key = QString::number(key);
    d.PLTitle->setText(d.PLTitle->text() + "    (" + name + ")");
    d.ShowUserAdmin(key);
    return d;
  }
  // Looks the row up by the hidden module code, so the tests do not depend on row order. The
  // result 0 means not found; it is also the header row, hence the ASSERT_GT checks before it is
  // used.
  int RowOf(dlgUpdateAdminView& d, const QString& module) {
    for (int r = 1; r <= d.fpSpread->MaxRows(); ++r)
      if (d.fpSpread->GetText(11, r) == module) return r;
    return 0;
  }
  int boss_ = 0, user_ = 0;
};

}  // namespace

TEST_F(RightsEditorTest, TheGridShowsEachModulesFlagsAndToggles) {
  Exec("UPDATE AdminView SET IsRead = '1', IsReadSum = '1', IsInsert = '1', IsUpdate = '1', IsDelete = '1', "
       "IsPrint = '1', IsEtcService = '1' WHERE AdminCd = ? AND ModuleCd = 'A0000'",
       {user_});
  // IsPrint is the sixth flag, so this single right must show in column 9 and leave the summary in
  // column 3 blank.
  Exec("UPDATE AdminView SET IsPrint = '1' WHERE AdminCd = ? AND ModuleCd = 'B0002'", {user_});
  auto& d = Open(user_, "김직원");
  EXPECT_EQ(d.fpSpread->MaxRows(), Scalar("SELECT COUNT(*) FROM AdminModule").toInt());
  EXPECT_TRUE(d.fpSpread->IsColHidden(11));
  const int a = RowOf(d, "A0000"), b = RowOf(d, "B0002");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (int c = 3; c <= 10; ++c) EXPECT_TRUE(d.IsChecked(c, a)) << c;
  EXPECT_FALSE(d.IsChecked(3, b));
  EXPECT_TRUE(d.IsChecked(9, b));
  EXPECT_FALSE(d.IsChecked(4, b));
  // Banding by the group letter: A grey, B white.
  EXPECT_EQ(d.fpSpread->BackColorAt(4, a), QColor(243, 245, 246));
  EXPECT_EQ(d.fpSpread->BackColorAt(4, b), QColor(255, 255, 255));

  d.fpSpread_DblClick(3, b);  // "전체" sets the whole row
  for (int c = 3; c <= 10; ++c) EXPECT_TRUE(d.IsChecked(c, b)) << c;
  d.fpSpread_DblClick(3, b);
  for (int c = 3; c <= 10; ++c) EXPECT_FALSE(d.IsChecked(c, b)) << c;
  // Column 5 is IsReadSum. Row a was fully ticked, so the summary tick is now out of step with its
  // flags, and the test fixes that as the expected behaviour.
  d.fpSpread_DblClick(5, a);  // one flag alone; "전체" keeps what it showed
  EXPECT_FALSE(d.IsChecked(5, a));
  EXPECT_TRUE(d.IsChecked(3, a));

  // setChecked() emits no clicked signal, so the handler is called by hand.
  d.Check1->setChecked(true);
  d.Check1_Click();
  EXPECT_EQ(d.Check1->text(), "전체권한해제");
  EXPECT_TRUE(d.IsChecked(4, b));
  d.Check1->setChecked(false);
  d.Check1_Click();
  EXPECT_EQ(d.Check1->text(), "전체권한설정");
  EXPECT_FALSE(d.IsChecked(3, a));
}

TEST_F(RightsEditorTest, F12SavesEveryRowF2DoesNothingEscCloses) {
  auto& d = Open(user_, "김직원");
  const int b = RowOf(d, "B0002");
  // Columns 4 and 10 are the first and last flags, which makes "1000001" after the save and would
  // expose a shifted or reversed order.
  d.fpSpread_DblClick(4, b);
  d.fpSpread_DblClick(10, b);
  EXPECT_TRUE(d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier));
  EXPECT_EQ(Flags(user_, "B0002"), "0000000");
  EXPECT_TRUE(Messages().isEmpty());
  d.Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  EXPECT_EQ(LastMessage().text, kDone);
  EXPECT_EQ(LastMessage().title, "권한설정");
  EXPECT_EQ(Flags(user_, "B0002"), "1000001");
  EXPECT_EQ(Flags(user_, "A0000"), "0000000");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateAdminView"));

  // The second opening ticks everything and leaves by Escape: the flags of A0000 must still be
  // zeros.
  auto& e = Open(user_, "김직원");
  e.Check1->setChecked(true);
  e.Check1_Click();
  e.Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(IsFormLoaded("dlgUpdateAdminView"));
  EXPECT_EQ(Flags(user_, "A0000"), "0000000");

  auto& f = Open(user_, "김직원");
  f.Check1->setChecked(true);
  f.Check1_Click();
  f.BtnFunc_Click(0);
  // The || operator joins the seven flags into one text before the comparison, so the count takes
  // only rows with every right set. It must equal the number of modules.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM AdminView WHERE AdminCd = ? AND IsRead || IsReadSum || IsInsert || "
                   "IsUpdate || IsDelete || IsPrint || IsEtcService = '1111111'",
                   {user_})
                .toInt(),
            Scalar("SELECT COUNT(*) FROM AdminModule").toInt());
}

TEST_F(RightsEditorTest, OnesOwnRightsTakeEffectAtOnce) {
  auto& d = Open(boss_, "관리자");
  EXPECT_EQ(d.PLTitle->text(), "    (관리자)");
  const int g = RowOf(d, "G0001");
  // The administrator starts with both rights on G0001. Taking away only reading shows that the
  // session was reloaded from the saved row, while the update right remains.
  d.fpSpread_DblClick(4, g);  // no more reading of staff and rights
  d.SaveRights();
  EXPECT_EQ(LastMessage().text, kDone);
  ClearMessages();
  EXPECT_FALSE(CheckRightRead("G0001"));
  EXPECT_TRUE(CheckRightUpdate("G0001"));
}

TEST_F(RightsEditorTest, AFailingRowRollsBackWithNoSuccessMessage) {
  auto& d = Open(user_, "김직원");
  d.Check1->setChecked(true);
  d.Check1_Click();
  // The row is still in the grid but no longer in the table, so the save fails when it gets there,
  // after A0000 has been written inside the transaction.
  Exec("DELETE FROM AdminView WHERE AdminCd = ? AND ModuleCd = 'G0002'", {user_});  // gone meanwhile
  ClearMessages();
  d.SaveRights();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_NE(LastMessage().text.indexOf("G0002"), -1);
  EXPECT_EQ(Flags(user_, "A0000"), "0000000");  // the rows before it rolled back
  EXPECT_TRUE(IsFormLoaded("dlgUpdateAdminView"));
  // A busy state left behind would make the dialog ignore every later key and button.
  EXPECT_EQ(gBusy, 0);
}

TEST_F(RightsEditorTest, OnlyAnAdministratorSaves) {
  auto& d = Open(user_, "김직원");
  d.Check1->setChecked(true);
  d.Check1_Click();
  // The role changes while the dialog is already open, so only the check inside SaveRights can
  // stop the write.
  gApprove = "1";
  d.SaveRights();
  EXPECT_EQ(LastMessage().text,
            "관리자 권한만이 사용자 권한설정을 변경 하실수가 있습니다. 관리자에게 문의하시길 바랍니다.");
  EXPECT_EQ(Flags(user_, "A0000"), "0000000");
}
