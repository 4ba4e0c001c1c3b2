// Fennick's window against a real help site (python3's http.server on the
// loopback address), and against the stand-in server for a page that stays
// loading.
#include "FennickMain.h"
#include "core/InstallSettings.h"
#include "frmMainTree.h"
#include "platform/forms/FormRegistry.h"
#include "platform/web/TestHttpServer.h"
#include "platform/web/VendorWebView.h"
#include "platform/web/testing/HttpFolderServer.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#ifndef MARROWBY_WEBENGINE
#include <QTextBrowser>
#endif

namespace {

// A single arg() call fills both places of %1, so title and body carry the same text.
QString HelpPage(const char* title) {
  return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>%1</body></html>").arg(QString::fromUtf8(title));
}

// Ends with the line break, so that adding the address gives the whole text that the window shows
// for a failed page.
const QString kPageMissing = QStringLiteral("도움말 페이지를 열 수 없습니다.\n");

// Gives each test its own running help site with three pages. The server is a member and so
// outlives TearDown, which means it can still answer while the window is being unloaded.
class HelpWindowTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    ASSERT_TRUE(site_.Running()) << site_.Error().toStdString();
    // Only these topics have a page; choosing another, such as B001, gets an error status from the
    // site.
    for (const char* page : {"A000.htm", "E002.htm", "G000.htm"}) ASSERT_TRUE(site_.Put(page, HelpPage(page).toUtf8()));
    // The address must be stored before the window opens, because loading the window already asks
    // for A000.
    SetInstallSetting("HelpAddress", site_.Url("/"));
  }
  void TearDown() override {
    if (auto* f = forms::Existing<frmMainTree>()) f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MarrowbyTest::TearDown();
  }

  frmMainTree& Open() {
    // EXPECT and not ASSERT, since the ASSERT macros work only in functions that return void.
    EXPECT_TRUE(FennickMain({"Qtovr5608"}));
    return forms::Get<frmMainTree>();
  }
  static bool Loaded(frmMainTree& f) {
    // Ends for a failed load as well as for a good one. The tests tell them apart by the view's
    // Text(), which is empty for a real page and holds the message otherwise.
    return QTest::qWaitFor([&] { return !f.WebBHelp->Busy(); }, 60000);
  }
  static QTreeWidgetItem* Node(frmMainTree& f, const QString& code) {
    // Walks chapters and topics alike, closed chapters included, so a node is found whether or not
    // it can be seen.
    for (QTreeWidgetItemIterator it(f.TreeVSerchRult); *it; ++it)
      if ((*it)->data(0, frmMainTree::kKeyRole).toString() == code) return *it;
    return nullptr;
  }
  // A click on the node's text, as a user chooses a topic.
  static void Choose(frmMainTree& f, const QString& code) {
    QTreeWidgetItem* node = Node(f, code);
    ASSERT_NE(node, nullptr) << code.toStdString();
    // A node in a closed chapter or out of sight has no place to click on, so the chapter is
    // opened and the node scrolled into view first. The rectangle is in the viewport's
    // coordinates, and therefore the click goes to the viewport.
    if (node->parent()) node->parent()->setExpanded(true);
    f.TreeVSerchRult->scrollToItem(node);
    const QRect r = f.TreeVSerchRult->visualItemRect(node);
    QTest::mouseClick(f.TreeVSerchRult->viewport(), Qt::LeftButton, {}, r.center());
  }

  web::HttpFolderServer site_;
};

