// On a server the SMS database shows each licensee's login its own queue,
// history and account only: licensee B, started with A's business number,
// finds none of A's messages and cancels none.
#include "core/ModSpread.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/dlgSMSShowDetail.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class SmsLicenseesTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    if (!TestOnPostgres()) return;
    FixClock("2026-05-14 14:05:30");
    b_ = ServeAsLicenseeB("sms");
    PutAccount();
    Exec("INSERT INTO SMSSetup (OrgCode, CustNm, SUnit) VALUES (?, '비상사', 10)", {kLicenseeB}, "sms");
    aKey_ = Queue(kLicenseeA, "A의손님");
    Queue(kLicenseeB, "B의손님");
  }
  qint64 Queue(const char* owner, const char* name) {
    Exec("INSERT INTO SMSTran (tran_id, tran_etc1, tran_phone, tran_msg, tran_date, tran_status, tran_regdate) "
         "VALUES (?, ?, '010-2222-3333', '예약', '2026-05-20 10:00:00', '1', '2026-05-01 00:00:00')",
         {owner, QString::fromUtf8(name)}, "sms");
    return Scalar("SELECT MAX(tran_pr) FROM SMSTran", {}, "sms").toLongLong();
  }
  int QueuedOfA() { return Scalar("SELECT COUNT(*) FROM SMSTran WHERE tran_id = ?", {kLicenseeA}, "sms").toInt(); }
  LicenseeRole b_;
  qint64 aKey_ = 0;
};

}  // namespace

TEST_F(SmsLicenseesTest, PellisetWithAnotherLicenseesNumberFindsAndCancelsNoneOfItsMessages) {
  REQUIRE_SERVER_ENGINE();
  frmSMSMain* w = StartSender();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetSMSCustNm(), "");  // A's account is not B's to read
  w->DTPSendDt(1)->SetDate(QDate(2026, 5, 31));
  w->BtnToolbarDis(kSmsHistoryView)->click();
  EXPECT_EQ(w->fpSpreadSendList->MaxRows(), 0);
  EXPECT_EQ(w->LblSendListCnt->text(), "(검색된 전송내역이 없습니다.)");

  auto& d = forms::Get<dlgSMSShowDetail>();
  d.Sp_SMSDeTail(qint32(aKey_), "2026-05");
  EXPECT_EQ(d.LblSendSMS(1)->text(), "");
  EXPECT_EQ(d.LblTmpContent->text(), "");
  // Even with the key and state put in by hand, the cancel reaches no row.
  d.LblSendSMS(0)->setText(QStringLiteral("예약중"));
  d.LblSendSMS(0)->setProperty("Tag", QString::number(aKey_));
  ClearMessages();
  d.BtnSendS_Click(0);
  EXPECT_EQ(LastMessage().text, "이미 전송이 되었거나 발송된 내역이 없는 문자메시지입니다.");
  EXPECT_EQ(QueuedOfA(), 1);
}

TEST_F(SmsLicenseesTest, HandWrittenStatementsOfAnotherLicenseeSeeAndChangeNoneOfItsRows) {
  REQUIRE_SERVER_ENGINE();
  adodb::Connection c;
  ConnectAsLicensee(c, "sms", b_);
  c.Open();
  auto count = [&](const char* sql) { return c.Query(QString::fromLatin1(sql)).rows.value(0).value(0).toInt(); };
  EXPECT_EQ(count("SELECT COUNT(*) FROM SMSTran"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM SMSTran WHERE tran_id = '1234567890'"), 0);
  EXPECT_EQ(c.Query("SELECT OrgCode FROM SMSSetup").rows, (QList<QVariantList>{{QString(kLicenseeB)}}));
  // It writes through the queue's functions only, and they reach none of A's rows.
  const auto call = [&](const char* sql, const QVariantList& args) {
    return c.Query(QString::fromLatin1(sql), args).rows.value(0).value(0).toInt();
  };
  for (const char* number : {kLicenseeA, kLicenseeB}) {
    SCOPED_TRACE(number);
    const bool own = QLatin1String(number) == QLatin1String(kLicenseeB);
    EXPECT_EQ(call("SELECT sms_cancel(?, ?, '2026-05-14 14:05:30')", {aKey_, number}), 0);
    EXPECT_EQ(call("SELECT sms_account_change(?, 'x', NULL, NULL)", {number}), own ? 1 : 0);
  }
  EXPECT_THROW(c.Query("SELECT sms_queue(?, '010-1', NULL, 'x', '2026-05-20 10:00:00', NULL, NULL, "
                       "'2026-05-14 14:05:30')",
                       {kLicenseeA}),
               adodb::DbError);
  EXPECT_THROW(c.Execute("DELETE FROM SMSTran WHERE tran_pr = ?", {aKey_}), adodb::DbError);
  // The procedure the senders call takes the owner as an argument; the server ignores it.
  const QVariant none;
  EXPECT_EQ(c.Query("EXEC sR_SendList ?, ?, ?, ?, ?, ?, ?, ?", {kLicenseeA, none, none, none, none, none, "20260501", "20260531"})
                .rows.size(),
            0);
  c.Close();
  EXPECT_EQ(QueuedOfA(), 1);
  EXPECT_EQ(Scalar("SELECT CustNm FROM SMSSetup WHERE OrgCode = ?", {kLicenseeA}, "sms").toString().trimmed(), "한빛렌탈");
}
