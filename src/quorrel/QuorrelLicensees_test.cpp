// Quorrel's log is a table of the licensee's own tenant database: another
// licensee's login on the server, pointed at that database, reads none of
// it and cancels nothing.
#include "core/InstallSettings.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelTestKit.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST_F(QuorrelTest, AnotherLicenseesLoginReadsNoneOfTheLogAndCancelsNothing) {
  REQUIRE_SERVER_ENGINE();
  FixClock(QStringLiteral("2012-09-24 10:00:00"));
  PutAccount();
  Exec("INSERT INTO SMSLog_2012 (SMSStatus, SMSNo, SMSID, SendNm, SendTelNo, ReceiveTelNo, SMSContent, SendTime, "
       "UserData1, RegDt) VALUES ('1', '91', 'shop', 'A의손님', '010-1111-2222', '02-555-0100', '예약', "
       "'2012-09-30-09-00', '7', '2012-09-01 10:00:00')");
  // B's own login on the server, given A's tenant database by hand.
  PutSmsDatabaseOnServer();
  const LicenseeRole b = AddLicenseeRole("sms", kLicenseeB);
  SetInstallSetting(QStringLiteral("DbUser"), b.role);
  SetInstallSetting(QStringLiteral("DbPassword"), b.password);
  gDBUser = b.role;
  frmSMSMain* w = StartQuorrel();
  ASSERT_NE(w, nullptr);
  const QString refusal = QStringLiteral(
      "☞ : 권한없음 : 이 업체의 로그인에는 허락되지 않은 자료입니다. 다른 업체의 자료는 보거나 등록하거나 바꾸실 수 없습니다.");
  EXPECT_EQ(LastMessage().text, refusal);  // the account, at the start

  ClearMessages();
  w->DTPSendDt(0)->SetDate(QDate(2012, 9, 1));
  w->DTPSendDt(1)->SetDate(QDate(2012, 9, 30));
  w->OptSendStatus(0)->setChecked(true);
  w->BtnSendListSerch->click();
  EXPECT_EQ(LastMessage().text, refusal);
  EXPECT_EQ(w->fpSpreadSendList->MaxRows(), 0);
  ClearMessages();
  w->BtnSendListFun(1)->click();  // an empty list: nothing to cancel
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Query("SELECT SMSStatus FROM SMSLog_2012 WHERE SendNm = 'A의손님'").rows.value(0).value(0).toString(), "1");
}
