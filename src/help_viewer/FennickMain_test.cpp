// Fennick's start: the launch word opens the window, anything else is refused
// with no window; and the built program, started as a process, opens it.
#include "FennickMain.h"
#include "core/InstallSettings.h"
#include "frmMainTree.h"
#include "platform/forms/FormRegistry.h"
#include "platform/web/testing/HttpFolderServer.h"
#include "tests/support/HostileInput.h"
#include "tests/support/MarrowbyTest.h"

#include <QProcess>
#include <QTest>
#include <cstdio>

namespace {

const QString kFennickRefusal =
    QStringLiteral("이 프로그램은 단독으로 사용 하실수가 없습니다.!\r\n\r\n프로그램에서 실행하시길 바랍니다.!");

class FennickStartTest : public MarrowbyTest {
 protected:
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
    EXPECT_TRUE(f->Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The command line is Fennick's one text from outside: any hostile text, alone
// or around the launch word, is refused like any other word.
TEST_F(FennickStartTest, AHostileArgumentIsRefusedWithoutAWindow) {
  for (const auto& h : testsupport::HostileTexts()) {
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
  SetInstallSetting("HelpLaunchWord", "Wbrtx7731");
  EXPECT_FALSE(FennickMain({"Qtovr5608"}));
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_TRUE(FennickMain({"Wbrtx7731"}));
  EXPECT_NE(forms::Existing<frmMainTree>(), nullptr);
}

TEST_F(FennickStartTest, TheBuiltProgramOpensTheFirstPageOfTheHelpSite) {
  web::HttpFolderServer site;
  ASSERT_TRUE(site.Running()) << site.Error().toStdString();
  ASSERT_TRUE(site.Put("A000.htm", "<html><head><meta charset=\"utf-8\"></head><body>프로그램 소개</body></html>"));
  SetInstallSetting("HelpAddress", site.Url("/"));

  QProcess fennick;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MARROWBY_HOME", Home());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  fennick.setProcessEnvironment(env);
  fennick.start(QStringLiteral(FENNICK_PROGRAM), {"Qtovr5608"});
  ASSERT_TRUE(fennick.waitForStarted(10000));
  // Only its window asks for the page.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !site.Requests().isEmpty() || fennick.state() != QProcess::Running; }, 60000));
  EXPECT_EQ(site.Requests(), QStringList{"/A000.htm"});
  EXPECT_EQ(fennick.state(), QProcess::Running);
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
