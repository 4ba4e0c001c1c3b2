// The request-board window against a board served on the loopback address.
#include "LoopbackHttp_test.h"
#include "platform/web/VendorWebView.h"
#include "core/InstallSettings.h"
#include "frmBoard.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <QFrame>
#include <QTest>

namespace {

class RequestBoardTest : public MarrowbyTest {
 protected:
  // The base set-up runs before the login.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  LoopbackHttpServer server_;
};

// Holds the server's answer back to keep the window in its loading state, then releases it and
// checks the finished state.
TEST_F(RequestBoardTest, LoadsTheBoardOnceAndRefusesToCloseWhileLoading) {
  SetInstallSetting("RequestBoardUrl", server_.Base() + "/bbs/zboard.php?id=MARROWBY");
  server_.Hold();
  auto& f = forms::Get<frmBoard>();
  f.ShowModeless();
  EXPECT_EQ(f.Caption(), "Norvo 요청사항");
  EXPECT_TRUE(f.PNDataProcess->isVisible());
  // Waits for the request to arrive, so that the Unload below meets a load that is really under
  // way.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server_.Paths().isEmpty(); }, 60000));
  EXPECT_FALSE(f.Unload());

  server_.Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Web->Busy(); }, 60000));
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_EQ(server_.Paths(), QStringList{"/bbs/zboard.php?id=MARROWBY"});

  // Later activations load nothing.
  f.PNDataProcess->show();
  {
    Form other("frmOther");
    other.Load();
    other.Activate();
  }
  // The other form has been active in between, so this is a second activation; the request count
  // must stay at one.
  f.Activate();
  EXPECT_EQ(server_.Paths().size(), 1);
  f.PNDataProcess->hide();

  f.resize(640, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.Web->geometry(), f.contentsRect());
  // The tolerance of 1 covers integer rounding: at width 640 the panel spans 170 to 469, whose
  // centre is 319, against 640 / 2 = 320.
  EXPECT_NEAR(f.PNDataProcess->geometry().center().x(), f.contentsRect().width() / 2, 1);
  EXPECT_NEAR(f.PNDataProcess->geometry().center().y(), f.contentsRect().height() / 2, 1);
  EXPECT_TRUE(f.Unload());
}

// Local files and scripts have no place in this window, so Navigate must turn them down and the
// panel must go away.
TEST_F(RequestBoardTest, WithoutAWebAddressNothingIsOpened) {
  for (const char* address : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
    SetInstallSetting("RequestBoardUrl", address);
    auto& f = forms::Get<frmBoard>();
    f.ShowModeless();
    EXPECT_FALSE(f.Web->Busy()) << address;
    EXPECT_FALSE(f.PNDataProcess->isVisible()) << address;
    // Said in the user's words: no setting's internal name.
    EXPECT_EQ(f.Web->Text(), "요청사항 게시판의 주소가 설정되지 않았거나 올바르지 않습니다.") << address;
    EXPECT_TRUE(f.Unload());
    // Carries out pending deferred deletions before the next round asks for the form again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
