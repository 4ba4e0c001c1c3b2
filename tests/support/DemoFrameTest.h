// The demo business with the main window shown, as the program starts on it:
// the clock fixed, the user settings in the test's home, no program exit and
// no browser. For tests that link the program's screens.
#pragma once
#include "core/ModWebPage.h"
#include "platform/forms/FormRegistry.h"
#include "shell/FrmLogin.h"
#include "shell/MDIForm1.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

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
  // Logs in through the login window with the demo login of `role`.
  void LogInAs(const QString& role) {
    auto* login = qobject_cast<FrmLogin*>(forms::Find(QStringLiteral("FrmLogin")));
    ASSERT_NE(login, nullptr);
    for (const auto& l : logins_)
      if (l.role == role) {
        testsupport::TypeText(login->txtLoginID, l.loginId);
        testsupport::TypeText(login->txtLoginPasswd, l.password);
      }
    login->BtnLogin_Click();
  }
  // Presses the toolbar button of that tag, after choosing its tab.
  void Press(const QString& tag) {
    frame_->ToolBarTab_Click(tag.mid(3, 1).toInt() - 1);
    for (int i = 0; i <= 16; ++i)
      if (!frame_->ToolBar(i)->isHidden() && frame_->ToolBar(i)->Tag == tag) {
        frame_->ToolBar_Click(i);
        return;
      }
    ADD_FAILURE() << "no toolbar button " << tag.toStdString();
  }
  QList<database::DemoLogin> logins_;
  QPointer<MDIForm1> frame_;
};
