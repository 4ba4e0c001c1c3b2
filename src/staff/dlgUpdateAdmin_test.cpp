/*
 * Exercises the staff editor from input to stored row: creating, editing, the login ID and
 * password checks, role limits, failed saves and the address search. The tests fill the fields,
 * press the buttons through their click handlers, then compare the last message with what the
 * tables hold. A closing test carries a newly created user through the real login form and checks
 * the rights he gets. The editor is fetched from the form registry, and a successful save unloads
 * it, so each scenario opens it afresh.
 */
#include "staff/dlgUpdateAdmin.h"
#include "customers/dlgAddressSerch.h"

#include "core/ModWebPage.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "shell/FrmLogin.h"
#include "shell/MDIForm1.h"
#include "shell/PopupBrowser.h"
#include "staff/StaffTest.h"
#include "staff/frmAdmin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

using namespace vb;

namespace {

// The trailing blank belongs to the message, and the comparison is exact.
const QString kFree = "사용가능한 로그인 ID입니다. ";
const QString kDuplicate = "중복 ID : 이미 등록된 로그인 ID입니다. 다른 로그인 ID로 변경하시길 바랍니다.!";

class AdminEditorTest : public StaffTest {
 protected:
  void SetUp() override {
    StaffTest::SetUp();
    // This sign-in adds no row to Admin. The tests that count the table expect only the staff they
    // added themselves.
    LoginAs(0);
  }
  dlgUpdateAdmin& OpenNew() {
    auto& d = forms::Get<dlgUpdateAdmin>();
    // The mode is set before Load, so it is already known while the form is loading.
    d.pboolAdd = true;
    d.Load();
    return d;
  }
  dlgUpdateAdmin& OpenEdit(int key) {
    auto& d = forms::Get<dlgUpdateAdmin>();
    d.pboolAdd = false;
    // No Load call is needed here: fetching the record is enough to bring the editor up in its
    // edit state.
    d.Sp_GetAdmin(key);
    return d;
  }
  // Name, resident number and a checked login ID with its password.
  void Fill(dlgUpdateAdmin& d, const QString& id, const QString& password = "pw1234") {
    // The blanks around the name are deliberate. The stored name must come out trimmed, while the
    // field and the message keep what was typed.
    d.txtUpdate(1)->setText(" 홍길동 ");
    // Thirteen digits without a hyphen; the stored value must read 800101-1234567.
    d.txtUpdate(2)->setText("8001011234567");
    d.txtUpdate(3)->setText(id);
    // The check has to follow the ID, because the save accepts only the text that was last found
    // free.
    d.BtnLoginIDCheck_Click();
    d.txtUpdate(4)->setText(password);
    d.txtUpdate(5)->setText(password);
  }
  int Modules() { return Scalar("SELECT COUNT(*) FROM AdminModule").toInt(); }
};

}  // namespace

TEST_F(AdminEditorTest, ANewStaffMemberGetsAHashAndOneRightsRowPerModule) {
  // Guards the counts below: with an empty module table, zero rights rows would equal zero modules
  // and prove nothing.
  ASSERT_GT(Modules(), 40);
  // Only role 0 starts with every right; roles 1 and 2 get their rows too, but with all seven
  // flags at zero.
  const struct {
    int role;
    const char* id;
    const char* flags;
  } cases[] = {{0, "boss", "1111111"}, {1, "clerk", "0000000"}, {2, "record", "0000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ClearMessages();
    auto& d = OpenNew();
    Fill(d, c.id);
    EXPECT_EQ(LastMessage().text, kFree);
    EXPECT_EQ(LastMessage().title, "로그인 ID 중복확인");
    d.CbApprove->setCurrentIndex(c.role);
    d.BtnFunc_Click(0);
    // The two blanks before the name come from the message's own blank plus the leading one typed
    // by Fill.
    EXPECT_EQ(LastMessage().text, "정상적으로  홍길동 를 등록 하였습니다.");
    EXPECT_EQ(LastMessage().title, "직원 등록완료");
    EXPECT_FALSE(IsFormLoaded("dlgUpdateAdmin"));
    const auto row = Query("SELECT AdminCd, AdminNm, JuminNo, Passwd, Approve, UseType, AgentCd, Buseo, Remark, RegDt, "
                           "EditDt FROM Admin WHERE LoginID = ?",
                           {c.id});
    ASSERT_EQ(row.rows.size(), 1);
    const auto& r = row.rows[0];
    EXPECT_EQ(r[1].toString(), "홍길동");
    EXPECT_EQ(r[2].toString(), "800101-1234567");
    // Shows that the password is not stored as typed; the next line then shows that the stored
    // value still verifies against it.
    EXPECT_NE(r[3].toString(), "pw1234");
    EXPECT_TRUE(database::VerifyPassword(r[3].toString(), "pw1234"));
    // The index in the role box is also the stored role code.
    EXPECT_EQ(r[4].toString(), QString::number(c.role));
    EXPECT_EQ(r[5].toString(), "0");
    // The indexes follow the SELECT list: AgentCd, Buseo, Remark and EditDt.
    for (int k : {6, 7, 8, 10}) EXPECT_TRUE(r[k].isNull()) << k;  // head office, empty fields, never edited
    EXPECT_FALSE(r[9].toString().isEmpty());
    const int key = r[0].toInt();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM AdminView WHERE AdminCd = ?", {key}).toInt(), Modules());
    // Joins the seven flags into one text per row. The count must reach the number of modules, so
    // a single row with a different pattern fails the test.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM AdminView WHERE AdminCd = ? AND IsRead || IsReadSum || IsInsert || "
                     "IsUpdate || IsDelete || IsPrint || IsEtcService = ?",
                     {key, c.flags})
                  .toInt(),
              Modules());
  }
}

