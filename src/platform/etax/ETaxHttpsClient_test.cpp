/*
 * Runs the HTTPS client against a loopback TLS service that each test starts afresh, and checks
 * both what the client returns or throws and what reached the service. A test gets a client from
 * service_, calls it, then reads back the recorded requests and stored documents. To provoke
 * failures, scripts on the service replace its normal answers, or the client's own settings are
 * changed before the call. Arguments come from the service's own account, so a refusal in a test
 * is due to the one value that it alters.
 */
#include "platform/etax/ETaxHttpsClient.h"

#include "platform/etax/testing/ETaxStandIn.h"
#include "tests/support/BrowserCatcher.h"
#include "tests/support/MarrowbyTest.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <functional>

namespace {

using etax::testing::ETaxStandIn;

class ETaxServiceTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on against a service
  // that is not listening.
  void SetUp() override { ASSERT_TRUE(service_.Start()) << service_.Error().toStdString(); }

  // Runs `call` and gives the text of the ETaxError it must throw.
  static QString ErrorOf(const std::function<void()>& call) {
    // Only ETaxError is caught; an exception of another type leaves this function and fails the
    // test by itself.
    try {
      call();
    } catch (const etax::ETaxError& e) {
      return e.Text();
    }
    // Non-fatal, so the caller's comparison still runs, against an empty text, and a loop over
    // cases goes on to the next one.
    ADD_FAILURE() << "no ETaxError";
    return QString();
  }

  const ETaxStandIn::Account& a() const { return service_.AccountOf(); }

  // A loopback port that nobody listens on.
  static quint16 Unused() {
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, so
    // the number returned no longer has a listener behind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }

  ETaxStandIn service_;
};

// Hostile text in the document: it must arrive as it was sent.
const QString kETaxTestDocument = QStringLiteral(
    "<HiworksBillData><s_name>A <![CDATA[&]]>B +%20=&amp;</s_name><r_address>서울 ]]> <x></r_address>"
    "<remark>100% 한글 \"q\" 'a' ; DROP</remark></HiworksBillData>");

TEST_F(ETaxServiceTest, IssuesReadsTheStatusOfAndCancelsADocument) {
  auto client = service_.Client();
  // The service numbers documents from the count it holds: none yet gives 1, padded to ten digits.
  EXPECT_EQ(client.SendBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, kETaxTestDocument), "0000|ET0000000001");
  ASSERT_EQ(service_.Documents().size(), 1);
  EXPECT_EQ(service_.Documents().value("ET0000000001").Text, kETaxTestDocument);
  // Requests are kept in order of arrival, so index 0 is this send and index 1 the status query
  // that follows.
  const auto send = service_.Requests().at(0);
  EXPECT_EQ(send.Operation, "send");
  EXPECT_EQ(send.Fields.value("domain"), a().Domain);
  EXPECT_EQ(send.Fields.value("user"), a().UserId);
  EXPECT_EQ(send.Fields.value("partner"), a().PartnerId);

  // GetBillStatus takes partner, user, key, domain, while SendBill and CancelBill take domain,
  // key, user, partner. All are strings, so the compiler does not notice a swap; here it would
  // come back as a refusal code.
  EXPECT_EQ(client.GetBillStatus(a().PartnerId, a().UserId, a().LinkKey, a().Domain, "ET0000000001", 1),
            "ET0000000001||1 전송대기");
  EXPECT_EQ(service_.Requests().at(1).Fields.value("kind"), "1");
  service_.SetStatus("ET0000000001", "3 국세청 전송완료");
  EXPECT_EQ(client.GetBillStatus(a().PartnerId, a().UserId, a().LinkKey, a().Domain, "ET0000000001", 1),
            "ET0000000001||3 국세청 전송완료");

  // Unlike send, a successful cancel returns the bare code, since its reply carries no document
  // number.
  EXPECT_EQ(client.CancelBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, "ET0000000001"), "0000");
  EXPECT_TRUE(service_.Documents().value("ET0000000001").Cancelled);
  EXPECT_EQ(client.GetBillStatus(a().PartnerId, a().UserId, a().LinkKey, a().Domain, "ET0000000001", 1),
            "ET0000000001||9 발행취소");

  // A document the service does not know: the code alone, without "||".
  EXPECT_EQ(client.GetBillStatus(a().PartnerId, a().UserId, a().LinkKey, a().Domain, "ET404", 1), "4500");
  EXPECT_EQ(client.CancelBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, "ET404"), "4500");
}

