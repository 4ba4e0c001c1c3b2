/*
 * Sends and cancels messages against a scripted SOAP test service, then checks the recorded call,
 * the row in the year's log table and the boxes shown. The fixture stores the account and starts
 * the main window; a typical test then opens the database and the client, scripts an answer, sends
 * and reads the log back. Recorded calls and log rows pile up within a test, so later checks index
 * or count past the earlier ones. Messages pile up too, until ClearMessages.
 */
#include "quorrel/QuorrelService.h"

#include "platform/soap/SoapClient.h"
#include "quorrel/QuorrelTestKit.h"

#include "platform/forms/TestHooks.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Text = SmsSoapTestService;

// The account is stored before the window starts: no test here loads it, yet the calls are
// expected to carry it. A failed ASSERT in SetUp keeps the test body from running.
class QuorrelServiceTest : public QuorrelTest {
 protected:
  void SetUp() override {
    QuorrelTest::SetUp();
    ASSERT_TRUE(Service().Running()) << Service().Error().toStdString();
    PutAccount();
    ASSERT_NE(StartQuorrel(), nullptr);
    ClearMessages();
  }
  // A run as the send dialog makes it: the database and the client once.
  void OpenRun() {
    ASSERT_TRUE(DBOpenTenant());
    ASSERT_TRUE(InitSoapClient());
  }
  // Callers read the columns by position: 0 is the status, 7 the send time, 11 and 12 the error
  // code and text. Keep the order when adding a column. Sorting by SMSKey lets the tests take the
  // last row as the newest.
  adodb::ResultData Log(const QString& table) {
    return Query(QStringLiteral("SELECT SMSStatus, SMSNo, SMSID, SendNm, SendTelNo, ReceiveTelNo, SMSContent, SendTime, "
                                "UserData1, UserData2, UserData3, ErrCd, ErrMsg, RegDt FROM ") +
                 table + QStringLiteral(" ORDER BY SMSKey"));
  }
};

TEST_F(QuorrelServiceTest, SendSMSGetsElevenArgumentsInOrderAndTheTextIntact) {
  // Thirty seconds before the new year, so a wrong clock or time zone would pick another table.
  FixClock(QStringLiteral("2012-12-31 23:59:30"));
  OpenRun();
  // Leading blanks, XML's special characters, the ";" that separates answer fields, and Hangul:
  // the service must get all of it unchanged, while the log keeps the trimmed text.
  const QString text = QStringLiteral("  <&'\"; 안녕하세요 [홍길동]님");
  Service().Script({Text::Text(SmsAnswer("True", "123", "", ""))});
  EXPECT_TRUE(SendSMSWeb(QString(), QStringLiteral("010-1234-5678"), QStringLiteral("02-555-0100"), text, QString(),
                         QString(), QString(), QString()));
  ASSERT_EQ(Service().Calls().size(), 1);
  const auto call = Service().Calls()[0];
  EXPECT_EQ(call.operation, QStringLiteral("SendSMS"));
  // The callback number goes before the recipient, the reverse of SendSMSWeb's parameters, and the
  // recipient's name is not sent at all. An immediate send leaves the time at index 7 empty.
  EXPECT_EQ(call.args, (QStringList{"shop", "pw", "shop.example", "02-555-0100", "010-1234-5678", text, "", "", "",
                                    "", ""}));
  // Immediate at 23:59 on 31 December: the year's table, the time with "-".
  const adodb::ResultData log = Log(QStringLiteral("SMSLog_2012"));
  // Stops here when the row is missing, since rows[0] below needs it.
  ASSERT_EQ(log.rows.size(), 1);
  const QVariantList row = log.rows[0];
  EXPECT_EQ(row[0].toString(), QStringLiteral("1"));
  EXPECT_EQ(row[1].toString(), QStringLiteral("123"));
  EXPECT_EQ(row[2].toString(), QStringLiteral("shop"));
  EXPECT_TRUE(row[3].isNull()) << "a recipient without a name";
  EXPECT_EQ(row[6].toString(), text.trimmed());
  // An immediate send is logged with a blank between date and time, the reserved one below with
  // "-" throughout. Both start with YYYY-MM, which the monthly statistics cut out.
  EXPECT_EQ(row[7].toString(), QStringLiteral("2012-12-31 23-59"));
  EXPECT_EQ(row[8].toString(), QStringLiteral("7"));
  EXPECT_EQ(row[9].toString(), QStringLiteral("홍길동"));
  EXPECT_TRUE(row[10].isNull());
  EXPECT_TRUE(row[11].isNull());
  EXPECT_TRUE(row[12].isNull());
  EXPECT_EQ(row[13].toString(), QStringLiteral("2012-12-31 23:59:30"));
  EXPECT_TRUE(Messages().isEmpty());

  // Reserved for 09:00 on 1 January: sent as handed in, logged in that year.
  EXPECT_TRUE(SendSMSWeb(QStringLiteral("김"), QStringLiteral("01012345678"), QString(), QStringLiteral("x"),
                         QStringLiteral("2013:01:01:09:00"), QString(), QString(), QString()));
  // Index 1, because the first send's call is still in the list.
  EXPECT_EQ(Service().Calls()[1].args[7], QStringLiteral("2013:01:01:09:00"));
  ASSERT_EQ(Log(QStringLiteral("SMSLog_2013")).rows.size(), 1);
  EXPECT_EQ(Log(QStringLiteral("SMSLog_2013")).rows[0][7].toString(), QStringLiteral("2013-01-01-09-00"));
}

