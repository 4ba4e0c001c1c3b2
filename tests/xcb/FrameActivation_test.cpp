// The frame on a real window system (the xcb platform under Xvfb), where the
// window system activates windows itself; the offscreen platform never does.
#include "shell/MDIForm1.h"
#include "core/InstallSettings.h"
#include "platform/web/VendorWebView.h"
#include "platform/web/WebEngine.h"
#include "shell/frmBoard.h"
#include "platform/forms/FormRegistry.h"
#include "shell/PlaceholderForm.h"
#include "shell/ShellScreens.h"
#include "tests/support/MarrowbyTest.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QWidget>
#include <unistd.h>

namespace {

class FrameOnADisplayTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home() + "/user");
    MDIForm1::SetProgramExit([] {});
    frame_ = &forms::Get<MDIForm1>();
    frame_->ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    Settle();
  }
  // Lets the window system deliver what it has queued.
  static void Settle() {
    for (int i = 0; i < 2; ++i) {
      QGuiApplication::sync();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  void Command(const QString& tag) {
    frame_->ToolBar(17)->Tag = tag;
    frame_->ToolBar_Click(17);
  }
  QPointer<MDIForm1> frame_;
};

}  // namespace

TEST_F(FrameOnADisplayTest, TheFirstCommandAfterTheStartStillClosesWhatTheLoginLeftOpen) {
  // The window system's own activation of the shown frame is no second one.
  EXPECT_TRUE(frame_->isActiveWindow());
  EXPECT_EQ(frame_->ActivationCount(), 1);

  // A message box, or another program, taking the focus and giving it back is none either.
  QWidget other;
  other.setWindowTitle(QStringLiteral("other"));
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  Settle();
  EXPECT_EQ(frame_->ActivationCount(), 1);

  LoginAs(7, "0");
  forms::Find("FrmLogin")->Unload();
  Form* left = FrontScreen("frmOrder");
  ASSERT_NE(left, nullptr);
  Settle();
  ASSERT_EQ(frame_->ActivationCount(), 1);
  Command("TAB1_1");
  EXPECT_FALSE(IsFormLoaded("frmOrder")) << "the clean-up of the first command ran";
  EXPECT_TRUE(IsFormLoaded("frmRenter"));
  EXPECT_EQ(frame_->ActivationCount(), 2);
  Command("TAB1_0");
  EXPECT_TRUE(IsFormLoaded("frmRenter"));
  EXPECT_TRUE(IsFormLoaded("frmOrder"));

  // Coming back from another window of the program is an activation.
  auto* own = new PlaceholderForm(QStringLiteral("frmOwnWindow"), QStringLiteral("own"));
  own->ShowModeless();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(own));
  own->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(own));
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  Settle();
  EXPECT_EQ(frame_->ActivationCount(), 3);
}

// The title the window system shows: what xprop reads off the window.
QString ShownTitle(QWidget* window) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                        QStringLiteral("_NET_WM_NAME")});
  if (!xprop.waitForFinished(10000)) return QStringLiteral("(xprop did not answer)");
  const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
  const int quote = out.indexOf(u'"');
  return quote < 0 ? out : out.mid(quote + 1).chopped(1);
}

TEST_F(FrameOnADisplayTest, AMaximisedWindowNamesTheProgramOnceInTheTitleBar) {
  LoginAs(7, "0");
  Form* list = FrontScreen("frmOrder");
  ASSERT_NE(list, nullptr);
  list->MdiWindow()->showMaximized();
  frame_->MdiArea()->setActiveSubWindow(list->MdiWindow());
  frame_->GetMDIChild();
  Settle();
  EXPECT_EQ(ShownTitle(frame_), kProgramTitle + QStringLiteral(" - [예약관리]"));
  list->MdiWindow()->showNormal();
  frame_->GetMDIChild();
  Settle();
  EXPECT_EQ(ShownTitle(frame_), kProgramTitle);
}

// Run by root with the web engine's sandbox on, the engine would end the
// whole program at its first page: the request board says why instead.
TEST_F(FrameOnADisplayTest, AsRootWithTheSandboxOnTheRequestBoardSaysWhyAndTheProgramRuns) {
  const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  const auto restore = qScopeGuard([&] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept); });
  ASSERT_EQ(WebEngineRefusesRootHere(), ::geteuid() == 0);
  if (::geteuid() != 0) return;  // another user's engine runs in its sandbox
  SetInstallSetting("RequestBoardUrl", "http://127.0.0.1:9/bbs/zboard.php?id=MARROWBY");
  LoginAs(7, "0");
  forms::Find("FrmLogin")->Unload();
  Command("TAB6_5");
  auto* board = qobject_cast<frmBoard*>(forms::Find("frmBoard"));
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(board));
  Settle();
  EXPECT_EQ(board->Web->Text(), "관리자(root) 계정으로는 웹 화면을 열 수 없습니다.\r\n\r\n일반 사용자 계정으로 실행하여 주십시오.");
  EXPECT_FALSE(board->PNDataProcess->isVisible());
  EXPECT_TRUE(board->Unload());
  Command("TAB1_0");
  EXPECT_TRUE(IsFormLoaded("frmOrder")) << "the program goes on";
}
