// Quorrel's tests start it as the main client does: QuorrelMain with the
// argument SmsCommandLine(true) of the logged-in user, on the test's folder,
// with the SMS web service of ours (python3-spyne) as the service.
#pragma once
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModMakeSMS.h"
#include "platform/forms/FormRegistry.h"
#include "platform/soap/testing/SmsSoapTestService.h"
#include "quorrel/QuorrelMain.h"
#include "quorrel/QuorrelService.h"
#include "sms_sender/frmSMSMain.h"
#include "tests/support/MarrowbyTest.h"

#include <memory>

// The service's nine-field answer.
inline QString SmsAnswer(const QString& ret, const QString& num, const QString& code, const QString& msg) {
  return QStringLiteral("return_value:%1;result_code:0;result_msg:;unique_num:%2;f4:;f5:;f6:;error_code:%3;error_msg:%4")
      .arg(ret, num, code, msg);
}

class QuorrelTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(7, "1", 0, QStringLiteral("홍길동"));
    ResetSMSSetup();
  }
  void TearDown() override {
    if (frmSMSMain* w = forms::Existing<frmSMSMain>()) {
      Answer(vb::vbYes);
      w->Unload();
    }
    QuorrelEnd();
    DBCloseAll();
    ResetSMSSetup();
    service_.reset();
    MarrowbyTest::TearDown();
  }
  static QString Argument() { return SmsCommandLine(true); }
  // The service, started on first use; the description's address is the
  // installation's setting.
  SmsSoapTestService& Service() {
    if (!service_) {
      service_ = std::make_unique<SmsSoapTestService>();
      SetInstallSetting(QStringLiteral("SmsWebServiceWsdl"), service_->WsdlUrl());
    }
    return *service_;
  }
  void PutAccount(const QVariant& telNo = QStringLiteral(" 02-555-0100 ")) {
    Exec("UPDATE SMSSetup SET SMSID = ' shop ', SMSPWD = ?, SMSDNS = 'shop.example', SMSTelNo = ?, "
         "SMSOrgNm = '한빛렌탈'",
         {QStringLiteral("pw"), telNo});
  }
  // Started and first activated, as the window system does it.
  frmSMSMain* StartQuorrel() {
    if (!QuorrelMain({Argument()})) return nullptr;
    frmSMSMain* w = forms::Existing<frmSMSMain>();
    if (w) w->Activate();
    return w;
  }

 private:
  std::unique_ptr<SmsSoapTestService> service_;
};