TEST_F(HelpWindowTest, TheTreeHoldsTheTenChaptersWithOnlyTheFirstOpen) {
  auto& f = Open();
  QTreeWidget* tree = f.TreeVSerchRult;
  ASSERT_EQ(tree->topLevelItemCount(), 10);
  QStringList chapters, sizes;
  int nodes = 0;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* c = tree->topLevelItem(i);
    chapters << c->text(0);
    sizes << QString::number(c->childCount());
    nodes += 1 + c->childCount();
    // Opening the update topic's chapter is what expands the first one; the other nine are left
    // closed.
    EXPECT_EQ(c->isExpanded(), i == 0) << c->text(0).toStdString();
    EXPECT_EQ(c->data(0, frmMainTree::kImageRole).toInt(), 1);
    for (int k = 0; k < c->childCount(); ++k) {
      QTreeWidgetItem* t = c->child(k);
      // Each topic under the chapter of its letter.
      EXPECT_EQ(t->data(0, frmMainTree::kKeyRole).toString().left(1), c->data(0, frmMainTree::kKeyRole).toString().left(1));
      // The image numbers are written out because their names are private to the window's source.
      EXPECT_EQ(t->data(0, frmMainTree::kImageRole).toInt(), t->data(0, frmMainTree::kKeyRole) == "A005" ? 4 : 3);
      EXPECT_FALSE(t->icon(0).isNull());
    }
  }
  // 10 chapters and 5+2+2+1+7+1+4+3+4+3 = 32 topics.
  EXPECT_EQ(nodes, 42);
  EXPECT_EQ(chapters, (QStringList{"프로그램 소개", "환경설정", "사용자관리", "영업소관리", "차량관리", "고객관리",
                                   "렌트관리", "스케줄관리", "매출현황", "부가서비스"}));
  EXPECT_EQ(sizes.join(u','), "5,2,2,1,7,1,4,3,4,3");
  QTreeWidgetItem* update = Node(f, "A005");
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->text(0), "업데이트방법");
  // Counted from 0 below the chapter: A001 is 0, so A005 is 4.
  EXPECT_EQ(update->parent()->indexOfChild(update), 4);
  EXPECT_TRUE(tree->visualItemRect(update).isValid());
  EXPECT_EQ(Node(f, "E002")->text(0), "차종관리");
  EXPECT_EQ(Node(f, "J003")->text(0), "세금계산서발행");
  EXPECT_EQ(MousePointer(), vbDefault);
}

TEST_F(HelpWindowTest, EachChosenTopicOpensItsPageOfTheHelpSite) {
  auto& f = Open();
  ASSERT_TRUE(Loaded(f));
  // The whole list is compared, so a second request for the page or a request for something else
  // would fail too.
  EXPECT_EQ(site_.Requests(), QStringList{"/A000.htm"});
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_TRUE(f.WebBHelp->Text().isEmpty());

  Choose(f, "E002");  // "차종관리"
  ASSERT_TRUE(Loaded(f));
  EXPECT_EQ(site_.Requests().value(1), "/E002.htm");
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_EQ(f.WebBHelp->LocationURL(), QUrl(site_.Url("/E002.htm")));

  Choose(f, "G000");  // the chapter "렌트관리"
  ASSERT_TRUE(Loaded(f));
  EXPECT_EQ(site_.Requests(), (QStringList{"/A000.htm", "/E002.htm", "/G000.htm"}));
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_EQ(f.PB->value(), f.PB->maximum());
  EXPECT_EQ(MousePointer(), vbDefault);
}

TEST_F(HelpWindowTest, TheLoadingPanelShowsUntilThePageIsComplete) {
  web::TestHttpServer slow;
  web::TestHttpServer::Reply held;
  held.body = HelpPage("E002.htm").toUtf8();
  // The reply is kept back until Release(), which freezes the window in its loading state for as
  // long as the checks need. A000 is answered at once, so that opening the window completes first.
  held.held = true;
  slow.Route("/help/E002.htm", held);
  slow.Route("/help/A000.htm", HelpPage("A000.htm").toUtf8());
  ASSERT_TRUE(slow.Start());
  SetInstallSetting("HelpAddress", slow.Url("/help/"));
  auto& f = Open();
  ASSERT_TRUE(Loaded(f));

  Choose(f, "E002");
  ASSERT_TRUE(QTest::qWaitFor([&] { return slow.Requests().contains("/help/E002.htm"); }, 60000));
  // The request shows only that loading has begun. The extra time lets waiting events run, so that
  // a panel hidden too early would be noticed.
  QTest::qWait(200);
  EXPECT_TRUE(f.PNDataProcess->isVisible());
  EXPECT_TRUE(f.WebBHelp->Busy());
  // Kept in the centre of the window.
  EXPECT_NEAR(f.PNDataProcess->geometry().center().x(), f.contentsRect().center().x(), 1);
  EXPECT_NEAR(f.PNDataProcess->geometry().center().y(), f.contentsRect().center().y(), 1);

  slow.Release();
  ASSERT_TRUE(Loaded(f));
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_TRUE(f.WebBHelp->Text().isEmpty());
}

