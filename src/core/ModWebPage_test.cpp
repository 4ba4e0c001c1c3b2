/*
 * Runs the page, download and notice helpers with popups caught in a list, browser calls caught by
 * BrowserCatcher and a local HTTP server as the source of files. The notice tests write
 * VendorNotice through the "central" connection, let ShowVendorPopupNotice read it through
 * sR_PopupNotice, and then compare the PopUpNotice row with the popups shown. Settings steer the
 * branches, so a test sets them before the call it checks.
 */
#include "core/ModWebPage.h"

#include "core/InstallSettings.h"
#include "database/ProcedureHost.h"
#include "platform/web/TestHttpServer.h"
#include "tests/support/BrowserCatcher.h"
#include "tests/support/MarrowbyTest.h"

#include <QFile>

namespace {

// The central procedure: the newest notice in use.
void EnsureNoticeProcedure() {
  // SetUp runs this before each notice test, so a procedure registered earlier is left as it is.
  if (database::HasProcedure("sR_PopupNotice")) return;
  database::RegisterProcedure("sR_PopupNotice", {"@Kind", "@ServiceType"}, [](database::ProcContext& ctx) {
    // The query uses neither parameter, so a notice of another ServiceType comes back too and the
    // code under test has to tell it apart.
    ctx.result = ctx.Query("SELECT StarDt, ServiceType, FolderNm FROM VendorNotice WHERE IsUse = '1' "
                           "ORDER BY StarDt DESC");
  });
}

class PopupNoticeTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    EnsureNoticeProcedure();
    SetInstallSetting("NoticeBaseUrl", "https://vendor.example/notice/");
    SetPopupBrowser([this](const QString& address) { popups_ << address; });
  }
  void TearDown() override {
    // Drops the lambda, which holds a pointer to this fixture, before the fixture goes; a later
    // popup would otherwise write to a dead list.
    SetPopupBrowser(nullptr);
    MarrowbyTest::TearDown();
  }

  // Retires the earlier notices first, so that the procedure returns just this one, whatever its
  // date.
  void Notice(const QString& starDt, const QString& type, const QString& folder) {
    Exec("UPDATE VendorNotice SET IsUse = '0'", {}, "central");
    Exec("INSERT INTO VendorNotice (ServiceType, Subject, StarDt, FolderNm) VALUES (?, '안내', ?, ?)",
         {type, starDt, folder}, "central");
  }

  // PopUpNotice as "date|ViewCheck" texts. An empty list means no row, and comparing the whole
  // list also catches a second row.
  QStringList Row() {
    const auto d = Query("SELECT NoticeDt, ViewCheck FROM PopUpNotice");
    QStringList out;
    for (const auto& r : d.rows) out << r.value(0).toString() + "|" + r.value(1).toString();
    return out;
  }

  QStringList popups_;
};

}  // namespace

TEST_F(PopupNoticeTest, ANewNoticeShowsTwiceThenRestsUntilAnotherArrives) {
  Notice("2024-03-01", "13", "n0301.html");
  const QString page = "https://vendor.example/notice/n0301.html";
  // The row and the running popup total after each of three calls for one notice. ViewCheck is 0
  // after the first showing and 1 after the second; with the date unchanged, that 1 keeps the
  // third call from showing the page.
  struct Step {
    QStringList row;
    int popups;
  } steps[] = {{{"2024-03-01|0"}, 1}, {{"2024-03-01|1"}, 2}, {{"2024-03-01|1"}, 2}};
  for (const Step& s : steps) {
    ShowVendorPopupNotice();
    EXPECT_EQ(Row(), s.row);
    EXPECT_EQ(popups_.size(), s.popups);
    EXPECT_EQ(gBusy, 0);
  }
  EXPECT_EQ(popups_.first(), page);

  // A notice that replaces a recorded one goes straight to ViewCheck 1, so it is shown once: the
  // second call below leaves the total at 3. Type "00" is accepted as well as "13".
  Notice("2024-04-01", "00", "n0401.html");
  ShowVendorPopupNotice();
  EXPECT_EQ(Row(), QStringList{"2024-04-01|1"});
  EXPECT_EQ(popups_.last(), "https://vendor.example/notice/n0401.html");
  ShowVendorPopupNotice();
  EXPECT_EQ(popups_.size(), 3);
  EXPECT_TRUE(Messages().isEmpty());
}

