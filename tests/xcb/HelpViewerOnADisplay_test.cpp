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

#include <QGuiApplication>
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
};

TEST_F(HelpViewerOnADisplayTest, TheHelpWindowFitsTheDisplayAndShowsWhatItHolds) {
  web::HttpFolderServer site;
  ASSERT_TRUE(site.Running()) << site.Error().toStdString();
  ASSERT_TRUE(site.Put("A000.htm", "<html><body>프로그램 소개</body></html>"));
  SetInstallSetting("HelpAddress", site.Url("/"));

  ASSERT_TRUE(FennickMain({"Qtovr5608"}));
  auto& f = forms::Get<frmMainTree>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f.WebBHelp->Busy(); }, 60000));
  for (int i = 0; i < 8; ++i) QTest::qWait(15);
  EXPECT_TRUE(f.WebBHelp->Text().isEmpty());
  for (const auto& finding : layoutcheck::CheckWindow(&f)) ADD_FAILURE() << finding.Text().toStdString();
}

}  // namespace
