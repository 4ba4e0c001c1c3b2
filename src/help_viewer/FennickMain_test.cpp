// Fennick's start: the launch word opens the window, anything else is refused
// with no window; and the built program, started as a process, opens it.
#include "FennickMain.h"
#include "core/InstallSettings.h"
#include "frmMainTree.h"
#include "platform/forms/FormRegistry.h"
#include "platform/web/WebEngine.h"
#include "platform/web/testing/HttpFolderServer.h"
#include "tests/support/HostileInput.h"
#include "tests/support/MarrowbyTest.h"

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

// The shown message is compared with this character for character, so the CR LF breaks are part of
// what is expected.
const QString kFennickRefusal =
    QStringLiteral("이 프로그램은 단독으로 사용 하실수가 없습니다.!\r\n\r\n프로그램에서 실행하시길 바랍니다.!");

class FennickStartTest : public MarrowbyTest {
 protected:
  // A deferred deletion waits for an event loop, and none runs between tests. Sending the pending
  // ones by hand lets an unloaded window really go before the base fixture is torn down.
  void TearDown() override {
    if (auto* f = forms::Existing<frmMainTree>()) f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MarrowbyTest::TearDown();
  }
};

TEST_F(FennickStartTest, OnlyTheLaunchWordOpensTheWindow) {
  struct Case {
    QStringList args;
    bool opens;
  };
  // The arguments are joined before they are compared, so the word and "extra" as two arguments
  // fail just as the single text with a blank does. Outer blanks are trimmed away, while a
  // different case of the first letter is enough for a refusal.
  const Case cases[] = {
      {{}, false},
      {{"   "}, false},
      {{"qtovr5608"}, false},
      {{"Qtovr5608", "extra"}, false},
      {{"Qtovr5608 extra"}, false},
      {{"  Qtovr5608  "}, true},
      {{"Qtovr5608"}, true},
  };
  for (const Case& c : cases) {
    const std::string what = "\"" + c.args.join(u' ').toStdString() + "\"";
    // Cleared for each case, so that a count of 1 below means this case's own refusal and not one
    // left from an earlier row.
    ClearMessages();
    EXPECT_EQ(FennickMain(c.args), c.opens) << what;
    auto* f = forms::Existing<frmMainTree>();
    if (!c.opens) {
      ASSERT_EQ(Messages().size(), 1) << what;
      EXPECT_EQ(Messages()[0].title, "NorvoRentCar 도움말") << what;
      EXPECT_EQ(Messages()[0].text, kFennickRefusal) << what;
      EXPECT_EQ(Messages()[0].icon, vb::vbCritical) << what;
      EXPECT_EQ(f, nullptr) << what;
      continue;
    }
    EXPECT_TRUE(Messages().isEmpty()) << what;
    ASSERT_NE(f, nullptr) << what;
    EXPECT_TRUE(f->isVisible()) << what;
    EXPECT_EQ(f->Caption(), "Fennick");
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized) << what;
    // The window goes before the next row runs; otherwise a later row would find this one and
    // could not tell whether its own start opened anything.
    EXPECT_TRUE(f->Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The command line is Fennick's one text from outside: any hostile text, alone
// or around the launch word, is refused like any other word.
TEST_F(FennickStartTest, AHostileArgumentIsRefusedWithoutAWindow) {
  for (const auto& h : testsupport::HostileTexts()) {
    // Three shapes of each text: alone, glued to the launch word, and as a second argument, which
    // the joining sets one blank behind the word.
    for (const QStringList& args : {QStringList{h.text}, QStringList{QStringLiteral("Qtovr5608") + h.text},
                                    QStringList{QStringLiteral("Qtovr5608"), h.text}}) {
      SCOPED_TRACE(h.name);
      ClearMessages();
      EXPECT_FALSE(FennickMain(args));
      EXPECT_EQ(MessageTexts(), QStringList{kFennickRefusal});
      EXPECT_EQ(forms::Existing<frmMainTree>(), nullptr);
    }
  }
}

TEST_F(FennickStartTest, TheLaunchWordIsTheInstallationsOwn) {
  // The setting replaces the word rather than adding a second one: the word that opens the window
  // in the other tests is refused here.
  SetInstallSetting("HelpLaunchWord", "Wbrtx7731");
  EXPECT_FALSE(FennickMain({"Qtovr5608"}));
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_TRUE(FennickMain({"Wbrtx7731"}));
  EXPECT_NE(forms::Existing<frmMainTree>(), nullptr);
}

// Root with the web engine's sandbox on: the engine would end the program at
// its first page, so Fennick says why and opens no window.
TEST_F(FennickStartTest, RootWithoutTheSandboxFlagIsToldWhyInsteadOfAVanishingWindow) {
  // The table fixes what counts as the flag for user 0: the variable set to 1 does, while 0 or an
  // empty value does not. "--no-sandbox" counts among the Chromium flags or the program's own
  // arguments, but as a whole word, so "--no-sandboxes" is still refused. User 1000 needs no flag.
  const struct {
    unsigned user;
    QStringList environment, arguments;
    bool refused;
  } cases[] = {
      {0, {"PATH=/usr/bin"}, {"Fennick", "Qtovr5608"}, true},
      {0, {"QTWEBENGINE_DISABLE_SANDBOX=0"}, {}, true},
      {0, {"QTWEBENGINE_DISABLE_SANDBOX="}, {}, true},
      {0, {"QTWEBENGINE_DISABLE_SANDBOX=1"}, {}, false},
      {0, {"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"}, {}, false},
      {0, {"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxes"}, {}, true},
      {0, {}, {"Fennick", "--no-sandbox"}, false},
      {1000, {}, {"Fennick"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WebEngineRefusesRoot(c.user, c.environment, c.arguments), c.refused)
        << c.user << " " << c.environment.join(u' ').toStdString() << " " << c.arguments.join(u' ').toStdString();

  // This process, without the flag that the tests set.
  const QByteArray flag = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  // The variable belongs to the whole process, so it is missing for this one call and put back at
  // once for the tests that follow.
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  const bool opened = FennickMain({"Qtovr5608"});
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", flag);
  // The tests may run under either kind of account, so the expected outcome follows the effective
  // user: root gets the message and no window, another user gets the window and no message.
  const bool root = ::geteuid() == 0;
  EXPECT_EQ(opened, !root);
  EXPECT_EQ(MessageTexts(), root ? QStringList{QStringLiteral("관리자(root) 계정으로는 도움말을 열 수 없습니다.\r\n\r\n일반 "
                                                              "사용자 계정으로 실행하여 주십시오.")}
                                 : QStringList());
  EXPECT_EQ(forms::Existing<frmMainTree>() != nullptr, !root);
}

TEST_F(FennickStartTest, TheBuiltProgramOpensTheFirstPageOfTheHelpSite) {
  web::HttpFolderServer site;
  ASSERT_TRUE(site.Running()) << site.Error().toStdString();
  ASSERT_TRUE(site.Put("A000.htm", "<html><head><meta charset=\"utf-8\"></head><body>프로그램 소개</body></html>"));
  SetInstallSetting("HelpAddress", site.Url("/"));

  QProcess fennick;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child must work in this test's home to find the help address stored above. The offscreen
  // platform spares it a display, and the sandbox flag lets it start under root too.
  env.insert("MARROWBY_HOME", Home());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  fennick.setProcessEnvironment(env);
  fennick.start(QStringLiteral(FENNICK_PROGRAM), {"Qtovr5608"});
  ASSERT_TRUE(fennick.waitForStarted(10000));
  // Only its window asks for the page.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !site.Requests().isEmpty() || fennick.state() != QProcess::Running; }, 60000));
  // The wait above also ends when the process stops, so an early exit fails here at once instead
  // of after 60 seconds. The state is checked next, because a program could ask for the page and
  // then die.
  EXPECT_EQ(site.Requests(), QStringList{"/A000.htm"});
  EXPECT_EQ(fennick.state(), QProcess::Running);
  // A polite end first and a forced one after ten seconds; the second wait covers the forced end,
  // so that the error output read next is complete.
  fennick.terminate();
  if (!fennick.waitForFinished(10000)) fennick.kill();
  fennick.waitForFinished(10000);
  const QByteArray errors = fennick.readAllStandardError();
  std::fwrite(errors.constData(), 1, size_t(errors.size()), stderr);
#ifdef MARROWBY_WEBENGINE
  // The program prepares the late-loaded engine: its page is not the plain view's.
  EXPECT_FALSE(errors.contains("no web engine")) << errors.toStdString();
#endif
}

}  // namespace