TEST_F(HelpWindowTest, ASiteOutOfReachIsSaidInPlaceOfThePageAndTheNextTopicTriesAgain) {
  auto& f = Open();
  ASSERT_TRUE(Loaded(f));

  // A page the site does not have: an error status.
  Choose(f, "B001");
  // The error status ends the load with ok false, which puts the message in place of the page.
  ASSERT_TRUE(Loaded(f));
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_EQ(f.WebBHelp->Text(), kPageMissing + site_.Url("/B001.htm"));

  // The site goes down.
  const QString dead = site_.Url("/E002.htm");
  // The expected address is composed above, while the server still runs.
  site_.Stop();
  Choose(f, "E002");
  ASSERT_TRUE(Loaded(f));
  EXPECT_FALSE(f.PNDataProcess->isVisible());
  EXPECT_EQ(f.WebBHelp->Text(), kPageMissing + dead);

  // Back at another address: the next topic loads.
  web::HttpFolderServer moved;
  ASSERT_TRUE(moved.Put("G000.htm", HelpPage("G000.htm").toUtf8()));
  // The open window needs no restart, because PageAddress reads the setting again for each topic.
  SetInstallSetting("HelpAddress", moved.Url("/"));
  Choose(f, "G000");
  ASSERT_TRUE(Loaded(f));
  EXPECT_TRUE(f.WebBHelp->Text().isEmpty());
  EXPECT_EQ(moved.Requests(), QStringList{"/G000.htm"});
  EXPECT_FALSE(f.PNDataProcess->isVisible());
}

TEST_F(HelpWindowTest, WithoutAWebAddressNothingIsAskedFor) {
  // No address, blanks only, two schemes that are not the web's, and a relative path. The window
  // trims the setting, so for the blanks the shown address is just "A000.htm".
  for (const QString address : {"", "   ", "file:///etc/", "javascript:alert(1)//", "help/"}) {
    SetInstallSetting("HelpAddress", address);
    auto& f = Open();
    EXPECT_FALSE(f.WebBHelp->Busy());
    EXPECT_EQ(f.WebBHelp->Text(), kPageMissing + address.trimmed() + "A000.htm") << address.toStdString();
    Choose(f, "E002");
    EXPECT_FALSE(f.WebBHelp->Busy());
    // The click did show the panel; the refused address has to take it away again, as no
    // completion will follow.
    EXPECT_FALSE(f.PNDataProcess->isVisible());
    EXPECT_EQ(f.WebBHelp->Text(), kPageMissing + address.trimmed() + "E002.htm");
    // A new window for each address, since the first page is opened only when the window loads.
    EXPECT_TRUE(f.Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The site was running all the time, so an empty list means that nothing went out, not that
  // nobody listened.
  EXPECT_TRUE(site_.Requests().isEmpty());
}

TEST_F(HelpWindowTest, ClosingWhileAPageStaysLoadingStopsItAndCloses) {
  web::TestHttpServer slow;
  web::TestHttpServer::Reply held;
  held.held = true;
  slow.Route("/A000.htm", held);
  ASSERT_TRUE(slow.Start());
  SetInstallSetting("HelpAddress", slow.Url("/"));
  // The pointer turns null if the window is deleted, so the check after closing proves that the
  // last reads still touch a living object.
  QPointer<frmMainTree> f = &Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !slow.Requests().isEmpty(); }, 60000));
  QTest::qWait(200);
  // Without a load under way, the checks after closing would prove nothing.
  ASSERT_TRUE(f->WebBHelp->Busy());

  f->close();  // the window's close box
  EXPECT_FALSE(IsFormLoaded("frmMainTree"));
  ASSERT_FALSE(f.isNull());
  EXPECT_FALSE(f->WebBHelp->Busy());
  EXPECT_FALSE(f->isVisible());
}

// What a right click on the page opens, waiting up to `ms`.
QMenu* MenuOnRightClick(VendorWebView* view, int ms) {
#ifdef MARROWBY_WEBENGINE
  // The engine is a module loaded at run time: its view by class name.
  QWidget* page = nullptr;
  for (QWidget* w : view->findChildren<QWidget*>())
    if (w->inherits("QWebEngineView")) page = w;
  // QWebEngineView takes its input through an inner widget, its focus proxy; a click sent to the
  // view itself would not reach the page.
  QWidget* target = page->focusProxy();
  QTest::mouseClick(target, Qt::RightButton, {}, QPoint(40, 40));
#else
  // The text browser is a scroll area and gets its mouse and menu events at the viewport.
  QWidget* target = view->findChild<QTextBrowser*>()->viewport();
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 40), target->mapToGlobal(QPoint(40, 40)));
  QCoreApplication::sendEvent(target, &menu);