TEST_F(AdminEditorTest, TheLoginIdAndPasswordChecksStopTheSave) {
  AddStaff("김직원", "kim");
  auto& d = OpenNew();
  d.txtUpdate(1)->setText("홍길동");
  d.txtUpdate(2)->setText("8001011234567");
  d.txtUpdate(3)->setText("kim");
  d.BtnLoginIDCheck_Click();
  EXPECT_EQ(LastMessage().text, kDuplicate);
  // The duplicate check empties the field, which is why the save that follows complains about a
  // missing ID and not about an unchecked one.
  EXPECT_EQ(d.txtUpdate(3)->text(), "");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "로그인ID은(는) 필수항목입니다. 반드시 입력하여 주십시오.");

  // The mark now holds "hong" while the field is changed to "hong2"; the save compares the two and
  // refuses.
  d.txtUpdate(3)->setText("hong");
  d.BtnLoginIDCheck_Click();
  d.txtUpdate(3)->setText("hong2");  // changed after the check
  d.txtUpdate(4)->setText("a");
  d.txtUpdate(5)->setText("a");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "로그인 ID 중복확인을 하지 않았습니다. 확인하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "로그인 ID");

  // Typing the checked ID again is enough, with no second check, because the mark still says
  // "hong". The save therefore gets as far as the passwords, where "a" and "b" differ.
  d.txtUpdate(3)->setText("hong");
  d.txtUpdate(5)->setText("b");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "비밀번호가 틀립니다. 비밀번호 확인을 다시 하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "비밀번호");
  // The one row is the colleague added at the start, so none of the refused saves wrote anything.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Admin").toInt(), 1);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateAdmin"));
}

TEST_F(AdminEditorTest, AnIdTakenElsewhereAfterTheCheckReadsAsDuplicateAndWritesNoRights) {
  auto& d = OpenNew();
  Fill(d, "park");
  // Added only after Fill has run the check, so the editor believes the ID is free and the
  // collision appears during the save itself.
  AddStaff("박다른", "park");  // another workstation, between check and save
  // Counted after AddStaff, so that only rights rows from the failed save could change the number.
  const int rights = Scalar("SELECT COUNT(*) FROM AdminView").toInt();
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, kDuplicate);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Admin").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM AdminView").toInt(), rights);
  // The editor stays open with the input; the ID needs a new check.
  ASSERT_TRUE(IsFormLoaded("dlgUpdateAdmin"));
  EXPECT_EQ(d.txtUpdate(1)->text(), " 홍길동 ");
  // The failed save has withdrawn the mark. Pressing save again without a check must stop at the
  // ID, although the text in the field is unchanged.
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "로그인 ID 중복확인을 하지 않았습니다. 확인하여 주십시오.");
}

TEST_F(AdminEditorTest, AnEditKeepsTheStoredHashUnlessANewPasswordIsTyped) {
  const int key = AddStaff("김직원", "kim");
  // Kept as the exact stored text. Comparing against it shows that the hash was left alone, which
  // a mere password check would not.
  const QString stored = Scalar("SELECT Passwd FROM Admin WHERE AdminCd = ?", {key}).toString();
  auto& d = OpenEdit(key);
  EXPECT_EQ(d.Caption(), "직원 수정");
  EXPECT_FALSE(d.txtUpdate(3)->isEnabled());
  EXPECT_TRUE(d.BtnFunc(2)->isVisibleTo(&d));
  // The password field opens empty, and leaving both password fields empty means no change.
  EXPECT_EQ(d.txtUpdate(4)->text(), "");
  d.txtUpdate(9)->setText("과장");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 김직원를 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "직원 수정완료");
  auto row = Query("SELECT Passwd, Jikwi, EditDt FROM Admin WHERE AdminCd = ?", {key}).rows.value(0);
  EXPECT_EQ(row.value(0).toString(), stored);
  EXPECT_EQ(row.value(1).toString(), "과장");
  EXPECT_FALSE(row.value(2).toString().isEmpty());

  auto& e = OpenEdit(key);
  // Filling only the confirmation counts as an attempt to change the password, so the first field
  // becomes required. Once both match, the new hash is written.
  e.txtUpdate(5)->setText("new1");
  e.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "비밀번호은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  e.txtUpdate(4)->setText("new1");
  e.BtnFunc_Click(0);
  EXPECT_TRUE(database::VerifyPassword(Scalar("SELECT Passwd FROM Admin WHERE AdminCd = ?", {key}).toString(), "new1"));
}

