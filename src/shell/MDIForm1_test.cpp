/*
 * Drives the main frame window through its click handlers and checks what the rest of the program
 * sees: loaded forms, the bar of open windows, message boxes, popup menus, status texts and rows
 * in the test database. Most tests put a command tag on a toolbar button, click it, and read those
 * places back. The frame refuses commands until a login exists, and the first command after a
 * start also closes leftover windows, so most tests begin with LoggedIn(). Answers, modal handlers
 * and menu choices are queued before the command that consumes them, because that command runs to
 * its end inside the click.
 */
#include "MDIForm1.h"

#include "FrmLogin.h"
#include "ModMain.h"
#include "ModRegistry.h"
#include "PlaceholderForm.h"
#include "ShellScreens.h"
#include "ToolbarImages.h"
#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "core/ModWebPage.h"
#include "settings/ModGetSetupData.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/BrowserCatcher.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Each test gets a newly shown frame with its login window up. Helpers read state through the
// frame and the form registry, so expectations compare plain lists of names or captions.
class FrameTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Puts file-based user settings under the test's home. It comes before the frame is created
    // because setPath does not affect QSettings objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home() + "/user");
    // Counts exits instead of ending the process, so a test can go on to check the state after a
    // confirmed shutdown.
    MDIForm1::SetProgramExit([this] { ++exits_; });
    SetPopupBrowser([](const QString&) {});
    frame_ = &forms::Get<MDIForm1>();
    frame_->ShowModeless();
  }

  void TearDown() override {
    // The frame may already be gone, since some tests close it. Otherwise its popup menus are
    // hidden before the base class tears down.
    if (frame_)
      for (QMenu* m : {frame_->nmuMain1, frame_->nmuRent11, frame_->nmuRent22, frame_->nmuSum1}) m->hide();
    MarrowbyTest::TearDown();
    // The handler from SetUp captures this fixture, so it is replaced before the fixture is
    // destroyed.
    MDIForm1::SetProgramExit([] {});
  }

  // Logged in, with the login window gone and the first command's clean-up done.
  void LoggedIn() {
    // Role "0" is the one the status text words as administrator. TAB9_3 opens nothing itself, so
    // it uses up the one-time closing of windows that the first command does; without it, the
    // first real command of a test would also close whatever the test had opened.
    LoginAs(7, "0");
    if (Form* login = forms::Find("FrmLogin")) login->Unload();
    Command("TAB9_3");
    ClearMessages();
  }

  // Runs a command by tag through button 17, which lies outside the 0 to 16 that Press() searches.
  // The row buttons keep their own tags, and commands that have no row button can be run too.
  void Command(const QString& tag) {
    frame_->ToolBar(17)->Tag = tag;
    frame_->ToolBar_Click(17);
  }

  // Presses the row button that carries the tag, after choosing its tab.
  bool Press(const QString& tag) {
    // Takes the single digit after "TAB" as the group and counts tabs from zero: "TAB4_11" gives
    // group 4, so tab index 3.
    const int group = tag.mid(3, 1).toInt();
    frame_->ToolBarTab_Click(group - 1);
    for (int i = 0; i <= 16; ++i) {
      // isHidden() asks whether the button itself was hidden, whatever the state of its parents. A
      // hidden button does not count even if it carries the tag.
      if (frame_->ToolBar(i)->isHidden() || frame_->ToolBar(i)->Tag != tag) continue;
      frame_->ToolBar_Click(i);
      return true;
    }
    // False means the tab does not offer the command, so a test that asserts on Press() checks the
    // row layout as well.
    return false;
  }

  // Names of the loaded forms except the frame, in registry order. Hidden forms and windows
  // outside the MDI area count too, which makes this list wider than Bar().
  QStringList Open() const {
    QStringList names;
    for (Form* f : forms::LoadedForms())
      if (f != frame_) names << f->Name();
    return names;
  }

  QStringList Bar() const {
    QStringList captions;
    // Stops at the first hidden entry, so the bar has to be packed from index 0; an entry after a
    // gap would not be reported.
    for (int i = 0; i <= 10 && !frame_->ShowFrm(i)->isHidden(); ++i) captions << frame_->ShowFrm(i)->text();
    return captions;
  }

  void CloseEverything() {
    forms::UnloadAll(frame_);
    // Deferred deletions wait for an event loop, and none is running here, so they are delivered
    // by hand. The bar is then rebuilt from what is really left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame_->GetMDIChild();
  }

  // Turns null by itself when the frame is destroyed, which TearDown() relies on.
  QPointer<MDIForm1> frame_;
  int exits_ = 0;
};

}  // namespace

// --- frame -------------------------------------------------------------------------

TEST_F(FrameTest, StartWritesAnInRowAndShowsTheLoginInTheBar) {
  // AdminCd 0 stands for nobody logged in: the row is written at program start, before any login.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LoginHistory WHERE AdminCd = 0 AND LType = 'IN'").toInt(), 1);
  EXPECT_TRUE(IsFormLoaded("FrmLogin"));
  EXPECT_EQ(Bar(), QStringList{"프로그램 로그인"});
  EXPECT_EQ(frame_->ShowFrmSelect->Tag, "FrmLogin");
  EXPECT_EQ(frame_->ActivationCount(), 1);
  EXPECT_EQ(frame_->windowTitle(), kProgramTitle);
  EXPECT_TRUE(frame_->ToolBar(0)->isVisible());
  EXPECT_TRUE(forms::Find("FrmLogin")->isVisible());
  // Asks for less than the minimum on purpose; the frame has to hold its own lower limits.
  frame_->resize(800, 600);
  EXPECT_GE(frame_->width(), 1024);
  EXPECT_GE(frame_->height(), 700);
  EXPECT_LE(frame_->minimumHeight(), 768 - 32);  // a title bar above it on a 768 screen
}