TEST_F(ETaxServiceTest, AResultCodeComesBackAsTheReplysFirstFourCharacters) {
  auto client = service_.Client();
  // The entry with a leading space has four characters only if nothing trims it; trimmed, it would
  // be refused for its length.
  for (const char* code : {"1207", "4001", "2003", "9999", " 100"}) {
    SCOPED_TRACE(code);
    // A script is answered before the account and the document are looked at, so ET1 need not
    // exist for the calls below.
    service_.AnswerCode("send", code);
    service_.AnswerCode("cancel", code);
    service_.AnswerCode("status", code);
    EXPECT_EQ(client.SendBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, kETaxTestDocument), code);
    EXPECT_EQ(client.CancelBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, "ET1"), code);
    EXPECT_EQ(client.GetBillStatus(a().PartnerId, a().UserId, a().LinkKey, a().Domain, "ET1", 1), code);
  }
  // A success without a number is "0000" alone.
  service_.AnswerBody("send", "<etax_reply><code>0000</code></etax_reply>");
  // The same reply with a document number would give the code, a bar and the number.
  EXPECT_EQ(client.SendBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, kETaxTestDocument), "0000");
}

TEST_F(ETaxServiceTest, ARefusedAccountAnswers4007AndTheSiteIsNotOpened) {
  BrowserCatcher browser;
  auto client = service_.Client();
  const QString wrongKey = QStringLiteral("LK-wrong-0001");
  EXPECT_EQ(client.SendBill(a().Domain, wrongKey, a().UserId, a().PartnerId, kETaxTestDocument), "4007");
  EXPECT_EQ(client.CancelBill(a().Domain, wrongKey, a().UserId, a().PartnerId, "ET1"), "4007");
  EXPECT_EQ(client.GetBillStatus(a().PartnerId, a().UserId, wrongKey, a().Domain, "ET1", 1), "4007");
  // The service compares the domain before the user and key, so a wrong domain has its own code
  // even though the key is right.
  EXPECT_EQ(client.SendBill("other.example", a().LinkKey, a().UserId, a().PartnerId, kETaxTestDocument), "4000");
  // The partner is looked at only after domain, user and key have matched, so this call needs the
  // right key to reach 1009.
  EXPECT_EQ(client.SendBill(a().Domain, a().LinkKey, a().UserId, "", kETaxTestDocument), "1009");
  // The other three operations return a refusal code to the caller; OpenBillPage throws, with the
  // code inside the message.
  const QString text = ErrorOf([&] { client.OpenBillPage(wrongKey, a().UserId, a().Domain); });
  EXPECT_EQ(text, "전자세금계산서 서비스가 웹 페이지를 열어 주지 않았습니다. (오류번호 4007)");
  EXPECT_TRUE(browser.opened.isEmpty());
  EXPECT_TRUE(service_.Documents().isEmpty());
}

TEST_F(ETaxServiceTest, AServiceThatDoesNotAnswerEndsInTheBoundedWait) {
  // The request is still read and recorded, which is what the count at the end relies on.
  service_.Stall("send");
  // As the screens reach it: through MakeClient().
  etax::testing::ScopedClientFactory use(service_.Factory(1));
  EXPECT_EQ(ErrorOf([&] {
              etax::MakeClient()->SendBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, kETaxTestDocument);
            }),
            "전자세금계산서 서비스가 제한 시간 안에 응답하지 않았습니다.");
  // A client that tried again after the timeout would show up here as a second request.
  EXPECT_EQ(service_.Requests().size(), 1);
}

TEST_F(ETaxServiceTest, AReplyThatIsNotTheServicesDocumentIsAnError) {
  // Filled with each reason, this must equal what BadReplyText builds, including the space and the
  // parentheses.
  const QString bad = QStringLiteral("전자세금계산서 서비스의 응답이 올바른 문서가 아닙니다. (%1)");
  struct BadReply {
    QByteArray body;
    int httpStatus;
    QString text;
  };
  // Each body breaks one rule. The long one holds 1024 * 1024 filler bytes plus its tags, and as
  // ReadReply has no length limit, that refusal has to come from the client. The last two show
  // that the HTTP status decides first: a well-formed success sent with 500 is still an error, and
  // a 302 is reported, not followed.
  const QList<BadReply> cases = {
      {"", 200, bad.arg("비어 있습니다")},
      {"0000|ET1", 200, bad.arg("XML 문서가 아닙니다")},
      {"<html><body>Service Unavailable</body></html>", 200, bad.arg("최상위 요소가 etax_reply가 아닙니다")},
      {"<etax_reply><code>0000</code><document_no>ET1", 200, bad.arg("문서가 끝나지 않았습니다")},
      {"<etax_reply><document_no>ET1</document_no></etax_reply>", 200, bad.arg("결과 코드가 없습니다")},
      {"<etax_reply><code>000</code></etax_reply>", 200, bad.arg("결과 코드가 네 글자가 아닙니다")},
      {"<etax_reply><code>00000</code></etax_reply>", 200, bad.arg("결과 코드가 네 글자가 아닙니다")},
      {"<etax_reply><code>0000</code><code>4007</code></etax_reply>", 200, bad.arg("결과 코드가 두 번 있습니다")},
      {"<etax_reply><code><b>0000</b></code></etax_reply>", 200, bad.arg("XML 문서가 아닙니다")},
      {"<etax_reply><code>0000</code></etax_reply><etax_reply/>", 200, bad.arg("XML 문서가 아닙니다")},
      {"<!DOCTYPE etax_reply [<!ENTITY n \"ET1\">]><etax_reply><code>0000</code><document_no>&n;</document_no>"
       "</etax_reply>",
       200, bad.arg("DTD가 있습니다")},
      {QByteArray("<etax_reply><code>0000</code><document_no>") + QByteArray(1024 * 1024, 'x') +
           "</document_no></etax_reply>",
       200, bad.arg("응답이 너무 깁니다")},
      {"<etax_reply><code>0000</code><document_no>ET1</document_no></etax_reply>", 500,
       "전자세금계산서 서비스가 요청을 처리하지 못했습니다. (HTTP 500)"},
      {"moved", 302, "전자세금계산서 서비스가 요청을 처리하지 못했습니다. (HTTP 302)"},
  };
  auto client = service_.Client();
  for (const BadReply& c : cases) {
    // Cut to 80 bytes so that a failure in the long case does not print a megabyte.
    SCOPED_TRACE(c.body.left(80).toStdString());
    // Replaces the script of the case before, so one client and one service serve the whole table.
    service_.AnswerBody("send", c.body, c.httpStatus);
    EXPECT_EQ(ErrorOf([&] { client.SendBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, kETaxTestDocument); }),
              c.text);
  }
  // The readers of the other operations are the same.
  service_.AnswerBody("status", "<etax_reply><status>1</status></etax_reply>");
  EXPECT_EQ(ErrorOf([&] { client.GetBillStatus(a().PartnerId, a().UserId, a().LinkKey, a().Domain, "ET1", 1); }),
            bad.arg("결과 코드가 없습니다"));
}

// Issue 54: a link key passed to the web page never appears in the address.
TEST_F(ETaxServiceTest, ALinkKeyPassedToTheWebPageNeverAppearsInTheAddress) {
  BrowserCatcher browser;
  auto client = service_.Client();
  EXPECT_EQ(client.OpenBillPage(a().LinkKey, a().UserId, a().Domain), "0000");
  ASSERT_EQ(browser.opened.size(), 1);
  // The address opened must be exactly the one the service issued, ticket included.
  EXPECT_EQ(browser.opened.at(0), service_.PagesIssued().at(0));
  EXPECT_FALSE(browser.opened.at(0).contains(a().LinkKey));
  // The results are ignored; these calls only put one request of each remaining operation on
  // record. ET0000000001 is the number this send receives.
  client.SendBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, kETaxTestDocument);
  client.GetBillStatus(a().PartnerId, a().UserId, a().LinkKey, a().Domain, "ET0000000001", 1);
  client.CancelBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, "ET0000000001");
  const auto requests = service_.Requests();
  ASSERT_EQ(requests.size(), 4);
  for (const auto& r : requests) {
    SCOPED_TRACE(r.Operation.toStdString());
    EXPECT_EQ(r.Fields.value("key"), a().LinkKey);  // in the body, and only there
    // The head is decoded first, so a key hidden by percent-encoding in the request line or a
    // header is found as well.
    EXPECT_FALSE(QUrl::fromPercentEncoding(r.Head).contains(a().LinkKey)) << r.Head.toStdString();
  }

  // A page address that carries the key is not opened.
  for (const QString& page : {QStringLiteral("https://127.0.0.1/bill?key=") + a().LinkKey,
                              QStringLiteral("https://127.0.0.1/bill/") + QUrl::toPercentEncoding(a().LinkKey, "", "-")}) {
    // The second address writes each '-' of the key as %2D, so a plain search of the address would
    // miss it; the key has to be looked for in the decoded form too.
    service_.AnswerBody("page", "<etax_reply><code>0000</code><page>" + page.toUtf8() + "</page></etax_reply>");
    EXPECT_EQ(ErrorOf([&] { client.OpenBillPage(a().LinkKey, a().UserId, a().Domain); }),
              "전자세금계산서 서비스의 응답이 올바른 문서가 아닙니다. (웹 페이지 주소가 올바른 https 주소가 아닙니다)");
  }
  service_.AnswerBody("page", "<etax_reply><code>0000</code><page>http://127.0.0.1/bill</page></etax_reply>");
  EXPECT_THROW(client.OpenBillPage(a().LinkKey, a().UserId, a().Domain), etax::ETaxError);
  // Still the one page from the start of the test: none of the three refused addresses was opened.
  EXPECT_EQ(browser.opened.size(), 1);
}

TEST_F(ETaxServiceTest, TheLinkKeyIsNeverInAnErrorText) {
  const QString refused = QStringLiteral("전자세금계산서 서비스에 연결할 수 없습니다.");
  const QString address = QStringLiteral("전자세금계산서 서비스 주소(ETaxApiUrl)가 계정이나 질의문이 없는 https 주소가 아닙니다.");
  struct Failure {
    const char* what;
    std::function<void(etax::ETaxHttpsClient&)> arrange;
    QString textStart;
  };
  // Each entry spoils one thing, either in the client's settings or in the service's script, and
  // names how the error must begin. Three of them place or could expose the key in a text the
  // client might quote: the two altered addresses and the echoing reply.
  const QList<Failure> failures = {
      {"certificate not trusted", [](etax::ETaxHttpsClient& c) { c.CaFile.clear(); }, refused},
      {"nobody listening",
       [this](etax::ETaxHttpsClient& c) { c.ServiceAddress = QStringLiteral("https://127.0.0.1:%1/etax").arg(Unused()); },
       refused},
      {"plain http", [this](etax::ETaxHttpsClient& c) { c.ServiceAddress.replace("https:", "http:"); }, address},
      {"account in the address",
       [this](etax::ETaxHttpsClient& c) { c.ServiceAddress.replace("https://", "https://u:" + a().LinkKey + "@"); }, address},
      {"query in the address", [this](etax::ETaxHttpsClient& c) { c.ServiceAddress += "?key=" + a().LinkKey; }, address},
      {"no address", [](etax::ETaxHttpsClient& c) { c.ServiceAddress.clear(); },
       QStringLiteral("전자세금계산서 서비스 주소가 설치 설정(ETaxApiUrl)에 없습니다.")},
      {"stalled", [this](etax::ETaxHttpsClient& c) {
         // Only the service's side is stalled here; the next line cuts the client's limit from 10
         // seconds to 1 to keep the case short.
         service_.Stall("cancel");
         c.TotalTimeoutSeconds = 1;
       },
       QStringLiteral("전자세금계산서 서비스가 제한 시간 안에 응답하지 않았습니다.")},
      {"reply echoes the key",
       [this](etax::ETaxHttpsClient&) {
         // The key is longer than four characters, so it is refused as a code, and the error must
         // say so without quoting it.
         service_.AnswerBody("cancel", "<etax_reply><code>" + a().LinkKey.toUtf8() + "</code></etax_reply>");
       },
       QStringLiteral("전자세금계산서 서비스의 응답이 올바른 문서가 아닙니다.")},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    // A new client for each case, because arrange changes its settings for good.
    auto client = service_.Client();
    f.arrange(client);
    const QString text = ErrorOf([&] { client.CancelBill(a().Domain, a().LinkKey, a().UserId, a().PartnerId, "ET1"); });
    // Only the beginning is compared, since a reason may follow, as the parenthesised one does for
    // a bad reply.
    EXPECT_TRUE(text.startsWith(f.textStart)) << text.toStdString();
    EXPECT_FALSE(text.contains(a().LinkKey)) << text.toStdString();
    // Without this, the stalled cancel would also answer the case after it.
    service_.ClearScripts();
  }
}

}  // namespace
