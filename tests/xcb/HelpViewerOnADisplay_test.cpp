// Fennick's window on a real display of 1366×768, as the program opens it
// over a help site: it fits, and each control shows what it holds.
#include "LayoutCheck.h"
#include "core/InstallSettings.h"
#include "help_viewer/FennickMain.h"
#include "help_viewer/frmMainTree.h"
#include "platform/forms/FormRegistry.h"
#include "platform/web/VendorWebView.h"
#include "platform/web/testing/HttpFolderServer.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// The help viewer runs without Marrowby's window.
class HelpViewerOnADisplayTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    MarrowbyTest::SetUp();
  }
  void TearDown() override {
    if (auto* f = forms::Existing<frmMainTree>()) f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MarrowbyTest::TearDown();
  }

  // Opens the window as Fennick does, over a site with its first page, and
  // waits until the page is shown.
  frmMainTree* OpenOverTheSite() {
    EXPECT_TRUE(site_.Running()) << site_.Error().toStdString();
    EXPECT_TRUE(site_.Put("A000.htm", "<html><head><meta charset=\"utf-8\"></head><body>프로그램 소개</body></html>"));
    SetInstallSetting("HelpAddress", site_.Url("/"));
    if (!FennickMain({"Qtovr5608"})) return nullptr;
    auto& f = forms::Get<frmMainTree>();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.WebBHelp->Busy(); }, 60000));
    for (int i = 0; i < 2; ++i) {
      QGuiApplication::sync();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(f.WebBHelp->Text().isEmpty());
    return &f;
  }

  web::HttpFolderServer site_;
};

TEST_F(HelpViewerOnADisplayTest, TheHelpWindowFitsTheDisplayAndShowsWhatItHolds) {
  if (qEnvironmentVariableIsSet("MARROWBY_SCREENS")) GTEST_SKIP() << "writing pictures only";
  frmMainTree* f = OpenOverTheSite();
  ASSERT_NE(f, nullptr);
  for (const auto& finding : layoutcheck::CheckWindow(f)) ADD_FAILURE() << finding.Text().toStdString();
}

// Beside the pictures of Marrowby's screens (make screens).
TEST_F(HelpViewerOnADisplayTest, WritesAPictureOfEachScreen) {
  const QString folder = qEnvironmentVariable("MARROWBY_SCREENS");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARROWBY_SCREENS to a folder (make screens)";
  QDir().mkpath(folder);
  ASSERT_NE(OpenOverTheSite(), nullptr);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/frmMainTree.png")));
}

}  // namespace
