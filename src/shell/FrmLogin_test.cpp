/*
 * Drives the login window through its own controls and checks what a login leaves behind:
 * messages, session globals, history rows, the stored password, the screen that opens and the bars
 * of the frame. SetUp shows the frame, whose first activation opens the login window; a test then
 * types into it with Press and reads the outcome. Relogin unloads all but the frame and resets the
 * session, so that one test can log in several times. A login sets the user's LoginChk to '0', so
 * a test that logs the same user in again first puts it back to '1'.
 */
#include "FrmLogin.h"

#include "MDIForm1.h"
#include "PopupBrowser.h"
#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "core/ModWebPage.h"
#include "database/Passwords.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace {

// Hashing is slow by design: one hash of each password per run.
QString Hash(const QString& password) {
  // Kept for the whole run and keyed by the clear password, so users added with the same password
  // get the very same stored string.
  static QHash<QString, QString> made;
  if (!made.contains(password)) made.insert(password, database::HashPassword(password));
  return made.value(password);
}

class LoginTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Where the native format is a file, user settings opened after this lie under the test's home
    // folder and not with those of whoever runs the tests.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home() + "/user");
    // An exit that does nothing, since the default one would end the application the tests run in
    // once the frame unloads after a confirmed exit.
    MDIForm1::SetProgramExit([] {});
    // Collects the addresses instead of opening a browser window; the list is not emptied between
    // the logins of one test.
    SetPopupBrowser([this](const QString& address) { popups_ << address; });
    // SetUp runs for each test, so the procedure is registered only when there is none yet.
    if (!database::HasProcedure("sR_PopupNotice"))
      database::RegisterProcedure("sR_PopupNotice", {"@Kind", "@ServiceType"}, [](database::ProcContext& ctx) {
        // Neither parameter is used: each notice marked as in use comes back, whatever its service
        // type.
        ctx.result = ctx.Query("SELECT StarDt, ServiceType, FolderNm FROM VendorNotice WHERE IsUse = '1'");
      });
    frame_ = &forms::Get<MDIForm1>();
    frame_->ShowModeless();
    // Showing the frame must already have opened the login window, through Form_FirstActivate.
    ASSERT_NE(Login(), nullptr);
  }

  // The recorder set in SetUp captures this fixture, so it has to be replaced before the fixture
  // is destroyed. It stays in place while the base class tears down.
  void TearDown() override {
    MarrowbyTest::TearDown();
    SetPopupBrowser([](const QString& address) { ShowPopupBrowser(address); });
  }

  // Looked up anew at each call, because a successful login unloads the window and Relogin makes
  // another. Null while no login window is loaded.
  FrmLogin* Login() { return qobject_cast<FrmLogin*>(forms::Find("FrmLogin")); }

  // The defaults describe a user who can log in at once: Approve '1', still employed, no branch (a
  // typed null) and no session marked open (LoginChk '1').
  void AddUser(int adminCd, const QString& loginId, const QString& passwd, const QString& approve = "1",
               const QString& useType = "0", const QVariant& agentCd = QVariant(QMetaType::fromType<int>()),
               const QString& loginChk = "1") {
    // LoginCnt starts at 4, so one successful login must bring it to 5.
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Passwd, Approve, UseType, AgentCd, LoginChk, LoginCnt) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 4)",
         {adminCd, "직원" + QString::number(adminCd), loginId, passwd, approve, useType, agentCd, loginChk});
  }

  // Calls the click handler directly. A failed assertion here leaves only this helper; the calling
  // test runs on.
  void Press(const QString& id, const QString& password) {
    FrmLogin* login = Login();
    ASSERT_NE(login, nullptr);
    login->txtLoginID->setText(id);
    login->txtLoginPasswd->setText(password);
    login->BtnLogin_Click();
  }

  int HistoryRows(int adminCd, const QString& kind) {
    return Scalar("SELECT COUNT(*) FROM LoginHistory WHERE AdminCd = ? AND LType = ?", {adminCd, kind}).toInt();
  }

  // Back to a fresh login window, as after a logout.
  void Relogin() {
    // The frame stays loaded, so its tool bars and status bar carry over from one login to the
    // next.
    forms::UnloadAll(frame_);
    // Carries out deletions the unloading has posted; without a running event loop they would
    // wait, and old windows could still exist beside the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without the reset, the globals of the last login could satisfy the checks made after the
    // next one.
    ResetSession();
    ClearMessages();
    forms::Get<FrmLogin>().ShowMdiChild();
  }

  MDIForm1* frame_ = nullptr;
  QStringList popups_;
};

}  // namespace

