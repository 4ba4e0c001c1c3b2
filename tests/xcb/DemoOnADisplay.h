// The demo business on a real window system (the xcb platform under Xvfb),
// the main window shown by the window system.
#pragma once
#include "tests/support/DemoFrameTest.h"

#include <QGuiApplication>
#include <QTest>

class DemoOnADisplayTest : public DemoFrameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    DemoFrameTest::SetUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  }
};