TEST_F(FrameTest, RecordCountText) {
  LoginAs(7, "0", 0, "홍길동");
  // The rows cover the thousands separator (1234567 becomes 1,234,567), the quantity part that
  // appears only when qty is not zero, and a role other than "0" or "1", which leaves the
  // permission text empty.
  struct Case {
    QString title;
    qint32 count, qty;
    QString role, text;
  } cases[] = {
      {"예약관리", 0, 0, "0",
       "[ 예약관리 ]  -  검색된 데이터는 0 건 입니다.            ※ 접속된 사용자명 : [홍길동]    권한상태 : [관리자 권한]"},
      {"상품관리", 1234567, 12, "1",
       "[ 상품관리 ]  -  검색된 데이터는 1,234,567 건 입니다.  /  상품수량 : 12개           ※ 접속된 사용자명 : [홍길동]"
       "    권한상태 : [사용자 권한]"},
      {"x", 5, 0, "2", "[ x ]  -  검색된 데이터는 5 건 입니다.            ※ 접속된 사용자명 : [홍길동]    권한상태 : "},
  };
  for (const Case& c : cases) {
    // The permission wording follows this global at the time of the call, so one login can serve
    // all three rows.
    gApprove = c.role;
    ShowRecordCount(c.title, c.count, c.qty);
    EXPECT_EQ(frame_->StatusBar(1)->text(), c.text);
  }
  // Rebuilding the bar also clears the record count. Other tests use this to tell whether a
  // command ran.
  frame_->GetMDIChild();
  EXPECT_EQ(frame_->StatusBar(1)->text(), "");
}

TEST_F(FrameTest, TheBarListsWindowsInLoadOrderAndMarksTheMaximisedOne) {
  LoggedIn();
  Form* orders = FrontScreen("frmOrder");
  // A loaded form that gets no entry in the bar: two windows are counted below, although three
  // forms are loaded.
  auto* pane = new PlaceholderForm("DocPane1", "공지사항");
  pane->ShowModeless();
  FrontScreen("frmRenter");
  frame_->GetMDIChild();
  EXPECT_EQ(Bar(), (QStringList{"예약관리", "대여관리"}));
  EXPECT_EQ(frame_->OpenWindowCount(), 2);
  EXPECT_EQ(frame_->ShowFrmSelect->text(), "대여관리");
  // Neighbouring entries overlap by one pixel: each starts at the previous x plus its width minus
  // 1.
  EXPECT_EQ(frame_->ShowFrm(1)->x(), frame_->ShowFrm(0)->x() + frame_->ShowFrm(0)->width() - 1);

  // The older window is maximised, so the mark has to follow the window state and not the load
  // order. The frame title then takes the window's caption in brackets.
  orders->MdiWindow()->showMaximized();
  frame_->MdiArea()->setActiveSubWindow(orders->MdiWindow());
  frame_->GetMDIChild();
  EXPECT_EQ(frame_->windowTitle(), kProgramTitle + " - [예약관리]");
  EXPECT_EQ(frame_->ShowFrmSelect->text(), "예약관리");
  EXPECT_EQ(frame_->ShowFrmSelect->Tag, "frmOrder");

  // Closes the window of the marked entry, here the orders screen, and leaves the other two forms
  // loaded.
  frame_->BtnFrmClose_Click();
  EXPECT_EQ(Open(), (QStringList{"DocPane1", "frmRenter"}));
  EXPECT_EQ(Bar(), QStringList{"대여관리"});
}

TEST_F(FrameTest, TheBarMarksTheActiveWindowAfterAMaximize) {
  LoggedIn();
  Form* renter = FrontScreen("frmRenter");
  Form* delay = FrontScreen("frmRenterDelay");
  frame_->GetMDIChild();
  renter->MdiWindow()->showMaximized();
  frame_->MdiArea()->setActiveSubWindow(renter->MdiWindow());
  // Lets the activation signals arrive. GetMDIChild() is not called here, so the mark has to have
  // moved through the events alone.
  QApplication::processEvents();
  // Maximizing it keeps its entry, and the mark on it.
  EXPECT_EQ(Bar(), (QStringList{renter->Caption(), delay->Caption()}));
  EXPECT_EQ(frame_->ShowFrmSelect->Tag, "frmRenter");
  // Another window activated by the user takes the mark with it.
  frame_->MdiArea()->setActiveSubWindow(delay->MdiWindow());
  QApplication::processEvents();
  EXPECT_EQ(frame_->ShowFrmSelect->Tag, "frmRenterDelay");
  // An explicit rebuild must agree with what the activation event marked, and must not drop the
  // window that lost the mark.
  frame_->GetMDIChild();
  EXPECT_EQ(frame_->ShowFrmSelect->Tag, "frmRenterDelay");
  EXPECT_TRUE(Bar().contains(renter->Caption()));
}

TEST_F(FrameTest, TwoBoardsAreToldApartByTheirTags) {
  LoggedIn();
  // Both commands open a form named frmRenterTypeSub, so the name cannot identify a window; the
  // Tag, which holds the command, does.
  Command("TAB1_3");
  Command("TAB1_5");
  Command("TAB1_3");  // brings the first board forward
  EXPECT_EQ(Bar(), (QStringList{"금일 출고예정", "금일 출고지연"}));
  QList<Form*> boards;
  for (Form* f : forms::LoadedForms())
    if (f->Name() == "frmRenterTypeSub") boards << f;
  ASSERT_EQ(boards.size(), 2);
  EXPECT_EQ(boards[0]->Tag, "TAB1_3");
  // The command sets the board's members: TAB1_3 gives Tab_Type 1 and TAB1_5 gives 3. The repeated
  // TAB1_3 added no third board.
  EXPECT_EQ(boards[0]->property("G_Type").toInt(), 0);
  EXPECT_EQ(boards[0]->property("Tab_Type").toInt(), 1);
  EXPECT_EQ(boards[1]->property("Tab_Type").toInt(), 3);

  // Entries are clicked by position, and each has to reach its own board although the names are
  // equal.
  frame_->ShowFrm_Click(0);
  EXPECT_EQ(frame_->MdiArea()->currentSubWindow(), boards[0]->MdiWindow());
  frame_->ShowFrm_Click(1);
  EXPECT_EQ(frame_->MdiArea()->currentSubWindow(), boards[1]->MdiWindow());
  // The second board was clicked last and carries the mark, so it is the one closed and the first
  // stays.
  frame_->BtnFrmClose_Click();
  EXPECT_EQ(Bar(), QStringList{"금일 출고예정"});
  EXPECT_EQ(Open(), QStringList{"frmRenterTypeSub"});
}