// Blank input is refused with the boxes left as typed, so the ID " " is still there afterwards; a
// refusal after the lookup empties the ID box.
TEST_F(LoginTest, EachRefusalHasItsMessage) {
  AddUser(7, "kim", Hash("pw1"));
  // Both reasons for a refusal apply to this user, Approve '2' and UseType '1'; the message about
  // former staff has to win.
  AddUser(8, "old", Hash("pw1"), "2", "1");
  AddUser(9, "rec", Hash("pw1"), "2");
  AddUser(10, "odd", Hash("pw1"), "3");
  // Unknown ID, wrong password and an Approve value outside the known ones share one text, so the
  // message does not tell which it was.
  const QString notFound = "인증되지 않은 사용자 이거나 틀린 아이디 또는 비밀번호 입니다.!";
  struct Case {
    QString id, password, text;
    int icon;
    bool cleared;
  } cases[] = {
      {" ", "pw1", "로그인아이디를 입력하여 주십시오.!", vb::vbExclamation, false},
      {"kim", "   ", "비밀번호를 입력하여 주십시오.!", vb::vbExclamation, false},
      {"nobody", "pw1", notFound, vb::vbExclamation, true},
      {"kim", "pw2", notFound, vb::vbExclamation, true},
      {"odd", "pw1", notFound, vb::vbExclamation, true},
      {"old", "pw1", "퇴사자는 프로그램을 사용하실수가 없습니다. 관리자에게 문의하시길 바랍니다.", vb::vbCritical, true},
      {"rec", "pw1",
       "담당자 권한 : 담당자 권한으로 등록된 직원은 프로그램을 사용하실수가 없습니다. 관리자에게 문의하시길 바랍니다.",
       vb::vbCritical, true},
  };
  for (const Case& c : cases) {
    ClearMessages();
    Press(c.id, c.password);
    ASSERT_EQ(Messages().size(), 1) << c.id.toStdString();
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_EQ(LastMessage().title, kProgramTitle);
    EXPECT_EQ(LastMessage().icon, c.icon);
    EXPECT_EQ(gLoggedIn, 0);
    ASSERT_NE(Login(), nullptr);
    EXPECT_EQ(Login()->txtLoginID->text().isEmpty(), c.cleared) << c.id.toStdString();
  }
  // The frame's own start row is written with nobody logged in, under AdminCd 0, and is left out
  // of the count.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LoginHistory WHERE AdminCd <> 0").toInt(), 0);
}