TEST_F(QuorrelServiceTest, EachAnswerGivesItsResultRowAndBox) {
  soap::Limits saved = soap::Client::DefaultLimits();
  // Shorter than the 4 given to the stalled answer below, so that case ends by the time limit. It
  // is set before OpenRun makes the client.
  soap::Client::DefaultLimits().totalSeconds = 3;
  OpenRun();
  const QString longText(600, u'가');
  // A null `box` on a failing case does not mean silence: one box is still expected, but only its
  // title is compared. "eight fields" is one short of the nine an answer needs, so it counts as a
  // fault and logs nothing. "another letter case" has nine, but Return_Value is not recognised, so
  // it is logged as refused.
  const struct {
    const char* what;
    QJsonObject answer;
    bool result;
    const char* status;  // nullptr: no row
    const char* errCd;
    const char* box;  // nullptr: none
  } cases[] = {
      {"True/123", Text::Text(SmsAnswer("True", "123", "", "")), true, "1", nullptr, nullptr},
      {"a number as return_value", Text::Text(SmsAnswer("5", "124", "", "")), true, "1", nullptr, nullptr},
      {"False without error", Text::Text(SmsAnswer("false", "125", "", "")), false, "2", nullptr,
       "문자발송 실패!!! :  실패코드 = 없음 실패사유 = "},
      {"E100", Text::Text(SmsAnswer("True", "0", "E100", "잔액부족")), false, "2", "E100",
       "문자발송 실패!!! :  실패코드 = E100 실패사유 = 잔액부족"},
      {"eight fields", Text::Text(QStringLiteral("return_value:True;a;b;unique_num:9;c;d;e;error_code:")), false,
       nullptr, nullptr, "문자발송 실패!!! :  실패코드 = 없음 실패사유 = "},
      {"another letter case", Text::Text(QStringLiteral("Return_Value:True;a;b;unique_num:7;c;d;e;error_code:;error_msg:")),
       false, "2", nullptr, "문자발송 실패!!! :  실패코드 = 없음 실패사유 = "},
      {"return_value no boolean", Text::Text(SmsAnswer("maybe", "8", "", "")), false, nullptr, nullptr,
       "문자발송 실패!!! :  실패코드 = 없음 실패사유 = "},
      {"a long reason cut to its column", Text::Text(SmsAnswer("False", "126", "E9", longText)), false, "2", "E9", nullptr},
      {"a Fault", Text::SoapFault(QStringLiteral("Server"), QStringLiteral("계정 오류"), QStringLiteral("없는 계정")),
       false, nullptr, nullptr, "문자발송 실패!!! :  실패코드 = Server 실패사유 = 계정 오류 없는 계정"},
      {"a stall", Text::Text(SmsAnswer("True", "127", "", ""), 4), false, nullptr, nullptr, nullptr},
      {"the next send on the same client", Text::Text(SmsAnswer("True", "128", "", "")), true, "1", nullptr, nullptr},
  };
  // Counts the rows expected so far. All cases reserve the same moment in 2030 and share one
  // table, so a case without a row must leave the count unchanged.
  int rows = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    Service().Script({c.answer});
    EXPECT_EQ(SendSMSWeb(QStringLiteral("홍"), QStringLiteral("010-1111-2222"), QStringLiteral("02-555-0100"),
                         QStringLiteral("본문"), QStringLiteral("2030:05:01:10:00"), QString(), QString(), QString()),
              c.result);
    const adodb::ResultData log = Log(QStringLiteral("SMSLog_2030"));
    if (c.status) ++rows;
    ASSERT_EQ(log.rows.size(), rows);
    if (c.status) {
      EXPECT_EQ(log.rows.last()[0].toString(), QString::fromLatin1(c.status));
      // A NULL column reads as an empty text, so a null errCd matches it.
      EXPECT_EQ(log.rows.last()[11].toString(), c.errCd ? QString::fromLatin1(c.errCd) : QString());
      EXPECT_LE(log.rows.last()[12].toString().size(), 500);
    }
    if (c.box) {
      ASSERT_EQ(Messages().size(), 1);
      EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.box));
      EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 발송실패!!!"));
      EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
    } else if (c.result) {
      EXPECT_TRUE(Messages().isEmpty());
    } else {
      ASSERT_EQ(Messages().size(), 1) << "a failure always says so";
      EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 발송실패!!!"));
    }
  }
  // The long reason is the sixth case that logs a row, after True/123, the number, False, E100 and
  // the other letter case, hence index 5. Its 600 characters are cut to 500.
  EXPECT_EQ(Log(QStringLiteral("SMSLog_2030")).rows[5][12].toString(), QString(500, u'가'));
  // DefaultLimits() hands out one shared object, so the short limit would otherwise reach later
  // tests in the same process.
  soap::Client::DefaultLimits() = saved;
}