TEST_F(AdminEditorTest, AUserOnHisOwnRecordKeepsBranchStateAndRole) {
  const int branch = AddAgent("부산지점");
  const int other = AddAgent("대구지점");
  const int me = AddStaff("김직원", "kim", "1", branch);
  SignIn(me, "1", branch, "김직원");
  auto& d = OpenEdit(me);
  EXPECT_FALSE(d.CbApprove->isEnabled());
  EXPECT_FALSE(d.CbAgent->isEnabled());
  EXPECT_FALSE(d.CbAdminUse->isEnabled());
  EXPECT_EQ(d.CbAgent->currentData().toInt(), branch);
  // Even a changed combo does not reach the row.
  d.CbApprove->setCurrentIndex(0);
  // A disabled combo box still accepts setCurrentIndex, so these lines get past the locked
  // controls and test whether the save itself keeps the stored role, state and branch.
  d.CbAdminUse->setCurrentIndex(1);
  d.CbAgent->setCurrentIndex(d.CbAgent->findData(other));
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "직원 수정완료");
  auto row = Query("SELECT Approve, UseType, AgentCd FROM Admin WHERE AdminCd = ?", {me}).rows.value(0);
  EXPECT_EQ(row.value(0).toString(), "1");
  EXPECT_EQ(row.value(1).toString(), "0");
  EXPECT_EQ(row.value(2).toInt(), branch);
  // Saving one's own record must not raise the session's role either, although the combo box was
  // set to administrator.
  EXPECT_EQ(gApprove, "1");

  // A new record opened by a user can only be a user.
  auto& n = OpenNew();
  // Index 1 is the user role; with the box disabled, the person at the editor cannot choose
  // another.
  EXPECT_EQ(n.CbApprove->currentIndex(), 1);
  EXPECT_FALSE(n.CbApprove->isEnabled());
}

TEST_F(AdminEditorTest, AnAdministratorMakingHimselfAUserLosesTheRightsCommandAtOnce) {
  const int me = AddStaff("관리자", "boss", "0", QVariant(QMetaType::fromType<int>()), "1");
  const int record = AddStaff("담당", "rec", "2");
  SignIn(me, "0");
  auto& r = OpenEdit(record);
  // The lock here comes from the edited person's role 2, since the one signed in is an
  // administrator. On his own record below, the same box is enabled.
  EXPECT_FALSE(r.CbApprove->isEnabled());  // a record-only staff member's role stays
  r.Unload();
  auto& d = OpenEdit(me);
  EXPECT_TRUE(d.CbApprove->isEnabled());
  d.CbApprove->setCurrentIndex(1);
  d.BtnFunc_Click(0);
  // The session's role follows the save without a new login. The reopened editor therefore refuses
  // the rights button (index 2) to the same person who could have used it before.
  EXPECT_EQ(gApprove, "1");
  auto& e = OpenEdit(me);
  e.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text,
            "관리자 권한만이 사용자 권한설정을 변경 하실수가 있습니다. 관리자에게 문의하시길 바랍니다.");
}

TEST_F(AdminEditorTest, AFailedSaveKeepsTheEditorOpen) {
  const int key = AddStaff("김직원", "kim");
  auto& d = OpenEdit(key);
  // Removes the record behind the open editor, so the update finds no row to change.
  Exec("DELETE FROM Admin WHERE AdminCd = ?", {key});  // gone meanwhile
  d.txtUpdate(8)->setText("영업부");
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "☞ : 직원 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  ASSERT_TRUE(IsFormLoaded("dlgUpdateAdmin"));
  // The typed department must survive the failure, so the user does not have to enter it again.
  EXPECT_EQ(d.txtUpdate(8)->text(), "영업부");
  EXPECT_EQ(gBusy, 0);
}

