#include "VendorWebView.h"
#include "WebEngine.h"

#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A program that makes its application without PrepareWebEngine would crash
// with the late-loaded engine's first page: its views show plain HTML.
TEST(WebEngineTest, AProgramThatDidNotPrepareTheEngineGetsThePlainView) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
  QString why;
  QWidget parent;
  EXPECT_EQ(MakeWebEngine(&parent, WebLinks::WebOnly, &why), nullptr);
#ifdef MARROWBY_WEBENGINE
  EXPECT_EQ(why, QStringLiteral("the program did not prepare the web engine before its application"));
#endif
  VendorWebView view;
  EXPECT_NE(view.findChild<QTextBrowser*>(), nullptr);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
}

}  // namespace
