// The sender's tests start it as the main client does: PellisetMain with the
// argument SmsCommandLine() of the logged-in user, on the test's folder.
#pragma once
#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "platform/forms/FormRegistry.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/PellisetMain.h"
#include "sms_sender/frmSMSMain.h"
#include "tests/support/MarrowbyTest.h"

class SenderTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(7, "1", 0, "홍길동");
    ResetSMSAccount();
  }
  void TearDown() override {
    if (frmSMSMain* w = forms::Existing<frmSMSMain>()) {
      Answer(vb::vbYes);
      w->Unload();
    }
    PellisetEnd();
    SetProgramTitle(QString());
    ResetSMSAccount();
    MarrowbyTest::TearDown();
  }
  static QString Argument() { return SmsCommandLine(false); }
  // The licensee's row in the hosted SMS database.
  void PutAccount(const QString& unit = QStringLiteral("20")) {
    Exec("INSERT INTO SMSSetup (OrgCode, CustNm, RepreNm, TelNo, FaxNo, SUnit) "
         "VALUES ('1234567890', ' 한빛렌탈 ', '김한빛', ' 02-555-0100', '02-555-0199 ', ?)",
         {unit}, "sms");
  }
  // Started and first activated, as the window system does it.
  frmSMSMain* StartSender() {
    if (!PellisetMain({Argument()})) return nullptr;
    frmSMSMain* w = forms::Existing<frmSMSMain>();
    if (w) w->Activate();
    return w;
  }
  // How the tests that drive the sender's windows begin: the fixed clock,
  // the licensee's account (the SMS database on the test server first where
  // `onServer`), the sender started into `w` and its messages cleared.
  void StartOnAccount(bool onServer = false) {
    FixClock("2026-05-14 14:05:30");
    if (onServer) PutSmsDatabaseOnServer();
    PutAccount();
    w = StartSender();
    ASSERT_NE(w, nullptr);
    ClearMessages();
  }
  frmSMSMain* w = nullptr;
};