TEST_F(QuorrelServiceTest, ADeadServiceShowsOneBoxPerInitialisation) {
  SetInstallSetting(QStringLiteral("SmsWebServiceWsdl"), QStringLiteral("http://127.0.0.1:1/SMSWS/webservice/xSMSWebService.wsdl"));
  EXPECT_FALSE(InitSoapClient());
  EXPECT_FALSE(InitSoapClient());  // the caller's retry
  ASSERT_EQ(Messages().size(), 2);
  for (const auto& m : Messages()) {
    EXPECT_EQ(m.title, QStringLiteral("문자메시지 통신환경 연결실패!!!"));
    // The client's own Korean account and what to check; not the transfer's English.
    EXPECT_EQ(m.text, QStringLiteral("서비스에 연결할 수 없습니다.\r\n\r\n프로그램 관리자에게 문자메시지 서비스 주소("
                                     "http://127.0.0.1:1/SMSWS/webservice/xSMSWebService.wsdl)와 네트워크 연결, 서비스의 "
                                     "동작을 확인하도록 요청하여 주십시오."));
    EXPECT_EQ(m.icon, vb::vbCritical);
  }
  // A failed initialisation still leaves a client held, so ReleaseSoapClient is due after a
  // failure too.
  EXPECT_TRUE(SoapClientHeld());
  ClearMessages();
  ASSERT_TRUE(DBOpenTenant());
  // The send on this client fails with its own single box.
  EXPECT_FALSE(SendSMSWeb(QString(), QStringLiteral("01011112222"), QString(), QStringLiteral("x"), QString(), QString(),
                          QString(), QString()));
  EXPECT_EQ(Messages().size(), 1);
  // Closing the window lets the client and the lock go; a second release does nothing.
  Answer(vb::vbYes);
  ASSERT_TRUE(forms::Existing<frmSMSMain>()->Unload());
  EXPECT_FALSE(SoapClientHeld());
  EXPECT_FALSE(QuorrelHoldsLock());
  ReleaseSoapClient();
  EXPECT_FALSE(SoapClientHeld());
}

TEST_F(QuorrelServiceTest, AYearWithoutATableGetsOneAndAnUnloggedSendNamesItsNumber) {
  OpenRun();
  Service().Script({Text::Text(SmsAnswer("True", "501", "", ""))});
  EXPECT_TRUE(SendSMSWeb(QStringLiteral("홍"), QStringLiteral("01011112222"), QString(), QStringLiteral("x"),
                         QStringLiteral("2051:03:01:09:00"), QString(), QString(), QString()));
  ASSERT_EQ(Log(QStringLiteral("SMSLog_2051")).rows.size(), 1);
  EXPECT_TRUE(Messages().isEmpty());

  // A table that cannot take the row: the service took the message.
  Exec("CREATE TABLE SMSLog_2052 (Other INTEGER)");
  Service().Script({Text::Text(SmsAnswer("True", "777", "", ""))});
  EXPECT_TRUE(SendSMSWeb(QStringLiteral("홍"), QStringLiteral("01011112222"), QString(), QStringLiteral("x"),
                         QStringLiteral("2052:03:01:09:00"), QString(), QString(), QString()));
  // The table exists but lacks the log's columns, so the insert fails. The send still returns
  // true, because the service took the message. The first box is the database error; the second
  // gives number 777, the only trace left of the send.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].title, QStringLiteral(" - 오류!!!"));
  EXPECT_TRUE(Messages()[1].text.contains(QStringLiteral("(번호 777)"))) << Messages()[1].text.toStdString();
  EXPECT_EQ(Messages()[1].title, QStringLiteral("문자메시지 발송기록"));

  // The next message of the run still goes through and is logged.
  ClearMessages();
  Service().Script({Text::Text(SmsAnswer("True", "502", "", ""))});
  EXPECT_TRUE(SendSMSWeb(QStringLiteral("홍"), QStringLiteral("01011112222"), QString(), QStringLiteral("y"),
                         QStringLiteral("2051:03:02:09:00"), QString(), QString(), QString()));
  EXPECT_EQ(Log(QStringLiteral("SMSLog_2051")).rows.size(), 2);
  EXPECT_TRUE(Messages().isEmpty());
  // Only four digits make a table name.
  EXPECT_EQ(SmsLogTable(QStringLiteral(" 2012-01")), QStringLiteral("SMSLog_2012"));
  // Only the four digits enter the name, so nothing behind them reaches the SQL text it is joined
  // into.
  EXPECT_EQ(SmsLogTable(QStringLiteral("2012; DROP TABLE SMSSetup")), QStringLiteral("SMSLog_2012"));
  // Too short, or a character other than a digit among the first four.
  for (const char* bad : {"", "201", "20a2", "'201", "x2012"})
    EXPECT_EQ(SmsLogTable(QString::fromLatin1(bad)), QString()) << bad;
}