TEST_F(LoginTest, ALoginRecordsItselfAndReplacesAPasswordKeptInClear) {
  AddUser(7, "lee", "plain1", "1", "0", 3);
  AddUser(8, "kim", Hash("pw1"));
  Exec("INSERT INTO Setup (SetupNo, CompanyNm, StpType0) VALUES (1, '노르보렌탈', '1')");

  Press("lee", "wrong");  // an earlier attempt must leave nothing behind
  ClearMessages();
  Login()->ChkLoginID->setChecked(true);
  // The spaces around the ID and the password must be cut off before the comparison.
  Press(" lee ", " plain1 ");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(gLoggedIn, -1);
  EXPECT_EQ(gAdminCd, 7);
  EXPECT_EQ(gAdminNm, "직원7");
  EXPECT_EQ(gApprove, "1");
  EXPECT_EQ(gAgentCd, 3);
  // The global keeps the count as read before this login, while the row is raised to 5.
  EXPECT_EQ(gLoginCnt, 4);
  EXPECT_FALSE(IsFormLoaded("FrmLogin"));
  EXPECT_TRUE(IsFormLoaded("frmOrder"));
  EXPECT_EQ(frame_->StatusBar(0)->text(), "노르보렌탈");

  const QString stored = Scalar("SELECT Passwd FROM Admin WHERE AdminCd = 7").toString();
  EXPECT_TRUE(database::IsPasswordHash(stored));
  // The hash is made from the trimmed password, hence the check without the spaces typed above.
  EXPECT_TRUE(database::VerifyPassword(stored, "plain1"));
  EXPECT_EQ(HistoryRows(7, "IN"), 1);
  // LoginChk '0' marks the session as open. One step from 4 to 5 also shows that the refused
  // attempt was not counted.
  EXPECT_EQ(Scalar("SELECT LoginChk || '/' || LoginCnt FROM Admin WHERE AdminCd = 7").toString(), "0/5");
  EXPECT_EQ(ReadIni("Login", "LOGINID", RurEzezIni()), "lee");
  EXPECT_EQ(ReadIni("Login", "SID", RurEzezIni()), "1");

  // A user without a branch after one with a branch; the stored ID stays with the box unticked.
  Relogin();
  EXPECT_EQ(Login()->txtLoginID->text(), "lee");  // filled at the first activation
  EXPECT_TRUE(Login()->ChkLoginID->isChecked());
  Login()->ChkLoginID->setChecked(false);
  Press("kim", "pw1");
  EXPECT_EQ(gAdminCd, 8);
  // A null AgentCd has to arrive as 0, not as the 3 of the user before.
  EXPECT_EQ(gAgentCd, 0);
  EXPECT_EQ(ReadIni("Login", "LOGINID", RurEzezIni()), "lee");
  EXPECT_EQ(ReadIni("Login", "SID", RurEzezIni()), "0");
}

TEST_F(LoginTest, TheFirstActivationFillsTheSavedIdAndMakesTheTempFolder) {
  FrmLogin* login = Login();
  EXPECT_TRUE(login->lblVersion->text().startsWith("Version : "));
  EXPECT_TRUE(QDir(Home() + "/Temp").exists());
  Relogin();
  // Written while a login window is already filled, so only the window made by the next Relogin
  // can show it.
  WriteIni("Login", "LOGINID", " kim ", RurEzezIni());
  Relogin();
  EXPECT_EQ(Login()->txtLoginID->text(), "kim");
  // Only LOGINID was written and no SID, and the box still comes up ticked.
  EXPECT_TRUE(Login()->ChkLoginID->isChecked());
}

TEST_F(LoginTest, ASessionStillMarkedOpenIsAskedAbout) {
  AddUser(7, "kim", Hash("pw1"), "1", "0", QVariant(QMetaType::fromType<int>()), "0");
  const QString question =
      "동일아이디 접속 : kim는 현재 접속 되어 있는 상태이거나 비정상적인 종료가 발생했습니다. \r\n\r\n"
      "기존 접속을 해제 시키고 다시 로그인을 하시겠습니까?";

  // With the answer No the attempt ends like a refusal: the ID box is emptied and no history row
  // is written.
  Answer(vb::vbNo);
  Press("kim", "pw1");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, question);
  EXPECT_EQ(LastMessage().title, "동일아이디 접속");
  EXPECT_EQ(LastMessage().buttons, vb::vbYesNo);
  EXPECT_EQ(gLoggedIn, 0);
  EXPECT_EQ(Login()->txtLoginID->text(), "");
  EXPECT_EQ(HistoryRows(7, "OUT") + HistoryRows(7, "IN"), 0);

  // Freeing the old session logs in at once: no second press of 로그인.
  ClearMessages();
  Answer(vb::vbYes);
  Press("kim", "pw1");
  EXPECT_EQ(MessageTexts(), QStringList{question});
  // The freed session gets its own OUT row, beside the IN row of the new login.
  EXPECT_EQ(HistoryRows(7, "OUT"), 1);
  EXPECT_EQ(gLoggedIn, -1);
  EXPECT_EQ(HistoryRows(7, "IN"), 1);
  // From 4 to 5: the attempt answered with No did not count.
  EXPECT_EQ(Scalar("SELECT LoginCnt FROM Admin WHERE AdminCd = 7").toInt(), 5);
}

