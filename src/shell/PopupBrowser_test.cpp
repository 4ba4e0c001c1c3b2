/*
 * Opens a page from a local test server in the popup window and checks its load, size and window
 * type. The test is compiled only with MARROWBY_WEBENGINE.
 */
#include "PopupBrowser.h"

#include "platform/web/TestHttpServer.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#ifdef MARROWBY_WEBENGINE

TEST(PopupBrowser, ShowsThePageInAFixedBareWindow) {
  web::TestHttpServer server;
  server.Route("/notice/n1.html", "<html><head><title>공지 안내</title></head><body>새 소식</body></html>");
  ASSERT_TRUE(server.Start());

  QWidget* view = ShowPopupBrowser(server.Url("/notice/n1.html"));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->inherits("QWebEngineView"));
  // The engine is a module loaded at run time: its signal by name.
  QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
  // Loading is asynchronous; wait runs the event loop until the signal arrives or 60 seconds have
  // passed.
  ASSERT_TRUE(loaded.wait(60000));
  EXPECT_TRUE(loaded.first().first().toBool());
  EXPECT_EQ(view->size(), QSize(800, 800));
  // Equal minimum and maximum sizes are what make the window impossible to resize.
  EXPECT_EQ(view->minimumSize(), view->maximumSize());
  EXPECT_TRUE(view->isWindow());
  EXPECT_EQ(server.Requests().value(0), "/notice/n1.html");
  view->close();
}
#endif