TEST_F(FrameTest, AClosedWindowsEntryGoesWithIt) {
  LoggedIn();
  Command("TAB1_0");
  // Returns a QPointer because closing a form may destroy it, and a plain pointer would then
  // dangle.
  auto shown = [](const char* name, const char* caption) {
    auto* f = new PlaceholderForm(QString::fromUtf8(name), QString::fromUtf8(caption));
    f->ShowModeless();
    return QPointer<Form>(f);
  };
  QPointer<Form> goods = shown("dlgGoodsEditor", "렌탈상품 등록");
  QPointer<Form> order = shown("dlgOrderEditor", "대여 등록");
  frame_->GetMDIChild();
  ASSERT_EQ(Bar(), (QStringList{"예약관리", "렌탈상품 등록", "대여 등록"}));

  // Hidden after its save, the editor is no longer open: it cannot be brought back.
  goods->Hide();
  // Checked before any GetMDIChild() call: hiding the window is enough to drop its entry. The
  // rebuild that follows must not bring it back.
  EXPECT_EQ(Bar(), (QStringList{"예약관리", "대여 등록"}));
  frame_->GetMDIChild();
  EXPECT_EQ(Bar(), (QStringList{"예약관리", "대여 등록"}));
  // Unloaded by its close box, its entry goes at once.
  order->close();
  EXPECT_EQ(Bar(), QStringList{"예약관리"});
  // Index 1 no longer has an entry. The click must not show the hidden editor again or reload the
  // closed one.
  frame_->ShowFrm_Click(1);
  EXPECT_TRUE(goods->isHidden());
  EXPECT_FALSE(IsFormLoaded("dlgOrderEditor"));
  // Hidden is not unloaded: the editor is still in the registry, so the test unloads it itself.
  goods->Unload();
}

TEST_F(FrameTest, ShutdownAsksThenWritesTheLogout) {
  LoggedIn();
  // LoginChk starts at '0' so that the '1' read at the end can only come from the logout.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType, LoginChk) VALUES (7, '김', 'kim', '0', '0', '0')");
  FrontScreen("frmOrder");
  FrontScreen("frmBoard");

  // Declining leaves both screens open and does not bring the login back, because somebody is
  // logged in.
  Answer(vb::vbNo);
  Press("TAB6_8");
  EXPECT_EQ(LastMessage().text, "프로그램 종료 : Norvo렌탈관리를 종료하시겠습니까?");
  EXPECT_EQ(LastMessage().title, "프로그램 종료");
  EXPECT_EQ(LastMessage().defaultAnswer, vb::vbNo);  // Esc then Enter keeps the program
  EXPECT_EQ(Open(), (QStringList{"frmOrder", "frmBoard"}));
  EXPECT_FALSE(IsFormLoaded("FrmLogin"));

  Answer(vb::vbYes);
  Press("TAB6_8");
  EXPECT_EQ(exits_, 1);
  // An accepted exit unloads every form, the frame included, so the checks after this read the
  // database and not the frame.
  EXPECT_TRUE(forms::LoadedForms().isEmpty());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LoginHistory WHERE AdminCd = 7 AND LType = 'OUT'").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT LoginChk FROM Admin WHERE AdminCd = 7").toString(), "1");
}

// The program's own end: 종료 leaves the event loop, which closes every
// connection and copies the log back, so the file copied alone holds the day.
TEST_F(FrameTest, AfterTheExitTheDatabaseFileAloneHoldsTheDay) {
  LoggedIn();
  CloseDatabasesAtQuit();
  // Replaces the counting handler with a real end of the event loop, so that whatever runs at quit
  // takes part in this test.
  MDIForm1::SetProgramExit([] { QCoreApplication::exit(0); });
  ASSERT_TRUE(DBOpenConnection());
  DBExecute("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType, LoginChk) "
            "VALUES (7, '김', 'kim', '0', '0', '0')");
  DBCloseAll();
  Answer(vb::vbYes);
  // The exit has to be pressed from inside the event loop: QCoreApplication::exit() has no effect
  // before exec() has started. A zero timer fires as soon as the loop runs.
  QTimer::singleShot(0, qApp, [this] { Press("TAB6_8"); });
  // A time limit: if the exit never comes, the loop ends after 20 seconds with code 1 and the
  // assertion fails instead of hanging.
  QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(1); });
  ASSERT_EQ(QCoreApplication::exec(), 0);
  if (TenantCatalog() != TenantPath()) return;  // the server keeps its own files

  // SQLite keeps recent writes in the -wal file until they are copied back. Rows left there would
  // be missing from a copy of the main file alone.
  const QFileInfo log(TenantPath() + "-wal");
  EXPECT_TRUE(!log.exists() || log.size() == 0) << log.size();
  QTemporaryDir elsewhere;
  const QString copy = elsewhere.filePath("tenant.db");
  ASSERT_TRUE(QFile::copy(TenantPath(), copy));
  // Opened under its own connection name, so it does not replace a connection the program uses.
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copied");
  db.setDatabaseName(copy);
  ASSERT_TRUE(db.open());
  {
    // The query lives in an inner scope so that it is destroyed before its connection is closed
    // and removed.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT (SELECT COUNT(*) FROM Admin WHERE LoginID = 'kim'), "
                       "(SELECT COUNT(*) FROM LoginHistory WHERE AdminCd = 7 AND LType = 'OUT')"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
  }
  db.close();
  // Drops the last handle to the connection; removeDatabase() expects none to be in use.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase("copied");
}