TEST_F(LoginTest, TheMasterLoginIsASettingKeptAsAHash) {
  AddUser(7, "kim", Hash("pw1"));
  // Start screen '3' would open frmGood_Sub for an ordinary user, which makes the check on the
  // master's screen below meaningful.
  Exec("INSERT INTO Setup (SetupNo, CompanyNm, StpType0) VALUES (1, '노르보렌탈', '3')");

  Press("master", "secret");  // not configured: an ordinary, unknown ID
  EXPECT_EQ(LastMessage().text, "인증되지 않은 사용자 이거나 틀린 아이디 또는 비밀번호 입니다.!");

  SetInstallSetting("MasterLoginId", "master");
  SetInstallSetting("MasterLoginPassword", "secret");  // written in clear by hand
  ClearMessages();
  Press("master", "other");
  EXPECT_EQ(LastMessage().text, "인증되지 않은 사용자 이거나 틀린 아이디 또는 비밀번호 입니다.!");
  // A failed attempt must leave the clear value as it is; the hash replaces it only after a
  // success.
  EXPECT_EQ(InstallSetting("MasterLoginPassword"), "secret");

  ClearMessages();
  Press("master", "secret");
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(gLoggedIn, -1);
  EXPECT_EQ(gAdminCd, 0);
  EXPECT_EQ(gAdminNm, "Master");
  EXPECT_EQ(gApprove, "0");
  EXPECT_TRUE(IsFormLoaded("frmMaininformation"));  // whatever the start-screen setting
  EXPECT_FALSE(IsFormLoaded("frmGood_Sub"));
  EXPECT_EQ(frame_->StatusBar(0)->text(), "노르보렌탈");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LoginHistory").toInt(), 1);  // the start's row only
  const QString kept = InstallSetting("MasterLoginPassword");
  EXPECT_TRUE(database::IsPasswordHash(kept));
  EXPECT_TRUE(database::VerifyPassword(kept, "secret"));

  // This second login is checked against the hash stored by the first.
  Relogin();
  Press("master", "secret");
  EXPECT_EQ(gAdminNm, "Master");
}

// Three of the six entries count. Left out are the personal entry ('1') of user 3, the one already
// confirmed (KnewType '1') and tomorrow's. General entries ('0') show whoever owns them, even
// nobody, and the list runs by date and then time, so 09:00 comes before the 10:00 inserted first.
TEST_F(LoginTest, UnconfirmedScheduleEntriesAreListed) {
  AddUser(7, "kim", Hash("pw1"));
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
  Exec("INSERT INTO DaysMonth (MonthDt, MonthTime, MonthType, SubJect, KnewType, AdminCd) VALUES "
       "('2024-01-05', '10:00', '1', '거래처 방문', '0', 7), "
       "('2024-01-05', '09:00', '0', '재고 점검', '0', 3), "
       "(?, '08:30', '0', '오늘 회의', '0', NULL), "
       "('2024-01-04', '10:00', '1', '남의 일정', '0', 3), "
       "('2024-01-03', '10:00', '0', '확인된 일정', '1', 3), "
       "(?, '10:00', '0', '내일 일정', '0', 3)",
       {today, tomorrow});
  Press("kim", "pw1");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "업무일정 알림!!!");
  EXPECT_EQ(LastMessage().icon, vb::vbInformation);
  EXPECT_EQ(LastMessage().text,
            "총 3개의 확인되지 않은 일정이 있습니다.!!\r\n\r\n"
            "1. (전체일정) → 일시 : [2024-01-05]  시간 : [09:00]  제목 : [재고 점검]\r\n"
            "2. (개인일정) → 일시 : [2024-01-05]  시간 : [10:00]  제목 : [거래처 방문]\r\n"
            "3. (전체일정) → 일시 : [" + today + "]  시간 : [08:30]  제목 : [오늘 회의]\r\n"
            "\r\n※ 상단 [업무일정관리]에서 해당 일정을 확인하시길 바랍니다.!");
  // The reminder only informs; the login is complete all the same.
  EXPECT_EQ(gLoggedIn, -1);
}

