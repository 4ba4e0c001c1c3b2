// main() of every test executable: an offscreen QApplication, then the cases.
#include "platform/web/WebEngine.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  PrepareWebEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Norvo렌탈관리"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