// The settings window reads the settings again after its save: the status
// bar shows the new 상호명 then, not at the next start.
TEST_F(FrameTest, TheStatusBarFollowsASavedCompanyName) {
  LoggedIn();
  Exec("INSERT INTO Setup (SetupNo, CompanyNm) VALUES (1, '한빛렌탈')");
  GetSetupData();
  EXPECT_EQ(frame_->StatusBar(0)->text(), "한빛렌탈");
  // Only the settings are read again after this; the frame is neither reopened nor rebuilt.
  Exec("UPDATE Setup SET CompanyNm = '새상호'");
  GetSetupData();
  EXPECT_EQ(frame_->StatusBar(0)->text(), "새상호");
}

TEST_F(FrameTest, DecliningTheCloseBoxWithNobodyLoggedInShowsTheLoginAgain) {
  // The login window is closed without a login, so the refused exit below would otherwise leave
  // the user with no way in.
  forms::Find("FrmLogin")->Unload();
  Answer(vb::vbNo);
  frame_->close();
  EXPECT_TRUE(IsFormLoaded("MDIForm1"));
  EXPECT_TRUE(IsFormLoaded("FrmLogin"));
  EXPECT_EQ(exits_, 0);

  // Nobody logged in: the logout row is written all the same.
  Answer(vb::vbYes);
  frame_->close();
  EXPECT_EQ(exits_, 1);
  // Accepting unloads the frame, while the refused close above kept it loaded.
  EXPECT_FALSE(IsFormLoaded("MDIForm1"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LoginHistory WHERE AdminCd = 0 AND LType = 'OUT'").toInt(), 1);
}

// --- tab toolbars ---------------------------------------------------------------------

TEST_F(FrameTest, TabsWaitForALoginThenLayOutTheirRows) {
  // The refused click must change nothing: the first tab stays selected and its row stays laid
  // out.
  frame_->ToolBarTab_Click(2);
  EXPECT_EQ(LastMessage().text, "프로그램 사용을 위해서 로그인을 하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "프로그램 로그인");
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(frame_->ToolbarSelect->text(), "렌탈관리");
  EXPECT_EQ(frame_->ToolBar(0)->Tag, "TAB1_0");

  LoginAs(7);
  // Collects the tags in button order and includes button 17, so a button shown by mistake would
  // also appear in the list.
  auto visible = [this] {
    QStringList tags;
    for (int i = 0; i <= 17; ++i)
      if (!frame_->ToolBar(i)->isHidden()) tags << frame_->ToolBar(i)->Tag;
    return tags;
  };
  // Builds the expected tags for a group: tags(3, {0, 1}) gives TAB3_0 and TAB3_1.
  auto tags = [](int g, QList<int> numbers) {
    QStringList out;
    for (int n : numbers) out << QString("TAB%1_%2").arg(g).arg(n);
    return out;
  };
  frame_->ToolBarTab_Click(2);
  EXPECT_EQ(frame_->ToolbarSelect->text(), "고객.업체");
  EXPECT_EQ(frame_->ToolbarSelect->x(), frame_->ToolBarTab(2)->x());
  EXPECT_EQ(visible(), tags(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  frame_->ToolBarTab_Click(0);
  EXPECT_EQ(visible(), tags(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(frame_->ToolBar(12)->Caption(), "상담관리");
  frame_->ToolBarTab_Click(4);
  // Group 5 has no commands 6 and 7, so the numbers jump from 5 to 8.
  EXPECT_EQ(visible(), tags(5, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}));
  frame_->ToolBarTab_Click(1);
  EXPECT_EQ(visible(), tags(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  frame_->ToolBarTab_Click(3);
  EXPECT_EQ(visible().size(), 16);
  frame_->ToolBarTab_Click(5);
  EXPECT_EQ(visible(), tags(6, {0, 1, 2, 3, 4, 5, 6, 8}));
  // A gap in the numbers leaves a hidden button and does not shift the others: command 8 sits on
  // button 8 while button 7 is hidden.
  EXPECT_EQ(frame_->ToolBar(8)->Caption(), " 종 료 ");
  int separators = 0;
  for (int i = 0; i <= 6; ++i) separators += frame_->LineBar(i)->isHidden() ? 0 : 1;
  EXPECT_EQ(separators, 4);
}

TEST_F(FrameTest, ButtonPicturesComeFromTheirFiles) {
  LoginAs(7);
  // Group 3, button 4 is the picture that button 4 shows once the third tab is chosen.
  const QString normal = ToolbarImagePath(Home(), "Normal", 3, 4);
  ASSERT_TRUE(QFile::exists(normal));
  ASSERT_TRUE(QFile::exists(ToolbarImagePath(Home(), "Hover", 6, 8)));
  EXPECT_FALSE(QFile::exists(ToolbarImagePath(Home(), "Normal", 5, 6)));  // no such button
  EXPECT_EQ(QImage(normal).size(), QSize(48, 48));

  PictureButton* b = frame_->ToolBar(4);
  const QImage group1 = b->Picture().toImage();
  ASSERT_FALSE(group1.isNull());
  // Deleted before the third tab is first chosen, so the load for that tab fails.
  QFile::remove(normal);
  frame_->ToolBarTab_Click(2);
  EXPECT_EQ(b->Picture().toImage(), group1);  // a missing file keeps the picture shown before
  frame_->ToolBarTab_Click(1);
  EXPECT_NE(b->Picture().toImage(), group1);

  EXPECT_FALSE(b->ShowsHoverPicture());
  // The events are sent directly, so the hover check does not depend on where the real pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(b, &enter);
  EXPECT_TRUE(b->ShowsHoverPicture());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(b, &leave);
  EXPECT_FALSE(b->ShowsHoverPicture());
}

// --- command table -------------------------------------------------------------------

TEST_F(FrameTest, CommandsWaitForALogin) {
  // A marker text: a command that ran would clear it, as the rebuild of the bar does.
  frame_->StatusBar(1)->setText("kept");
  Command("TAB1_0");
  EXPECT_EQ(LastMessage().text, "프로그램 사용을 위해서 로그인을 하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "프로그램 로그인");
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_FALSE(IsFormLoaded("frmOrder"));
  EXPECT_EQ(frame_->StatusBar(1)->text(), "kept");  // nothing else ran
}

TEST_F(FrameTest, TheFirstCommandAfterTheStartClosesWhatTheLoginOpened) {
  // LoggedIn() is not used here because it would already spend the first command's clean-up, which
  // is what this test watches.
  LoginAs(7, "0");
  forms::Find("FrmLogin")->Unload();
  FrontScreen("frmOrder");
  ASSERT_EQ(frame_->ActivationCount(), 1);
  Command("TAB1_1");
  EXPECT_EQ(Open(), QStringList{"frmRenter"});
  EXPECT_GE(frame_->ActivationCount(), 2);
  // The clean-up happens once: the second command leaves the first command's screen open.
  Command("TAB1_0");
  EXPECT_EQ(Open(), (QStringList{"frmRenter", "frmOrder"}));
}

TEST_F(FrameTest, NineWindowsAskFirst) {
  LoggedIn();
  const QString question =
      "OPEN된 창이 너무 많습니다. 마지막 화면을 종료하시겠습니까? [예]  또는 열려 있는 모든 화면을 종료 하시겠습니까? "
      "[아니오]";
  // The first eight open child windows and TAB5_9 a window of its own, yet all nine count. The
  // limit is checked before a command opens its screen, so the ninth still opens without a
  // question and the tenth asks.
  const QStringList nine = {"TAB1_0", "TAB1_1", "TAB1_2", "TAB1_9", "TAB1_10", "TAB1_11", "TAB1_12", "TAB2_0", "TAB5_9"};
  for (const QString& tag : nine) Command(tag);
  ASSERT_EQ(frame_->OpenWindowCount(), 9);
  EXPECT_TRUE(Messages().isEmpty());

  Answer(vb::vbYes);  // closes the marked window, the last one loaded
  Command("TAB2_1");
  EXPECT_EQ(LastMessage().text, question);
  EXPECT_EQ(LastMessage().title, "화면조정");
  EXPECT_FALSE(IsFormLoaded("frmBoardNotice"));
  EXPECT_TRUE(IsFormLoaded("frmGood_MstView"));
  // One window closed and one opened leaves nine again, so the next command asks once more.
  EXPECT_EQ(frame_->OpenWindowCount(), 9);

  Answer(vb::vbNo);  // closes every child window; the notice board of its own would stay
  Command("TAB2_2");
  EXPECT_EQ(Open(), QStringList{"frmGood_Sub"});
}

TEST_F(FrameTest, EveryCommandOpensItsScreen) {
  BrowserCatcher browser;
  // Fixed values for the installation's addresses, which the Web rows below are compared with.
  SetInstallSetting("HomePageUrl", "https://vendor.example/");
  SetInstallSetting("ManualUrl", "https://vendor.example/down/manual.pdf");
  SetInstallSetting("RemoteSupportUrl", "https://support.example/vendor");
  LoggedIn();

  // Chooses the check for a row. Child and Own both load a form but differ in IsMdiChild(); Modal
  // is seen by a handler, Popup by the menus shown, Web by the browser call, and Ask and Note by
  // the message title.
  enum Kind { Child, Own, Modal, Popup, Web, None, Ask, Note };
  struct Case {
    const char* tag;
    Kind kind;
    // Its meaning depends on kind: a form name, a menu title, an address or a message title.
    const char* name;
    const char* caption;
  } cases[] = {
      {"TAB1_0", Child, "frmOrder", "예약관리"},
      {"TAB1_1", Child, "frmRenter", "대여관리"},
      {"TAB1_2", Child, "frmRent_Send", "배송관리"},
      {"TAB1_3", Child, "frmRenterTypeSub", "금일 출고예정"},
      {"TAB1_4", Child, "frmRenterTypeSub", "금일 반납예정"},
      {"TAB1_5", Child, "frmRenterTypeSub", "금일 출고지연"},
      {"TAB1_6", Child, "frmRenterTypeSub", "금일 반납지연"},
      {"TAB1_7", Popup, "대여현황", ""},
      {"TAB1_8", Popup, "재고현황", ""},
      {"TAB1_9", Child, "frmRenterCharge", "청구관리"},
      {"TAB1_10", Child, "frmRenterPayment", "수납내역"},
      {"TAB1_11", Child, "frmRenterDelay", "미납내역"},
      {"TAB1_12", Child, "frmCounsel", "상담관리"},
      {"TAB1_20", Child, "frmCurOrderMonth", "월별 대여현황"},
      {"TAB1_21", Child, "frmCurOrder", "일별 대여현황"},
      {"TAB1_22", Child, "frmCurOrderTime", "시간별 대여현황"},
      {"TAB1_30", Child, "frmGoodCurStatus", "분류별현황"},
      {"TAB1_31", Child, "frmGoodCurStatus", "상품별현황"},
      {"TAB1_32", Child, "frmGoodCurStatus", "영업소현황"},
      {"TAB2_0", Child, "frmGood_Mst", "상품분류"},
      {"TAB2_1", Child, "frmGood_MstView", "분류현황"},
      {"TAB2_2", Child, "frmGood_Sub", "상품관리"},
      {"TAB2_3", Child, "frmGoodSale", "판매관리"},
      {"TAB2_4", Child, "frmGoodSaleSum", "판매현황"},
      {"TAB2_5", Child, "frmGoodBuy", "구매현황"},
      {"TAB2_6", Child, "frmGood_AS", "수리관리"},
      {"TAB2_7", Child, "frmGood_AS_Sum", "수리현황"},
      {"TAB2_8", Child, "frmGood_Supply", "소모품"},
      {"TAB2_9", Child, "frmGood_Check_Tk", "교환대상"},
      {"TAB2_10", Child, "frmGood_Check", "교환내역"},
      {"TAB2_11", Child, "frmGoodStock", "재고관리"},
      {"TAB2_12", Child, "frmGoodStockSum", "재고현황"},
      {"TAB2_13", Child, "frmGood_Harbu", "할부관리"},
      {"TAB2_14", Child, "frmGood_HarbuSum", "할부금"},
      {"TAB2_15", Child, "frmDiscount", "할인율"},
      {"TAB2_16", Modal, "dlgUpdateOneway", "편도요금"},
      {"TAB3_0", Child, "frmCustomer", "고객관리"},
      {"TAB3_1", Child, "frmCustomerType", "월정액제"},
      {"TAB3_2", Child, "frmCustomerType", "쿠폰고객"},
      {"TAB3_3", Child, "frmRenterPoint", "포인트"},
      {"TAB3_4", Child, "frmCompany", "거래처"},
      {"TAB3_5", Child, "frmCompanyTrade", "거래현황"},
      {"TAB3_6", Child, "frmCompanyTradeSum", "월별집계"},
      {"TAB3_7", Child, "frmAgent", "영업소"},
      {"TAB3_8", Child, "frmRenterSusu", "수수료"},
      {"TAB3_9", Child, "frmBlacklist", "불량고객"},
      {"TAB4_0", Child, "frmRentDaybyDaySum", "시간별 매출현황"},
      {"TAB4_1", Child, "frmRentDaybyDaySum", "요일별 매출현황"},
      {"TAB4_2", Child, "frmRentDaybyDaySum", "일일 매출현황"},
      {"TAB4_3", Child, "frmRentDaybyDaySum", "주간 매출현황"},
      {"TAB4_4", Child, "frmRentMonthSum", "월별 매출현황"},
      {"TAB4_5", Child, "frmRentDaybyDaySum", "년별 매출현황"},
      {"TAB4_6", Popup, "매출현황", ""},
      {"TAB4_7", Popup, "매출현황", ""},
      {"TAB4_8", Popup, "매출현황", ""},
      {"TAB4_9", Popup, "매출현황", ""},
      {"TAB4_10", Popup, "매출현황", ""},
      {"TAB4_11", Popup, "매출현황", ""},
      {"TAB4_12", Popup, "매출현황", ""},
      {"TAB4_13", Popup, "매출현황", ""},
      {"TAB4_14", Popup, "매출현황", ""},
      {"TAB4_15", Popup, "매출현황", ""},
      {"TAB5_0", Child, "frmCashPayment", "현금출납"},
      {"TAB5_1", Child, "frmCashPaymentReport", "출납집계"},
      {"TAB5_2", Child, "frmTaxReport", "계산서"},
      {"TAB5_3", Child, "frmRentPrint", "명세서"},
      {"TAB5_4", Child, "frmRentPrintTwo", "견적서"},
      {"TAB5_5", Note, "프로그램 UPDATE", ""},  // the hand-off runs; no sender program in the test folder
      {"TAB5_8", Modal, "E_Mail_GroupSelect", "이메일"},
      {"TAB5_9", Own, "frmBoardNotice", "공지사항"},
      {"TAB5_10", Own, "frmBoardFree", "일반게시"},
      {"TAB5_11", Child, "frmMonthCar", "렌탈일정"},
      {"TAB5_12", Child, "frmMonthDays", "업무일정"},
      {"TAB5_13", Modal, "dlgHoliday", "공휴일"},
      {"TAB6_0", Child, "frmbasicCode", "기초코드"},
      {"TAB6_1", Child, "frmAdmin", "직원관리"},
      {"TAB6_2", Modal, "dlgSetup", "환경설정"},
      {"TAB6_3", Modal, "frmNotice", "공지사항"},
      {"TAB6_4", Web, "https://support.example/vendor", ""},
      {"TAB6_5", Own, "frmBoard", "요청사항"},
      {"TAB6_6", Web, "https://vendor.example/", ""},
      {"TAB6_8", Ask, "프로그램 종료", ""},
      {"TAB9_0", Own, "frmBoard", "요청사항"},
      {"TAB9_1", Web, "https://support.example/vendor", ""},
      {"TAB9_2", Web, "https://vendor.example/down/manual.pdf", ""},
      {"TAB9_3", None, "", ""},
      {"TAB9_4", Note, "메인화면 초기화", ""},
      {"TAB99", Child, "frmMaininformation", "메인화면"},
  };
  for (const Case& c : cases) {
    const QString tag = QString::fromLatin1(c.tag);
    SCOPED_TRACE(c.tag);
    // Every row starts from an empty frame. Without this the open windows would reach the limit of
    // nine, and old messages, menus or pages would be taken for this row's.
    CloseEverything();
    ClearMessages();
    testhooks::ClearMenus();
    browser.opened.clear();
    QString modalSeen, modalCaption;
    // Registered before the command because a modal window holds the call until it closes. The
    // handler notes what it saw and unloads the form so that the command can return.
    if (c.kind == Modal)
      OnModal(c.name, [&](Form& f) {
        modalSeen = f.Name();
        modalCaption = f.Caption();
        f.Unload();
      });
    if (c.kind == Ask) Answer(vb::vbNo);
    // These commands are reached through popup items and have no row button, so Press() would not
    // find them.
    static const QStringList popupItems = {"TAB1_20", "TAB1_21", "TAB1_22", "TAB1_30", "TAB1_31", "TAB1_32"};
    const bool onRow = !tag.startsWith("TAB9") && tag != "TAB99" && !popupItems.contains(tag);
    if (onRow) ASSERT_TRUE(Press(tag));
    else Command(tag);

    // Popups are held until a choice; none is queued here, so each is cancelled.
    const QStringList shown = testhooks::ShownMenus();
    testhooks::ClearMenus();
    Form* f = forms::Find(c.name);
    if (c.kind == Child || c.kind == Own) {
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->IsLoaded());
      EXPECT_EQ(f->IsMdiChild(), c.kind == Child);
      // A subsystem's own screen names itself; a placeholder carries the table's caption.
      if (!forms::HasFactory(c.name)) {
        EXPECT_EQ(f->Caption(), c.caption);
        EXPECT_TRUE(Messages().isEmpty());
      }
    }
    switch (c.kind) {
      case Modal:
        EXPECT_EQ(modalSeen, c.name);
        if (!forms::HasFactory(c.name)) EXPECT_EQ(modalCaption, c.caption);
        break;
      case Popup:
        EXPECT_EQ(shown, QStringList{c.name});
        break;
      case Web:
        EXPECT_EQ(browser.opened, QStringList{c.name});
        break;
      case None:
        EXPECT_EQ(Open(), QStringList{});
        EXPECT_TRUE(Messages().isEmpty());
        break;
      case Ask:
      case Note:
        EXPECT_EQ(LastMessage().title, c.name);
        break;
      default:
        break;
    }
    // TAB99 does two things: it opens the main screen and also shows the main popup.
    if (tag == "TAB99") EXPECT_EQ(shown, QStringList{frame_->nmuMain1->title()});
    EXPECT_EQ(frame_->StatusBar(1)->text(), "");
  }
  EXPECT_EQ(exits_, 0);
}

TEST_F(FrameTest, TypedScreensOpenAnewWithTheirMembers) {
  LoggedIn();
  // Both commands use one form name. The second replaces the first window instead of adding one,
  // and nType shows that the values of TAB3_2 are in force.
  Command("TAB3_1");
  Command("TAB3_2");
  EXPECT_EQ(Open(), QStringList{"frmCustomerType"});
  EXPECT_EQ(forms::Find("frmCustomerType")->property("nType").toInt(), 1);

  Command("TAB4_2");
  // Kept just to compare addresses; the form may be gone after the next command, so it is not
  // dereferenced.
  Form* first = forms::Find("frmRentDaybyDaySum");
  Command("TAB4_0");
  Form* second = forms::Find("frmRentDaybyDaySum");
  EXPECT_NE(first, second);
  EXPECT_EQ(second->property("pType").toInt(), 2);
  EXPECT_EQ(second->Caption(), "시간별 매출현황");
  EXPECT_EQ(Open(), (QStringList{"frmCustomerType", "frmRentDaybyDaySum"}));

  // No menu choice is queued, so the popup is cancelled, and the item is then triggered directly.
  Command("TAB1_8");
  frame_->nmuRent22->actions().at(1)->trigger();  // 상품별 현황
  EXPECT_EQ(forms::Find("frmGoodCurStatus")->property("gType").toInt(), 2);
}

// A popup holds the command until an item is chosen or the menu cancelled;
// the chosen item's command goes through the dispatcher with its questions.
TEST_F(FrameTest, APopupHoldsTheCommandUntilAnItemIsChosen) {
  LoggedIn();
  testhooks::ClearMenus();
  // Queued before the command, since the popup takes its choice while it is being shown.
  testhooks::QueueMenuChoice(1);  // 상품별 현황
  Command("TAB1_8");
  EXPECT_EQ(testhooks::ShownMenus(), QStringList{frame_->nmuRent22->title()});
  ASSERT_TRUE(IsFormLoaded("frmGoodCurStatus"));
  EXPECT_EQ(forms::Find("frmGoodCurStatus")->property("gType").toInt(), 2);
  EXPECT_EQ(Bar().size(), 1) << "the bar was rebuilt after the chosen item had run";

  CloseEverything();
  Command("TAB1_7");  // cancelled: nothing opens
  EXPECT_EQ(Open(), QStringList{});

  const QStringList nine = {"TAB1_0", "TAB1_1", "TAB1_2", "TAB1_9", "TAB1_10", "TAB1_11", "TAB1_12", "TAB2_0", "TAB5_9"};
  for (const QString& tag : nine) Command(tag);
  ASSERT_EQ(frame_->OpenWindowCount(), 9);
  ClearMessages();
  // The popup's command asks and closes every window; their entries go with
  // them, so the chosen item's command does not ask again.
  Answer(vb::vbNo);
  testhooks::QueueMenuChoice(0);  // 월별 (도표 형식)
  Command("TAB1_7");
  // Two commands ran, the popup's and the chosen item's, but one question in total was asked.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "화면조정");
  EXPECT_TRUE(IsFormLoaded("frmCurOrderMonth"));  // a window of its own (the notice board) stays besides
}

TEST_F(FrameTest, SalesPopupsOpenTheGroupedTables) {
  LoggedIn();
  // One menu serves all the groupings: the button pressed sets the selector, and the item chosen
  // sets the period. Here selector 6 leads to gType 4, and item 1 to pDtType 1.
  Press("TAB4_11");  // 고객별
  EXPECT_EQ(frame_->GroupingSelector(), 6);
  frame_->nmuSum1->actions().at(1)->trigger();  // 주간현황
  Form* table = forms::Find("frmRentDayCodeSum");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->property("gType").toInt(), 4);
  EXPECT_EQ(table->property("pDtType").toInt(), 1);
  EXPECT_EQ(Bar(), QStringList{"고객별 주간"});  // the window words its own title

  Press("TAB4_9");  // 영업소별
  // The monthly item opens a different form, frmRentSum, where the daily and weekly items open
  // frmRentDayCodeSum.
  frame_->nmuSum1->actions().at(2)->trigger();  // 월별현황
  EXPECT_EQ(forms::Find("frmRentSum")->property("gType").toInt(), 0);

  Press("TAB4_6");  // 상품별, then a grouping that was closed first
  frame_->nmuSum1->actions().at(0)->trigger();
  Form* again = forms::Find("frmRentDayCodeSum");
  EXPECT_EQ(again->property("gType").toInt(), 1);
  EXPECT_EQ(again->property("pDtType").toInt(), 0);

  // While busy the items do nothing, not even the bar.
  Press("TAB4_7");
  CloseEverything();
  frame_->StatusBar(1)->setText("busy");
  gBusy = -1;
  frame_->nmuSum1->actions().at(0)->trigger();
  frame_->nmuRent11->actions().at(0)->trigger();
  EXPECT_EQ(Open(), QStringList{});
  EXPECT_EQ(frame_->StatusBar(1)->text(), "busy");
  // The flag is global, so it is put back before the next test.
  gBusy = 0;
}

TEST_F(FrameTest, MainPopupItemsRunTheirCommands) {
  LoggedIn();
  Command("TAB99");
  EXPECT_TRUE(IsFormLoaded("frmMaininformation"));
  // Seeds a saved layout in the settings folder chosen by SetUp(). sync() writes it out before the
  // reset reads it.
  QSettings layout("Vintrel", "Marrowby");
  layout.setValue("DockingPaneLayouts/MainInfor/Pane-1/Id", 1);
  layout.setValue("DockingPaneLayouts/MainInfor/Summary/Count", 6);
  layout.sync();

  frame_->nmuMain1->actions().at(1)->trigger();  // 화면 초기화
  EXPECT_FALSE(IsFormLoaded("frmMaininformation"));
  EXPECT_EQ(LastMessage().text, "메인화면 배치 초기화가 완료되었습니다.!!!");
  EXPECT_EQ(LastMessage().icon, vb::vbInformation);
  QSettings after("Vintrel", "Marrowby");
  EXPECT_FALSE(after.contains("DockingPaneLayouts/MainInfor/Pane-1/Id"));
  // No group remains at all: the emptied parent keys were removed together with the values.
  EXPECT_TRUE(after.childGroups().isEmpty());

  // One child window and one window of its own. Closing all windows from the menu takes the child
  // and leaves the other.
  Command("TAB1_0");
  Command("TAB6_5");
  frame_->nmuMain1->actions().at(0)->trigger();  // 모든 창 닫기
  EXPECT_EQ(Open(), QStringList{"frmBoard"});

  Answer(vb::vbNo);
  frame_->nmuMain1->actions().at(3)->trigger();  // 프로그램 종료
  EXPECT_EQ(LastMessage().title, "프로그램 종료");
}

// Needs no frame, so it runs without the fixture and sets its own settings folder. The reset
// covers panes 1 to 20 and the summary; the surviving pane 21 keeps its parent keys from being
// empty, so they are not removed either.
TEST(MainLayoutReset, RemovesOnlyKeysWithoutSubkeys) {
  QTemporaryDir user;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user.path());
  {
    // The inner scope ends this object, and so writes its values out, before the reset opens the
    // settings.
    QSettings s("Vintrel", "Marrowby");
    s.clear();
    for (int n = 1; n <= 21; ++n) s.setValue(QString("DockingPaneLayouts/MainInfor/Pane-%1/Id").arg(n), n);
    s.setValue("DockingPaneLayouts/MainInfor/Summary/Count", 21);
    s.setValue("Other/Key", "stays");
  }
  ResetMainLayout();
  QSettings s("Vintrel", "Marrowby");
  EXPECT_FALSE(s.contains("DockingPaneLayouts/MainInfor/Pane-20/Id"));
  EXPECT_FALSE(s.contains("DockingPaneLayouts/MainInfor/Summary/Count"));
  EXPECT_TRUE(s.contains("DockingPaneLayouts/MainInfor/Pane-21/Id"));  // the 21st and the keys above stay
  EXPECT_EQ(s.value("Other/Key").toString(), "stays");
  s.clear();
}

TEST_F(FrameTest, RegisteredScreensOpenInsteadOfPlaceholders) {
  // Factories stay registered for the life of the process, so a repeated run must not register the
  // name twice.
  if (!forms::HasFactory("frmShellTestScreen"))
    forms::RegisterFactory("frmShellTestScreen", [] { return static_cast<Form*>(new Form("frmShellTestScreen")); });
  Form* a = ScreenInstance("frmShellTestScreen");
  EXPECT_EQ(qobject_cast<PlaceholderForm*>(a), nullptr);
  a->setProperty("G_Type", QVariant::fromValue<qint16>(1));
  BringForward(a, ScreenKind::MdiChild);
  // Creates a second form with the same name while the first is still loaded; both keep the plain
  // name.
  Form* b = NewScreenInstance("frmShellTestScreen");
  EXPECT_NE(a, b);
  EXPECT_EQ(b->Name(), "frmShellTestScreen");
  EXPECT_EQ(a->Name(), "frmShellTestScreen");
  BringForward(b, ScreenKind::MdiChild);
  // With two forms of one name, the lookup returns the one created and brought forward last.
  EXPECT_EQ(ScreenInstance("frmShellTestScreen"), b);

  // A name without a factory still gives a form: a placeholder that carries the caption passed in.
  Form* p = ScreenInstance("frmNoSuchScreen", "임시");
  EXPECT_NE(qobject_cast<PlaceholderForm*>(p), nullptr);
  EXPECT_EQ(p->Caption(), "임시");
}