// The cases build on each other: the row recorded for the blank page is the one that the other
// product's notice must leave alone.
TEST_F(PopupNoticeTest, OtherProductsBlankPagesAndNoNotice) {
  ShowVendorPopupNotice();  // no notice at all: nothing recorded
  EXPECT_TRUE(Row().isEmpty());
  EXPECT_EQ(gBusy, 0);

  Notice("2024-03-01", "13", "  ");
  ShowVendorPopupNotice();  // recorded, but there is no page to show
  EXPECT_EQ(Row(), QStringList{"2024-03-01|0"});

  // Its date is later than the recorded one, so it is the type "05" that keeps the row unchanged.
  Notice("2024-05-01", "05", "n0501.html");
  ShowVendorPopupNotice();  // another product's notice leaves the row alone
  EXPECT_EQ(Row(), QStringList{"2024-03-01|0"});
  EXPECT_TRUE(popups_.isEmpty());
}

TEST_F(PopupNoticeTest, ARowWithoutDateTakesTheNewNotice) {
  // With a matching date, ViewCheck 1 would mean that the notice has had its showings. Without a
  // date the row counts as outdated, so the notice is recorded and shown once.
  Exec("INSERT INTO PopUpNotice (NoticeDt, ViewCheck) VALUES (NULL, '1')");
  Notice("2024-03-01", "13", "n.html");
  ShowVendorPopupNotice();
  EXPECT_EQ(Row(), QStringList{"2024-03-01|1"});
  EXPECT_EQ(popups_.size(), 1);
}

TEST_F(PopupNoticeTest, TheClientFirmTouchesNothing) {
  // The test relies on this number matching the fixture's gOwnRegNo; dashes do not count in the
  // comparison.
  SetInstallSetting("CorlinRegNo", "123-45-67890");
  Notice("2024-03-01", "13", "n.html");
  gBusy = 0;
  ShowVendorPopupNotice();
  EXPECT_TRUE(Row().isEmpty());
  EXPECT_TRUE(popups_.isEmpty());
}

TEST_F(PopupNoticeTest, AnUnreachableCentralDatabaseStillRecordsAnEmptyNotice) {
  // The folder does not exist, so the central database cannot be opened. The failure is reported,
  // yet a row with an empty date is recorded, and gBusy must still return to 0.
  SetInstallSetting("CentralDbName", "no-such-folder/central.db");
  ShowVendorPopupNotice();
  EXPECT_FALSE(Messages().isEmpty());
  EXPECT_EQ(Row(), QStringList{"|0"});
  EXPECT_TRUE(popups_.isEmpty());
  EXPECT_EQ(gBusy, 0);
}

class WebPageTest : public MarrowbyTest {
 protected:
  BrowserCatcher browser_;
};

TEST_F(WebPageTest, OpensOnlyWebAddresses) {
  OpenWebPage("https://vendor.example/manual.pdf");
  EXPECT_EQ(browser_.opened, QStringList{"https://vendor.example/manual.pdf"});
  EXPECT_TRUE(Messages().isEmpty());

  // An address never set up says where to set it, as a notice, not a fault.
  OpenWebPage("  ");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "웹페이지 주소가 설정되어 있지 않습니다. [환경설정]에서 주소를 입력하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "웹페이지");
  EXPECT_EQ(LastMessage().icon, vb::vbExclamation);
  // One refusal gives two messages, the page's own box and then the general error, so the list is
  // cleared before each address.
  for (const QString address : {QString("file:///etc/passwd"), QString("javascript:alert(1)")}) {
    ClearMessages();
    OpenWebPage(address);
    ASSERT_EQ(Messages().size(), 2) << address.toStdString();
    EXPECT_EQ(Messages().at(0).title, "D2RunWebPage - DLL 오류발생!!!");
    EXPECT_TRUE(Messages().at(0).text.startsWith("Error 발생 !!!\r\n\r\n에러번호 : 5\r\n에러내용 : "));
    EXPECT_EQ(Messages().at(1).title, kProgramTitle + " - 오류!!!");
  }
  // Still just the first address: neither the blank one nor the two refused ones reached the
  // browser.
  EXPECT_EQ(browser_.opened.size(), 1);

  SetInstallSetting("RemoteSupportUrl", "https://support.example/vendor");
  OpenRemoteSupport();
  EXPECT_EQ(browser_.opened.last(), "https://support.example/vendor");
}