TEST_F(QuorrelServiceTest, ACancelRefusedKeepsTheRowAndAnAcceptedOneRemovesIt) {
  OpenRun();
  Service().Script({Text::Text(SmsAnswer("True", "900", "", ""))});
  ASSERT_TRUE(SendSMSWeb(QStringLiteral("홍"), QStringLiteral("01011112222"), QString(), QStringLiteral("x"),
                         QStringLiteral("2030:05:01:10:00"), QString(), QString(), QString()));
  // The cancel needs two keys: SMSKey finds the log row, while 900 is the service's own number for
  // the message.
  const QString key = Scalar("SELECT SMSKey FROM SMSLog_2030 WHERE SMSNo = '900'").toString();
  ASSERT_FALSE(key.isEmpty());

  Service().Script({Text::Text(SmsAnswer("False", "900", "E200", "이미 발송"))});
  // The year is given here as a whole send time and below as plain 2030; SmsLogTable makes
  // SMSLog_2030 of both.
  EXPECT_FALSE(DeleteSMSWeb(key, QStringLiteral("900"), QStringLiteral("2030-05-01-10-00"), QString(), QString(), QString()));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSLog_2030").toInt(), 1);
  const auto call = Service().Calls().last();
  EXPECT_EQ(call.operation, QStringLiteral("DeleteSMS"));
  // The service gets the message number; SMSKey and the year stay on this side.
  EXPECT_EQ(call.args, (QStringList{"shop", "pw", "shop.example", "900", "", "", ""}));

  Service().Script({Text::Text(SmsAnswer("True", "900", "", ""))});
  EXPECT_TRUE(DeleteSMSWeb(key, QStringLiteral("900"), QStringLiteral("2030"), QString(), QString(), QString()));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSLog_2030").toInt(), 0);
  EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace

namespace {

// The service's error text in the failure box as a person sees it: the
// scripts step aside, so the real box is shown; it is read and closed.
TEST_F(QuorrelServiceTest, TheServicesErrorTextShowsAsPlainTextNotAsAPage) {
  FixClock(QStringLiteral("2026-05-14 14:05:30"));
  OpenRun();
  const QString spoof = QStringLiteral("<h1>SPOOF</h1><a href=\"http://evil.example/\">여기</a>");
  Service().Script({Text::Text(SmsAnswer("False", "0", "E100", spoof))});
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        // Qt's own object name for the text label inside a QMessageBox.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = label ? label->text() : QString();
        format = label ? label->textFormat() : Qt::AutoText;
        // Ends the box's modal loop; without it SendSMSWeb would not return.
        box->done(0);
      }
  });
  // Started before the send, which blocks while the box is open; the timer still fires inside the
  // box's event loop.
  poll.start(10);
  testhooks::Uninstall();
  const bool sent = SendSMSWeb(QStringLiteral("김"), QStringLiteral("010-1234-5678"), QStringLiteral("02-555-0100"),
                               QStringLiteral("안녕"), QString(), QString(), QString(), QString());
  // Puts a hook back, so that an unexpected box fails the test again.
  testhooks::Install([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
  EXPECT_FALSE(sent);
  EXPECT_EQ(shown, QStringLiteral("문자발송 실패!!! :  실패코드 = E100 실패사유 = ") + spoof);
  // `format` starts as AutoText, so this also fails when no label was found. Under AutoText Qt
  // could render the tags as a heading and a link.
  EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace
