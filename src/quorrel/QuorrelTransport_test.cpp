/*
 * Drives the send and cancel dialog against a local test service and compares the calls that
 * arrive, the rows in SMSLog and the message boxes with what is expected. The send tests fill the
 * recipients' grid, click the window's send button and act inside the modal dialog from a
 * callback, because the click returns only when the dialog has closed. The cancel test fills the
 * history grid and opens the dialog directly. The fixture starts service, account and window in
 * that order and fixes the clock, on which the reservation checks depend.
 */
#include "quorrel/QuorrelTransport.h"

#include "core/ModSpread.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "platform/soap/SoapClient.h"
#include "quorrel/QuorrelTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTest>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using Dialog = quorrel::MakeSMSTransport;
using Text = SmsSoapTestService;

const QString kSentText = QStringLiteral("정상적으로 문자 메시지가 전송 되었습니다.");
const QString kNoneSentText = QStringLiteral("전송된 문자메시지가 없습니다. 핸드폰번호가 없거나 잘못된 형식입니다.");

class QuorrelTransportTest : public QuorrelTest {
 protected:
  // The service comes first because starting it writes its address into the settings, and the
  // account is stored before the window starts. Messages from the start itself are dropped, so the
  // tests can count from none.
  void SetUp() override {
    QuorrelTest::SetUp();
    FixClock(QStringLiteral("2026-05-14 14:05:30"));
    ASSERT_TRUE(Service().Running()) << Service().Error().toStdString();
    PutAccount();
    w = StartQuorrel();
    ASSERT_NE(w, nullptr);
    ClearMessages();
  }
  // The grid is set up anew, so nothing of an earlier case stays in it. List entry 0 goes to grid
  // row 1, with the name in column 2 and the number in column 3, where SendSMSList reads them.
  void Rows(const QList<QPair<QString, QString>>& rows) {
    InitPerSendGrid(w->fpSpread);
    for (int r = 0; r < rows.size(); ++r) {
      w->fpSpread->SetText(2, r + 1, rows[r].first);
      w->fpSpread->SetText(3, r + 1, rows[r].second);
    }
  }
  // The send button of the window, with `inDialog` acting in the dialog;
  // false when no dialog opened.
  bool Send(const std::function<void(Dialog&)>& inDialog) {
    // The handler is registered before the click, since the click blocks while the dialog is open.
    // `inDialog` has to end with the dialog closed: a run closes it by itself, otherwise the close
    // button BtnSendS(1) must be clicked.
    bool opened = false;
    OnModal("MakeSMSTransport", [&](Form& f) {
      opened = true;
      inDialog(static_cast<Dialog&>(f));
    });
    w->BtnSend(0)->click();
    return opened;
  }
  // Each send as "number|text|moment", in the order of arrival. The moment is empty for a message
  // sent at once, so such an entry ends in a bar; calls of other operations are left out.
  QStringList SendCalls() {
    QStringList out;
    for (const auto& c : Service().Calls())
      if (c.operation == QLatin1String("SendSMS")) out << c.args[4] + u'|' + c.args[5] + u'|' + c.args[7];
    return out;
  }
  // Each logged message as "status|name". Sorting by SMSKey makes the order fixed, so the whole
  // list can be compared.
  QStringList LogRows(const char* year = "2026") {
    QStringList out;
    for (const auto& row : Query(QStringLiteral("SELECT SMSStatus, SendNm FROM SMSLog_%1 ORDER BY SMSKey").arg(year)).rows)
      out << row[0].toString() + u'|' + row[1].toString();
    return out;
  }
  frmSMSMain* w = nullptr;
};

// Each refused case has one thing wrong, so its message shows which check spoke. The callback's
// length is tested on both sides of its limit: 8 characters are refused, 9 open the dialog.
TEST_F(QuorrelTransportTest, TheSendButtonChecksTheViewFirst) {
  const struct {
    const char* what;
    const char* message;
    const char* number;
    const char* callback;
    const char* refusal;  // nullptr: the dialog opens
  } cases[] = {
      {"no message", "  ", "010-1111-2222", "02-555-0100", "문자메시지 내용을 입력하여 주십시오."},
      {"no number", "안녕", "", "02-555-0100", "문자메시지를 받는사람 번호를 입력하여 주십시오."},
      {"no callback", "안녕", "010-1111-2222", "  ", "문자메시지를 보내는 사람번호를 입력하여 주십시오."},
      {"an 8-character callback", "안녕", "010-1111-2222", "02555010", "올바른 보내는 사람번호를 입력하여 주십시오."},
      {"a 9-character callback", "안녕", "010-1111-2222", "025550100", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    Rows({{QStringLiteral("김"), QString::fromUtf8(c.number)}});
    w->TxtPerSendMsg->setPlainText(QString::fromUtf8(c.message));
    {
      const QSignalBlocker asTyped(w->txtSendNo);  // not reshaped by the phone mask
      w->txtSendNo->setText(QString::fromUtf8(c.callback));
    }
    // The dialog is closed without a run, so the service must still have no calls after the last
    // case, the one that passes the checks.
    const bool opened = Send([](Dialog& d) { d.BtnSendS(1)->click(); });
    EXPECT_EQ(opened, c.refusal == nullptr);
    if (c.refusal) {
      ASSERT_EQ(Messages().size(), 1);
      EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.refusal));
      EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지"));
      EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
    } else {
      EXPECT_TRUE(Messages().isEmpty());
    }
  }
  EXPECT_TRUE(Service().Calls().isEmpty());
}

// No service set up: one message says so, and nothing is sent, logged or
// blamed on the recipients' numbers; the same for a cancel.
TEST_F(QuorrelTransportTest, WithoutAServiceSetUpOneMessageSaysSoAndNothingIsSent) {
  // The service started in SetUp keeps running, so the empty call list at the end shows that
  // nothing was tried, not that nothing was listening.
  SetInstallSetting("SmsWebServiceWsdl", "");
  SetInstallSetting("SmsWebServiceHost", "");
  Rows({{QStringLiteral("김민수"), QStringLiteral("010-1111-2222")}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안녕"));
  w->txtSendNo->setText(QStringLiteral("02-555-0100"));
  ASSERT_TRUE(Send([](Dialog& d) { d.BtnSendS(0)->click(); }));
  EXPECT_EQ(MessageTexts(),
            QStringList{QStringLiteral("웹서비스 문자발송이 설정되어 있지 않아 문자메시지를 보내거나 취소할 수 없습니다.\r\n\r\n"
                                       "프로그램 관리자에게 문자메시지 서비스 주소의 설정을 요청하여 주십시오.")});
  EXPECT_EQ(LastMessage().title, QStringLiteral("문자메시지 통신환경 연결실패!!!"));
  EXPECT_TRUE(Service().Calls().isEmpty());
}

// The test service's description, changed by `tamper`, served on its own by
// python3's http.server at the same path.
class TamperedDescription {
 public:
  // Fetches the real description, changes it, stores it in a temporary folder and serves that
  // folder. The object must live as long as its address is in use, since the destructor stops the
  // server.
  TamperedDescription(const QString& wsdlUrl, const std::function<QByteArray(QByteArray)>& tamper) {
    QProcess fetch;
    fetch.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())"),
                 wsdlUrl});
    fetch.waitForFinished(10000);
    wsdl_ = tamper(fetch.readAllStandardOutput());
    // The path below the folder has to match the one in Url(), because http.server maps the
    // request path straight to a file.
    const QString file = dir_.filePath(QStringLiteral("SMSWS/webservice/xSMSWebService.wsdl"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(wsdl_);
    // Closing flushes the file, so the server finds the whole description when it is asked for.
    f.close();
    // Listening on port 0 lets the system choose a free port. The probe is closed again so that
    // http.server can bind that number.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                   QStringLiteral("--directory"), dir_.path(), QString::number(port_)});
    server_.waitForStarted(10000);
    // A started process is not yet a listening one, so the port is tried until a connection
    // succeeds, at most 100 times with a pause of 50 ms between tries.
    for (int i = 0; i < 100; ++i) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, port_);
      if (s.waitForConnected(100)) break;
      QThread::msleep(50);
    }
  }
  // The wait after the kill lets the process end before its members go, above all the folder it
  // serves.
  ~TamperedDescription() {
    server_.kill();
    server_.waitForFinished(5000);
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/SMSWS/webservice/xSMSWebService.wsdl").arg(port_); }
  QByteArray Wsdl() const { return wsdl_; }

 private:
  // Declared before server_ and therefore destroyed after it: the folder is removed only when the
  // process object is gone.
  QTemporaryDir dir_;
  QProcess server_;
  quint16 port_ = 0;
  QByteArray wsdl_;
};

// A description that is refused, or a service out of reach, is said once,
// in Korean, with what the administrator should check and every recipient
// listed as not sent; nothing goes to the service, nothing is blamed on the
// numbers, and no text of the transfer or name out of the description shows.
TEST_F(QuorrelTransportTest, ARefusedOrUnreachableServiceIsSaidOnceAndNobodyIsSent) {
  const QString real = Service().WsdlUrl();
  // Takes a free port and gives it up again, which yields an address where nothing listens.
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const QString dead = QStringLiteral("http://127.0.0.1:%1/SMSWS/webservice/xSMSWebService.wsdl").arg(closed.serverPort());
  closed.close();
  const QString checkAddress = QStringLiteral(")가 올바른 문자메시지 서비스를 가리키는지 확인하도록 요청하여 주십시오.");
  const QString checkNetwork = QStringLiteral(")와 네트워크 연결, 서비스의 동작을 확인하도록 요청하여 주십시오.");
  const struct {
    const char* what;
    std::function<QByteArray(QByteArray)> tamper;  // empty: the dead address
    QString fault, check;
    bool endpointAllowed = false;  // the description's endpoint named in the settings
  } cases[] = {
      {"a soapAction with CR LF",
       [](QByteArray w) { return w.replace("soapAction=\"", "soapAction=\"x&#13;&#10;X-Injected: 1"); },
       QStringLiteral("서비스 설명(WSDL)을 읽을 수 없습니다."), checkAddress, true},
      {"an endpoint of another origin",
       [](QByteArray w) { return w.replace("location=\"http://127.0.0.1:", "location=\"http://127.0.0.2:"); },
       QStringLiteral("서비스 설명(WSDL)이 다른 서버의 주소를 가리키고 있어 연결하지 않습니다."), checkAddress},
      {"no service at the address", {}, QStringLiteral("서비스에 연결할 수 없습니다."), checkNetwork},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TamperedDescription> served;
    QString address = dead;
    if (c.tamper) {
      served = std::make_unique<TamperedDescription>(real, c.tamper);
      // Both replacements leave empty input empty, so a failed fetch would make the two sides
      // equal and is caught here, before it can pass for a refused description.
      ASSERT_NE(served->Wsdl(), c.tamper(QByteArray())) << "nothing was fetched";
      address = served->Url();
    }
    // The changed copy is served on a port of its own while its endpoint still names the test
    // service's port. The first case therefore names that endpoint in the settings, so that the
    // soapAction is what gets refused and not the other origin. Without a served copy the match is
    // empty.
    const QRegularExpressionMatch endpoint =
        QRegularExpression(QStringLiteral("location=\"([^\"]+)\"")).match(served ? QString::fromUtf8(served->Wsdl()) : QString());
    SetInstallSetting("SmsWebServiceEndpoint", c.endpointAllowed ? endpoint.captured(1) : QString());
    SetInstallSetting("SmsWebServiceWsdl", address);
    ClearMessages();
    // The row "서울" holds a landline number. It is no sendable row, so the list of unsent
    // recipients expected below has three names, not four.
    Rows({{"김", "010-1111-2222"}, {"이", "010-3333-4444"}, {"서울", "02-555-1234"}, {"박", "011-555-6666"}});
    w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
    ASSERT_TRUE(Send([&](Dialog& d) { d.BtnSendS(0)->click(); }));
    ASSERT_EQ(MessageTexts().size(), 1) << MessageTexts().join(u'|').toStdString();
    const QString text = LastMessage().text;
    EXPECT_EQ(text, QStringLiteral("문자메시지 서비스에 연결하지 못해 문자메시지를 보내지 않았습니다.\r\n") + c.fault +
                        QStringLiteral("\r\n\r\n프로그램 관리자에게 문자메시지 서비스 주소(") + address + c.check +
                        QStringLiteral("\r\n\r\n※ 미발송 : 김 010-1111-2222\r\n※ 미발송 : 이 010-3333-4444\r\n※ 미발송 : 박 "
                                       "011-555-6666"));
    EXPECT_EQ(LastMessage().title, QStringLiteral("문자메시지 통신환경 연결실패!!!"));
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
    // With the address and the word WSDL taken out, not one Latin letter may be left. Error text
    // of the transfer, or a name from the description, would show up here.
    QString words = text;
    words.remove(address).remove(QStringLiteral("WSDL"));
    EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
  }
  // Checked after all the cases: the real service was running throughout and still got no call,
  // and no unsent message was logged.
  EXPECT_TRUE(Service().Calls().isEmpty());
  EXPECT_TRUE(LogRows().isEmpty());
}