TEST_F(WebPageTest, DownloadKeepsToTheCallersFolderAndTheLicenseesWebRoot) {
  web::TestHttpServer server;
  // The one path served, so a download succeeds only when the address has been reduced to exactly
  // this.
  server.Route("/Good/a.jpg", "picture-a", "image/jpeg");
  ASSERT_TRUE(server.Start());
  const QString folder = Home() + "/Temp";
  ASSERT_TRUE(QDir().mkpath(folder));

  // Stored paths use backslashes; the web root folder goes for its licensee.
  SetInstallSetting("PublicHtmlRootRegNo", "1234567890");
  // Both "public_html\" parts are taken out and the remaining backslash becomes a slash, which
  // leaves /Good/a.jpg. The "\" in the local path has to work as a separator too, since the file
  // is read back with "/".
  EXPECT_TRUE(DownloadUrlFile(server.Url("/public_html\\Good\\public_html\\a.jpg"), folder + "\\a.jpg"));
  QFile f(folder + "/a.jpg");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "picture-a");

  // One setting at a time names the licensee, so that each web root is tested by itself.
  SetInstallSetting("PublicHtmlRootRegNo", "");
  SetInstallSetting("HtmlRootRegNo", "123-45-67890");
  EXPECT_TRUE(DownloadUrlFile(server.Url("/html\\Good/a.jpg"), folder + "/b.jpg"));
  SetInstallSetting("HtmlRootRegNo", "");
  EXPECT_FALSE(DownloadUrlFile(server.Url("/html\\Good/a.jpg"), folder + "/c.jpg"));  // unchanged for others

  // The address is the one served above, so these refusals can come from the local path alone: a
  // step up, a step down followed by two up, and ".." as the file name.
  EXPECT_FALSE(DownloadUrlFile(server.Url("/Good/a.jpg"), folder + "/../escape.jpg"));
  EXPECT_FALSE(DownloadUrlFile(server.Url("/Good/a.jpg"), folder + "/sub/../../escape.jpg"));
  EXPECT_FALSE(DownloadUrlFile(server.Url("/Good/a.jpg"), folder + "/.."));
  // Both escape paths would resolve to this file, one level above the caller's folder.
  EXPECT_FALSE(QFile::exists(Home() + "/escape.jpg"));
  EXPECT_FALSE(DownloadUrlFile(server.Url("/Good/none.jpg"), folder + "/d.jpg"));
  EXPECT_TRUE(Messages().isEmpty());
}


namespace {

class CorlinCheckTest : public MarrowbyTest {};

// Dashes and surrounding blanks do not count on either side, and an empty setting matches nobody,
// not even an empty number.
TEST_F(CorlinCheckTest, TheClientFirmIsTheLicenseeWhoseNumberMatchesTheSetting) {
  struct Case {
    const char* setting;
    const char* regNo;
    bool firm;
  };
  const Case cases[] = {
      {"123-45-67890", "1234567890", true},  {" 1234567890 ", "123-45-67890", true},
      {"123-45-67890", "1234567891", false}, {"", "", false},  // no setting names no firm
      {"", "1234567890", false},
  };
  for (const Case& c : cases) {
    SetInstallSetting("CorlinRegNo", c.setting);
    gOwnRegNo = c.regNo;
    // The form without an argument goes by gOwnRegNo, the other by the number given; both must
    // agree.
    EXPECT_EQ(IsCorlinLicensee(), c.firm) << c.setting << " / " << c.regNo;
    EXPECT_EQ(IsCorlinLicensee(c.regNo), c.firm);
  }
}

}  // namespace
