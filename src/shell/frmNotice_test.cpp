// The vendor's notice window against pages served on the loopback address.
#include "LoopbackHttp_test.h"
#include "platform/web/VendorWebView.h"
#include "core/InstallSettings.h"
#include "frmNotice.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the real window against a page server and a central database filled by each test. The
// server is a member, so it exists before SetUp() asks for its base address.
class NoticeWindowTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    SetInstallSetting("NoticeBaseUrl", server_.Base() + "/notice/");
  }
  void Notice(const char* type, const char* subject, const char* starDt, const char* folder) {
    // RegDt is the first ten characters of starDt, so "2026-01-01 09:00:00" is listed as
    // "2026-01-01".
    Exec("INSERT INTO VendorNotice (ServiceType, Subject, StarDt, RegDt, FolderNm) VALUES (?, ?, ?, ?, ?)",
         {type, subject, starDt, QString(starDt).left(10), folder}, "central");
  }
  // The key goes to the check box, not to the form, to show that Escape also works while a child
  // control has the focus. The function is void because ASSERT_TRUE needs that, and a failure
  // there leaves only this helper.
  static void PressEsc(frmNotice& f) {
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Check1->setFocus();
    QTest::keyClick(f.Check1, Qt::Key_Escape);
  }
  // Waits up to 60 seconds. A view that was never sent anywhere is not busy either, so call this
  // only after a page has been asked for.
  static bool Loaded(frmNotice& f) {
    return QTest::qWaitFor([&] { return !f.Web->Busy(); }, 60000);
  }
  LoopbackHttpServer server_;
};

TEST_F(NoticeWindowTest, ListsThisProductsNoticesAndOpensTheFirstPage) {
  Notice("00", "전체 공지", "2026-03-01 09:00:00", "n0301.html");
  Notice("05", "다른 제품", "2026-02-01 09:00:00", "n0201.html");
  Notice("13", "요금 안내", "2026-01-01 09:00:00", "n0101.html");

  auto& f = forms::Get<frmNotice>();
  f.ShowModeless();
  Spread* g = f.fpSpread;
  ASSERT_EQ(g->MaxRows(), 2);
  EXPECT_EQ(g->GetText(2, 1), "전체 공지");
  EXPECT_EQ(g->GetText(2, 2), "요금 안내");
  EXPECT_EQ(g->GetText(3, 2), "2026-01-01");
  EXPECT_EQ(g->GetText(4, 1), "n0301.html");
  EXPECT_TRUE(g->IsColHidden(4));
  // The first notice is loading, its buttons away until it is complete.
  EXPECT_TRUE(f.Web->isVisible());
  EXPECT_FALSE(g->isVisible());
  EXPECT_FALSE(f.BntQuit->isVisible());
  EXPECT_FALSE(f.BtnList->isVisible());
  EXPECT_TRUE(f.PNDataProcess->isVisible());
  ASSERT_TRUE(Loaded(f));
  EXPECT_TRUE(f.BntQuit->isVisible());
  EXPECT_TRUE(f.BtnList->isVisible());
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_EQ(server_.Paths(), QStringList{"/notice/n0301.html"});

  f.BtnList_Click();
  EXPECT_TRUE(g->isVisible());
  EXPECT_FALSE(f.Web->isVisible());
  // The column is ignored; row 2 is the third notice stored, as the one of type 05 was left out.
  f.fpSpread_DblClick(2, 2);
  ASSERT_TRUE(Loaded(f));
  EXPECT_EQ(server_.Paths().last(), "/notice/n0101.html");
}

TEST_F(NoticeWindowTest, ClosingWaitsForThePageToLoad) {
  Notice("13", "요금 안내", "2026-01-01 09:00:00", "slow.html");
  server_.Hold();
  auto& f = forms::Get<frmNotice>();
  f.ShowModeless();
  // Once the server has seen the request the page is surely under way, so the refusal to close is
  // not tested too early.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server_.Paths().isEmpty(); }, 60000));
  PressEsc(f);
  EXPECT_TRUE(IsFormLoaded("frmNotice"));
  // The button itself is hidden while the page loads, so its handler is called directly.
  f.BntQuit_Click();
  EXPECT_TRUE(IsFormLoaded("frmNotice"));

  server_.Release();
  ASSERT_TRUE(Loaded(f));
  PressEsc(f);
  EXPECT_FALSE(IsFormLoaded("frmNotice"));
}

// An answer without records does not use up the single load, so the notice added later appears at
// the second activation.
TEST_F(NoticeWindowTest, EmptyAnswerLeavesTheListAndAsksAgainNextTime) {
  auto& f = forms::Get<frmNotice>();
  f.ShowModeless();
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_TRUE(f.fpSpread->isVisible());
  EXPECT_FALSE(f.Web->isVisible());

  Notice("13", "요금 안내", "2026-01-01 09:00:00", "");  // a notice without a page
  {
    Form other("frmOther");  // another window takes the front
    other.Load();
    other.Activate();
  }
  f.Activate();
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);
  EXPECT_TRUE(f.fpSpread->isVisible());  // nothing to open
  EXPECT_TRUE(server_.Paths().isEmpty());
  EXPECT_TRUE(Messages().isEmpty());
}

// With a file address the window stops before hiding its buttons and never navigates, which is why
// the view has no location.
TEST_F(NoticeWindowTest, OnlyWebAddressesAreOpened) {
  SetInstallSetting("NoticeBaseUrl", "file:///etc/");
  Notice("13", "요금 안내", "2026-01-01 09:00:00", "passwd");
  auto& f = forms::Get<frmNotice>();
  f.ShowModeless();
  EXPECT_FALSE(f.Web->Busy());
  EXPECT_TRUE(f.Web->LocationURL().isEmpty());
  EXPECT_TRUE(f.BntQuit->isVisible());
  EXPECT_FALSE(f.PNDataProcess->isVisible());
}

TEST_F(NoticeWindowTest, CheckBoxRecordsWhetherThePopupShowsTheNoticeAgain) {
  Exec("INSERT INTO PopUpNotice (NoticeDt, ViewCheck) VALUES ('2026-01-01', '0')");
  auto& f = forms::Get<frmNotice>();
  f.ShowModeless();
  // click() also emits clicked, so the handler runs as it does for a user: ticked stores 1,
  // unticked 0.
  f.Check1->click();
  EXPECT_EQ(Scalar("SELECT ViewCheck FROM PopUpNotice").toString(), "1");
  f.Check1->click();
  EXPECT_EQ(Scalar("SELECT ViewCheck FROM PopUpNotice").toString(), "0");
  EXPECT_EQ(gBusy, 0);
}

}  // namespace