#endif
  // Stays null when no popup appears in the given time, which is the result the help window is
  // expected to give.
  QMenu* shown = nullptr;
  (void)QTest::qWaitFor([&] { return (shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, ms);
  return shown;
}

TEST_F(HelpWindowTest, ARightClickOnAPageOpensNoMenu) {
  // The same page in a view with its menu: the click reaches the page.
  VendorWebView plain;
  plain.resize(400, 300);
  plain.show();
  plain.Navigate(site_.Url("/E002.htm"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plain.Busy(); }, 60000));
  QElapsedTimer took;
  took.start();
  QMenu* menu = MenuOnRightClick(&plain, 30000);
  ASSERT_NE(menu, nullptr);
  // How long to wait for a menu that should not come is measured on the one that does: three times
  // as long, but at least a second. A menu after 200 ms gives 1000 ms, one after 600 ms at least
  // 1800.
  const int wait = int(qMax<qint64>(1000, 3 * took.elapsed()));
  // Closed first, because an open popup would be taken for the help window's own.
  menu->close();

  auto& f = Open();
  ASSERT_TRUE(Loaded(f));
  EXPECT_EQ(MenuOnRightClick(f.WebBHelp, wait), nullptr);
}

TEST_F(HelpWindowTest, TheWebViewFollowsTheWindowAndKeepsAValidWidthWhenNarrow) {
  auto& f = Open();
  ASSERT_TRUE(Loaded(f));
  // The window opens maximized and has to leave that state for the sizes below to count.
  f.showNormal();
  f.resize(1000, 700);
  QCoreApplication::processEvents();
  const QRect inner = f.contentsRect();
  // The 4 pixels are the 60 twips that the layout leaves free.
  EXPECT_EQ(f.PlLeftBar->height(), inner.height() - 4);
  EXPECT_EQ(f.WebBHelp->height(), inner.height() - 4);
  EXPECT_EQ(f.WebBHelp->width(), inner.width() - f.PlLeftBar->width() - 4);
  // right() is the last column inside the bar: it starts at 1 and is 209 wide, so right() is 209,
  // and the web view starts at 212.
  EXPECT_EQ(f.WebBHelp->x(), f.PlLeftBar->geometry().right() + 3);
  EXPECT_LT(f.TreeVSerchRult->geometry().bottom(), f.PlLeftBar->height());
  EXPECT_NEAR(f.PNDataProcess->geometry().center().x(), inner.center().x(), 1);

  // Narrower than the tree: the web view keeps its width, the heights still follow.
  const int width = f.WebBHelp->width();
  f.resize(150, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.WebBHelp->width(), width);
  EXPECT_EQ(f.WebBHelp->height(), f.contentsRect().height() - 4);
  EXPECT_EQ(f.PlLeftBar->height(), f.contentsRect().height() - 4);
  EXPECT_LT(f.TreeVSerchRult->geometry().bottom(), f.PlLeftBar->height());
}

TEST_F(HelpWindowTest, TheProgressBarTakesOnlyValuesItCanShow) {
  auto& f = Open();
  // Waits for the page, so that its own progress reports do not mix with the values set below.
  ASSERT_TRUE(Loaded(f));
  f.WebBHelp_ProgressChange(30, 200);
  EXPECT_EQ(f.PB->maximum(), 200);
  EXPECT_EQ(f.PB->value(), 30);
  // Below zero, a maximum of zero, and past the maximum: each must leave the 30 of 200 untouched.
  for (const auto& [progress, max] : {std::pair{-1, 100}, {50, 0}, {300, 200}}) {
    f.WebBHelp_ProgressChange(progress, max);
    EXPECT_EQ(f.PB->maximum(), 200) << progress << "/" << max;
    EXPECT_EQ(f.PB->value(), 30) << progress << "/" << max;
  }
}

}  // namespace