// The setting is compared as text: "1" opens frmOrder, but "01" opens nothing, and neither does an
// empty or unknown value.
TEST_F(LoginTest, TheStartScreenFollowsTheSetting) {
  AddUser(7, "kim", Hash("pw1"));
  struct Case {
    QVariant stpType0;
    QString screen;
  } cases[] = {{"0", "frmMaininformation"}, {"1", "frmOrder"}, {"2", "frmRenter"}, {"3", "frmGood_Sub"},
               {"4", "frmMonthDays"},       {"5", ""},         {"", ""},           {"01", ""}};
  for (const Case& c : cases) {
    Exec("DELETE FROM Setup");
    Exec("INSERT INTO Setup (SetupNo, StpType0) VALUES (1, ?)", {c.stpType0});
    // The login of the round before left LoginChk at '0', which would bring up the question about
    // an open session.
    Exec("UPDATE Admin SET LoginChk = '1'");
    Relogin();
    Press("kim", "pw1");
    ASSERT_EQ(gLoggedIn, -1);
    QStringList open;
    for (Form* f : forms::LoadedForms())
      if (f != frame_ && !f->Name().startsWith("DocPane")) open << f->Name();
    EXPECT_EQ(open, c.screen.isEmpty() ? QStringList() : QStringList{c.screen}) << c.stpType0.toString().toStdString();
  }
  // No settings row at all: the fixed value opens the main screen.
  Exec("DELETE FROM Setup");
  Exec("UPDATE Admin SET LoginChk = '1'");
  Relogin();
  Press("kim", "pw1");
  EXPECT_TRUE(IsFormLoaded("frmMaininformation"));
}

// With CorlinRegNo set, a user with Approve '0' keeps the full frame, while one with Approve '1'
// keeps only the first tab and part of its bars.
TEST_F(LoginTest, TheClientFirmsUsersGetPartOfTheRentalGroup) {
  SetInstallSetting("CorlinRegNo", "123-45-67890");
  AddUser(7, "user", Hash("pw1"), "1");
  AddUser(8, "admin", Hash("pw1"), "0");
  // Taken before any login, because bar 7 has to move to this place once bar 2 is hidden.
  const int left2 = frame_->ToolBar(2)->x();

  Press("admin", "pw1");
  ASSERT_EQ(gLoggedIn, -1);
  for (int i = 0; i <= 5; ++i) EXPECT_FALSE(frame_->ToolBarTab(i)->isHidden());
  for (int i = 0; i <= 12; ++i) EXPECT_FALSE(frame_->ToolBar(i)->isHidden());

  Relogin();
  Press("user", "pw1");
  ASSERT_EQ(gLoggedIn, -1);
  EXPECT_FALSE(frame_->ToolBarTab(0)->isHidden());
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(frame_->ToolBarTab(i)->isHidden());
  for (int i : {2, 8, 9, 10, 11, 12}) EXPECT_TRUE(frame_->ToolBar(i)->isHidden()) << i;
  for (int i : {0, 1, 3, 4, 5, 6, 7}) EXPECT_FALSE(frame_->ToolBar(i)->isHidden()) << i;
  EXPECT_EQ(frame_->ToolBar(7)->x(), left2);
  for (int i : {2, 3, 4}) EXPECT_TRUE(frame_->LineBar(i)->isHidden());
  EXPECT_FALSE(frame_->LineBar(1)->isHidden());
}

TEST_F(LoginTest, AnOrdinaryLoginShowsTheVendorNoticeTheMasterLoginDoesNot) {
  AddUser(7, "kim", Hash("pw1"));
  SetInstallSetting("NoticeBaseUrl", "https://vendor.example/notice/");
  SetInstallSetting("MasterLoginId", "master");
  SetInstallSetting("MasterLoginPassword", Hash("secret"));
  Exec("INSERT INTO VendorNotice (ServiceType, Subject, StarDt, FolderNm) VALUES ('13', '안내', '2024-03-01', 'n1.html')",
       {}, "central");

  // The master goes first: popups_ still holds the addresses of earlier logins, so the check for
  // an empty list would fail after an ordinary one.
  Press("master", "secret");
  EXPECT_TRUE(popups_.isEmpty());
  Relogin();
  Press("kim", "pw1");
  EXPECT_EQ(popups_, QStringList{"https://vendor.example/notice/n1.html"});
  // The frame's buttons ignore clicks while gBusy is set, so it must be back at 0 after the
  // notice.
  EXPECT_EQ(gBusy, 0);
  // The start date of the notice shown is recorded.
  EXPECT_EQ(Scalar("SELECT NoticeDt FROM PopUpNotice").toString(), "2024-03-01");
}
