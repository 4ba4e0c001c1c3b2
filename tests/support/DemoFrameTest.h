// The demo business with the main window shown, as the program starts on it:
// the clock fixed, the user settings in the test's home, no program exit and
// no browser. For tests that link the program's screens.
#pragma once
#include "core/ModWebPage.h"
#include "platform/forms/FormRegistry.h"
#include "shell/MDIForm1.h"
#include "tests/support/MarrowbyTest.h"

#include <QPointer>
#include <QSettings>

class DemoFrameTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2026-12-17 10:00");
    logins_ = FillDemo();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home() + "/user");
    MDIForm1::SetProgramExit([] {});
    SetPopupBrowser([](const QString&) {});
    frame_ = &forms::Get<MDIForm1>();
    frame_->ShowModeless();
  }
  void TearDown() override {
    if (frame_) forms::UnloadAll(frame_);
    MarrowbyTest::TearDown();
  }
  QList<database::DemoLogin> logins_;
  QPointer<MDIForm1> frame_;
};