// The numbers reach the service as typed, with or without hyphens; "0191234567" has exactly the
// ten characters needed. Both placeholders are filled wherever they occur, while "[회신번호]" is not
// one of them and stays in the text.
TEST_F(QuorrelTransportTest, ThreeRecipientsAmongTwentyRowsGetTheirMergedMessage) {
  Rows({{"김민수", "010-1111-2222"}, {"이영희", "0191234567"}, {"박철수", "011-333-4444"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("[받는사람]님 [보내는사람] [받는사람]/[보내는사람] [회신번호]"));
  QString total, status, success, failure;
  // The total is read before the run, the other counters after it. All of them are read inside the
  // callback, because the dialog is no longer registered once Send returns.
  ASSERT_TRUE(Send([&](Dialog& d) {
    total = d.LblSendSMS(0)->text();
    d.BtnSendS(0)->click();
    status = d.lblStatus->text();
    success = d.LblSendSMS(1)->text();
    failure = d.LblSendSMS(2)->text();
  }));
  EXPECT_EQ(total, QStringLiteral("3"));
  EXPECT_EQ(status, QStringLiteral("총 발송건수 : 3건 / 현 발송 건수 : 3건"));
  EXPECT_EQ(success, QStringLiteral("3"));
  EXPECT_EQ(failure, QStringLiteral("0"));
  EXPECT_EQ(SendCalls(), (QStringList{"010-1111-2222|김민수님 한빛렌탈 김민수/한빛렌탈 [회신번호]|",
                                      "0191234567|이영희님 한빛렌탈 이영희/한빛렌탈 [회신번호]|",
                                      "011-333-4444|박철수님 한빛렌탈 박철수/한빛렌탈 [회신번호]|"}));
  EXPECT_EQ(LogRows(), (QStringList{"1|김민수", "1|이영희", "1|박철수"}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, kSentText);
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메세지 전송 완료!!!"));
  EXPECT_EQ(Messages()[0].icon, vb::vbInformation);
  EXPECT_EQ(forms::Find(QStringLiteral("MakeSMSTransport")), nullptr) << "the box comes after the dialog went";
  // The client was released and the busy state taken back, so the next run can start from the
  // beginning.
  EXPECT_FALSE(SoapClientHeld());
  EXPECT_EQ(gBusy, 0);
}

// Each row drops out for another reason: "02-555-1234" and "013-1234-5678" have no accepted mobile
// prefix, "010123456" has only 9 characters, and the last number would do but its row is hidden.
TEST_F(QuorrelTransportTest, NumbersThatAreNoMobileOfTenCharactersAreSkipped) {
  Rows({{"서울", "02-555-1234"}, {"옛번호", "013-1234-5678"}, {"짧은", "010123456"}, {"숨김", "010-9999-0000"}});
  // SetRowHidden acts on the current row, so row 4 has to be selected first.
  w->fpSpread->SetRow(4);
  w->fpSpread->SetRowHidden(true);
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안녕"));
  QString total;
  ASSERT_TRUE(Send([&](Dialog& d) {
    total = d.LblSendSMS(0)->text();
    d.BtnSendS(0)->click();
  }));
  EXPECT_EQ(total, QStringLiteral("3")) << "the hidden row is no target";
  EXPECT_TRUE(Service().Calls().isEmpty());
  ASSERT_EQ(Messages().size(), 1);
  // Nothing was tried, so successes and failures are both 0, and that is what leads to the text
  // that blames the numbers.
  EXPECT_EQ(Messages()[0].text, kNoneSentText) << "skipped rows are not listed";
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메세지 전송 실패!!!"));
  EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
}

TEST_F(QuorrelTransportTest, APartWayFailureNamesExactlyTheRowsThatDidNotGo) {
  soap::Limits saved = soap::Client::DefaultLimits();
  // Shorter than the 4 seconds the stalling answer takes, so that call runs into the limit. The
  // limits are shared by later clients, hence the saved copy that is put back at the end.
  soap::Client::DefaultLimits().totalSeconds = 3;
  const QString ok = SmsAnswer("True", "11", "", "");
  const struct {
    const char* what;
    QList<QJsonObject> answers;
    // Calls expected in this case alone. With three recipients, 2 means the run ended at the
    // second row and the third was never tried.
    int calls;
    const char* success;
    const char* failure;
    // A refusal is logged with status 2. A call without a readable answer leaves no row, though it
    // counts as a failure.
    QStringList log;
    const char* closing;
    const char* reason = nullptr;  // in the failure box
  } cases[] = {
      {"the first refused", {Text::Text(SmsAnswer("True", "0", "E100", "잔액부족")), Text::Text(ok)}, 3, "2", "1",
       {"2|김", "1|이", "1|박"},
       "정상적으로 문자 메시지가 전송 되었습니다.\r\n\r\n※ 미발송 : 김 010-1111-2222"},
      {"the service stalls at the second", {Text::Text(ok), Text::Text(ok, 4)}, 2, "1", "1", {"1|김"},
       "정상적으로 문자 메시지가 전송 되었습니다.\r\n\r\n※ 미발송 : 이 010-3333-4444 (응답없음)\r\n※ 미발송 : 박 "
       "011-555-6666", "실패사유 = 서비스의 응답 시간이 초과되었습니다."},
      // Garbage is no answer to log: that message counts as not sent, the run goes on.
      {"garbage at the second", {Text::Text(ok), Text::Garbage(QStringLiteral("<html>502 Bad Gateway")), Text::Text(ok)},
       3, "2", "1", {"1|김", "1|박"}, "정상적으로 문자 메시지가 전송 되었습니다.\r\n\r\n※ 미발송 : 이 010-3333-4444",
       "실패사유 = 서비스의 응답을 읽을 수 없습니다."},
      // The connection closes mid-reply: the service may have the message, the run ends.
      {"the reply cut off at the second", {Text::Text(ok), Text::CutOff(), Text::Text(ok)}, 2, "1", "1", {"1|김"},
       "정상적으로 문자 메시지가 전송 되었습니다.\r\n\r\n※ 미발송 : 이 010-3333-4444 (응답없음)\r\n※ 미발송 : 박 "
       "011-555-6666",
       "실패사유 = 서비스가 응답을 마치기 전에 연결이 끊어졌습니다."},
      // Last: the service is gone afterwards.
      {"the service stops after the first", {Text::Text(ok), Text::Stop()}, 2, "1", "1", {"1|김"},
       "정상적으로 문자 메시지가 전송 되었습니다.\r\n\r\n※ 미발송 : 이 010-3333-4444 (응답없음)\r\n※ 미발송 : 박 "
       "011-555-6666",
       "실패사유 = 서비스가 응답을 마치기 전에 연결이 끊어졌습니다."},
  };
  // The service keeps its calls from case to case, so the expected number is a running sum: 3, 5,
  // 8, 10, 12.
  int calls = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    Exec("DELETE FROM SMSLog_2026");
    Service().Script(c.answers);
    Rows({{"김", "010-1111-2222"}, {"이", "010-3333-4444"}, {"박", "011-555-6666"}});
    w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
    QString success, failure;
    ASSERT_TRUE(Send([&](Dialog& d) {
      d.BtnSendS(0)->click();
      success = d.LblSendSMS(1)->text();
      failure = d.LblSendSMS(2)->text();
    }));
    calls += c.calls;
    EXPECT_EQ(Service().Calls().size(), calls);
    EXPECT_EQ(success, QString::fromLatin1(c.success));
    EXPECT_EQ(failure, QString::fromLatin1(c.failure));
    EXPECT_EQ(LogRows(), c.log);
    // The failed call shows its own box first and the run's closing box follows. The second one is
    // the completed box in all five cases, because one message always got through.
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 발송실패!!!"));
    if (c.reason) EXPECT_TRUE(Messages()[0].text.contains(QString::fromUtf8(c.reason))) << Messages()[0].text.toStdString();
    EXPECT_EQ(Messages()[1].text, QString::fromUtf8(c.closing));
    EXPECT_EQ(Messages()[1].title, QStringLiteral("문자메세지 전송 완료!!!"));
    // The one-at-a-time service finishes a stalled call first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Service().Busy(); }, 10000));
  }
  soap::Client::DefaultLimits() = saved;
}

// The limit is tested on both sides: for 14:05 the clock at 14:03 leaves two minutes and is
// refused, at 14:02 it leaves three and is accepted.
TEST_F(QuorrelTransportTest, AReservationIsCheckedAgainstTheClockAndSentAsItsMoment) {
  Rows({{"김", "010-1111-2222"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("예약"));
  const QString title = QStringLiteral("문자메세지 발송시간");
  const struct {
    const char* what;
    const char* now;
    QDate day;
    // Both are indexes into the combo lists. Hours start at "00시", so 14 is "14시"; minutes go in
    // steps of five, so 1 is "05분".
    int hour, minuteStep;
    const char* refusal;  // nullptr: sent
  } cases[] = {
      {"yesterday", "2026-05-14 14:00:00", QDate(2026, 5, 13), 15, 0, "잘못된 일시선택입니다. 다시 선택하여 주십시오."},
      {"two minutes ahead", "2026-05-14 14:03:00", QDate(2026, 5, 14), 14, 1,
       "보낼 시간을 현재시간으로 부터 3분 이후로 설정하여 주십시오. "},
      {"three minutes ahead", "2026-05-14 14:02:00", QDate(2026, 5, 14), 14, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    FixClock(QString::fromLatin1(c.now));
    bool stayed = false;
    ASSERT_TRUE(Send([&](Dialog& d) {
      d.ChkTime->click();
      d.DTPicker1->SetDate(c.day);
      d.CbTime->setCurrentIndex(c.hour);
      d.CbMintue->setCurrentIndex(c.minuteStep);
      d.BtnSendS(0)->click();
      // After a refusal the dialog is still registered and has to be closed by hand. After a run
      // it has unloaded itself, so the close button is clicked only if it stayed.
      stayed = forms::Find(QStringLiteral("MakeSMSTransport")) != nullptr;
      if (stayed) d.BtnSendS(1)->click();
    }));
    EXPECT_EQ(stayed, c.refusal != nullptr);
    ASSERT_EQ(Messages().size(), 1);
    if (c.refusal) {
      EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.refusal));
      EXPECT_EQ(Messages()[0].title, title);
    } else {
      EXPECT_EQ(Messages()[0].text, kSentText);
    }
  }
  // One call for three cases: the two refused times never reached the service. The service gets
  // the moment with colons between all its parts, the log has it with hyphens.
  EXPECT_EQ(SendCalls(), QStringList{"010-1111-2222|예약|2026:05:14:14:05"});
  EXPECT_EQ(Query("SELECT SendTime FROM SMSLog_2026").rows.value(0).value(0).toString(), QStringLiteral("2026-05-14-14-05"));
}

// Ten minutes are added, then the time goes up to the next step of five: 10:52 gives 11:02 and so
// 11:05. From 23:57 it is 00:07 and so 00:10, and the date has to move to the next day as well.
TEST_F(QuorrelTransportTest, TheProposedMomentIsTheFirstStepTenMinutesAhead) {
  Rows({{"김", "010-1111-2222"}});
  w->TxtPerSendMsg->setPlainText(QStringLiteral("예약"));
  const struct {
    const char* now;
    QDate day;
    const char *hour, *minute;
  } cases[] = {{"2026-05-14 10:52:00", QDate(2026, 5, 14), "11시", "05분"},
               {"2026-05-14 23:57:00", QDate(2026, 5, 15), "00시", "10분"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    FixClock(QString::fromLatin1(c.now));
    ASSERT_TRUE(Send([&](Dialog& d) {
      EXPECT_EQ(d.CbTime->count(), 1) << "only the placeholder before the tick";
      EXPECT_FALSE(d.CbTime->isEnabled());
      // Three clicks leave the box ticked, off in between. The first tick fills the lists, so the
      // counts of 24 and 12 after the second one show that they were not filled twice.
      d.ChkTime->click();
      d.ChkTime->click();
      EXPECT_FALSE(d.CbMintue->isEnabled());
      d.ChkTime->click();
      EXPECT_TRUE(d.CbMintue->isEnabled());
      EXPECT_EQ(d.CbTime->count(), 24) << "ticking again does not grow the lists";
      EXPECT_EQ(d.CbTime->itemText(0), QStringLiteral("00시"));
      EXPECT_EQ(d.CbTime->itemText(23), QStringLiteral("23시"));
      EXPECT_EQ(d.CbMintue->count(), 12);
      EXPECT_EQ(d.DTPicker1->Date(), c.day);
      EXPECT_EQ(d.CbTime->currentText(), QString::fromUtf8(c.hour));
      EXPECT_EQ(d.CbMintue->currentText(), QString::fromUtf8(c.minute));
      d.BtnSendS(1)->click();
    }));
  }
}

// Three rows cover the three outcomes: ticked with a number, ticked with the number 0, and not
// ticked. Only the first may lead to a call, whatever the service then answers.
TEST_F(QuorrelTransportTest, TheCancelModeCancelsTheTickedRowsThatHaveANumber) {
  Spread* s = w->fpSpreadSendList;
  // Fills the columns CancelSMSList reads: 1 and 3 for the call, 5 and 6 for the list of what was
  // not cancelled, 7 for the year. The tick is a picture in column 2. It is filled again for each
  // case, so every run starts from the same rows.
  auto fill = [&] {
    s->SetMaxCols(10);
    s->SetMaxRows(3);
    const char* const rows[3][4] = {{"41", "900", "김", "010-1111-2222"},
                                    {"42", "0", "이", "010-3333-4444"},
                                    {"43", "901", "박", "011-555-6666"}};
    for (int r = 1; r <= 3; ++r) {
      s->SetText(1, r, QString::fromLatin1(rows[r - 1][0]));
      s->SetText(3, r, QString::fromLatin1(rows[r - 1][1]));
      s->SetText(5, r, QString::fromUtf8(rows[r - 1][2]));
      s->SetText(6, r, QString::fromLatin1(rows[r - 1][3]));
      s->SetText(7, r, QStringLiteral("2026-05-20 09:00"));
      SetCellPicture2(s, 2, r, SmsCheckPicture(r == 3 ? 0 : 1));
    }
  };
  const struct {
    const char* what;
    QJsonObject answer;
    const char* text;
    const char* title;
  } cases[] = {
      {"taken", Text::Text(SmsAnswer("True", "900", "", "")), "정상적으로 문자 메시지를 발송 취소 하였습니다.",
       "문자메시지 취소 완료!!!"},
      {"refused", Text::Text(SmsAnswer("False", "900", "E200", "이미 발송")),
       "이미 전송이 되었거나 발송된 내역이 없는 문자메시지입니다.\r\n\r\n※ 미취소 : 김 010-1111-2222",
       "문자메시지 취소 실패!!!"},
      // The connection closes mid-reply: the service may have cancelled it, the run cannot say so.
      {"cut off", Text::CutOff(),
       "이미 전송이 되었거나 발송된 내역이 없는 문자메시지입니다.\r\n\r\n※ 미취소 : 김 010-1111-2222 (응답없음)",
       "문자메시지 취소 실패!!!"},
  };
  int calls = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    fill();
    // One answer is enough, since one call is expected per case.
    Service().Script({c.answer});
    QString caption, title, label, button, status;
    bool reserveShown = true;
    // Registered before OpenCancelDialog, which returns only when the dialog has closed. The texts
    // are read before the run and the status after it, while the dialog can still be asked.
    OnModal("MakeSMSTransport", [&](Form& f) {
      auto& d = static_cast<Dialog&>(f);
      caption = d.windowTitle();
      title = d.lblTitle(1)->text();
      label = d.Label1(0)->text();
      button = d.BtnSendS(0)->text();
      // isVisibleTo asks whether the box would show with its dialog, so the answer does not depend
      // on the dialog itself being on screen.
      reserveShown = d.ChkTime->isVisibleTo(&d);
      d.BtnSendS(0)->click();
      status = d.lblStatus->text();
    });
    quorrel::OpenCancelDialog(2);
    EXPECT_EQ(caption, QStringLiteral("문자메시지 예약취소"));
    EXPECT_EQ(title, QStringLiteral("문자메시지 예약취소"));
    EXPECT_EQ(label, QStringLiteral("취소 건수"));
    EXPECT_EQ(button, QStringLiteral("예약취소"));
    EXPECT_FALSE(reserveShown);
    // The total is the 2 passed to OpenCancelDialog. The processed count reaches 2 as well,
    // because the row numbered 0 counts although no call is made for it.
    EXPECT_EQ(status, QStringLiteral("총 취소건수 : 2건 / 현 취소 건수 : 2건"));
    ++calls;
    ASSERT_EQ(Service().Calls().size(), calls) << "the row numbered 0 and the unticked one are not sent";
    EXPECT_EQ(Service().Calls().last().operation, QStringLiteral("DeleteSMS"));
    EXPECT_EQ(Service().Calls().last().args[3], QStringLiteral("900"));
    // A refused or broken cancel shows no box of its own, unlike a failed send, which shows one
    // before the closing box. Here the closing box is the only message in all three cases.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(Messages()[0].title, QString::fromUtf8(c.title));
  }
}

}  // namespace