TEST_F(AdminEditorTest, TheAddressSearchIsToldWhoAsksAndFillsTheAddress) {
  QString asked;
  // Registered before Enter is pressed: the handler acts as the user while the search dialog is
  // modal, which would otherwise wait for input.
  OnModal("dlgAddressSerch", [&](Form& f) {
    asked = qobject_cast<dlgAddressSerch*>(&f)->lblAddrType->property("Tag").toString();
    // What the search's Apply hands back under the editor's key.
    EXPECT_TRUE(addresspicker::HandBack(asked, {"06236", "서울 강남구 테헤란로 1", "2층", "02"}));
  });
  auto& d = OpenNew();
  d.txtUpdate(9)->setFocus();
  // Emits the signal directly, as pressing Enter in the field would, without depending on keyboard
  // focus in the test.
  emit d.txtUpdate(9)->returnPressed();  // Enter in the position field
  EXPECT_EQ(asked, "ADMIN");
  EXPECT_EQ(d.txtUpdate(10)->text(), "06236");
  EXPECT_EQ(d.txtUpdate(11)->text(), "서울 강남구 테헤란로 1");
  // The detail field receives "2층", two characters, so position 2 puts the cursor at its end,
  // ready for more typing.
  EXPECT_EQ(d.txtUpdate(12)->cursorPosition(), 2);
}

namespace {
class NewUserLoginTest : public StaffTest {
 protected:
  void SetUp() override {
    StaffTest::SetUp();
    // Sends the user settings to the test's home folder, so a login in the test neither reads nor
    // changes those of the person running it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home() + "/user");
    // Replaces the program exit with nothing, so closing the main window cannot end the test run.
    MDIForm1::SetProgramExit([] {});
    SetPopupBrowser([](const QString&) {});
    // Registered only when absent, because the procedure may already exist when this fixture is
    // set up.
    if (!database::HasProcedure("sR_PopupNotice"))
      database::RegisterProcedure("sR_PopupNotice", {"@Kind", "@ServiceType"}, [](database::ProcContext& ctx) {
        ctx.result = ctx.Query("SELECT StarDt, ServiceType, FolderNm FROM VendorNotice WHERE IsUse = '1'");
      });
  }
  void TearDown() override {
    StaffTest::TearDown();
    // The browser hook is shared by the whole program, so the empty one from SetUp is replaced
    // here; otherwise later tests would get it too.
    SetPopupBrowser([](const QString& address) { ShowPopupBrowser(address); });
  }
};
}  // namespace

TEST_F(NewUserLoginTest, ANewUserLogsInWithHisOwnRightsAndIsRefusedAModuleHeLacks) {
  LoginAs(0);
  auto& d = forms::Get<dlgUpdateAdmin>();
  d.pboolAdd = true;
  d.Load();
  d.txtUpdate(1)->setText("신입");
  d.txtUpdate(2)->setText("9001011234567");
  d.txtUpdate(3)->setText("newbie");
  d.BtnLoginIDCheck_Click();
  d.txtUpdate(4)->setText("secret9");
  d.txtUpdate(5)->setText("secret9");
  // The user role starts with every flag at zero, so the single right granted below is the only
  // one he has.
  d.CbApprove->setCurrentIndex(1);
  d.BtnFunc_Click(0);
  const int key = Scalar("SELECT AdminCd FROM Admin WHERE LoginID = 'newbie'").toInt();
  // An unsuccessful save would leave no such row and give key 0, making everything after it
  // meaningless.
  ASSERT_GT(key, 0);
  Exec("UPDATE AdminView SET IsRead = '1' WHERE AdminCd = ? AND ModuleCd = 'C0006'", {key});

  // Ends the administrator's session first, so the role and rights checked below can only come
  // from the new user's login.
  ResetSession();
  ClearMessages();
  auto& frame = forms::Get<MDIForm1>();
  // Showing the main window brings up the login form, which is then looked up by name and must
  // exist.
  frame.ShowModeless();
  auto* login = qobject_cast<FrmLogin*>(forms::Find("FrmLogin"));
  ASSERT_NE(login, nullptr);
  login->txtLoginID->setText("newbie");
  login->txtLoginPasswd->setText("secret9");
  login->BtnLogin_Click();
  // A successful login is marked by -1, so a test for 1 would fail here.
  ASSERT_EQ(gLoggedIn, -1);
  EXPECT_EQ(gAdminCd, key);
  EXPECT_EQ(gApprove, "1");
  ClearMessages();
  EXPECT_TRUE(CheckRightRead("C0006"));
  EXPECT_FALSE(CheckRightRead("G0001"));
  // Exactly one message: the granted module passes silently, and only the refused one reports the
  // missing right.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_NE(LastMessage().text.indexOf("[조회권한]이 없습니다"), -1);
}
