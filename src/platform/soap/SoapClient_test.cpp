/*
 * Checks the SOAP client in two ways: the free functions run on descriptions written inline, and
 * Client runs against servers started on this machine. In the latter a test starts a server, lets
 * Init fetch the description from it, and then compares what Call returns with what the server was
 * told to answer. Counts of the calls or requests a server has seen show that a refused call sent
 * nothing. The limits are shared by all clients, so tests that change them hold a SoapLimitsGuard.
 */
#include "platform/soap/SoapClient.h"

#include "platform/soap/testing/SmsSoapTestService.h"
#include "platform/web/TestHttpServer.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>

namespace {

using soap::Client;

// Restores the limits a test shortened.
struct SoapLimitsGuard {
  // Copied when the guard is made, so the guard has to stand before the first change. The
  // destructor runs even when an ASSERT leaves the test early.
  soap::Limits saved = Client::DefaultLimits();
  ~SoapLimitsGuard() { Client::DefaultLimits() = saved; }
};

// Eleven texts in the order of SendSMS's arguments. The seventh, Subject, is empty on purpose of
// its place: an empty argument must still be sent, or those behind it would move up.
QStringList SendArgs(const QString& message) {
  return {QStringLiteral("shop"), QStringLiteral("pw"), QStringLiteral("shop.example"), QStringLiteral("02-555-0100"),
          QStringLiteral("010-1234-5678"), message, QString(), QStringLiteral("2013:01:01:09:00"),
          QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")};
}

// The served description is of document style and goes through Init; the rpc one is a literal and
// goes straight to ParseDescription, then on to BuildEnvelope.
TEST(SoapClientTest, ReadsTheDescriptionOfBothStyles) {
  SmsSoapTestService service;
  ASSERT_TRUE(service.Running()) << service.Error().toStdString();
  Client client;
  ASSERT_TRUE(client.Init(service.WsdlUrl())) << client.LastFault().string.toStdString();
  const soap::Description& d = client.Service();
  // The port differs from run to run, so it is asked from the service.
  EXPECT_TRUE(d.endpoint.startsWith(QStringLiteral("http://127.0.0.1:%1/").arg(service.Port())));
  EXPECT_EQ(d.targetNamespace, QStringLiteral("http://sms.test/SMSWS"));
  const soap::Operation send = d.operations.value(QStringLiteral("SendSMS"));
  EXPECT_FALSE(send.rpc);
  EXPECT_EQ(send.soapAction, QStringLiteral("SendSMS"));
  EXPECT_EQ(send.arguments, (QStringList{"UserID", "UserPwd", "UserDNS", "CallBackNo", "ReceiveNo", "Message",
                                         "Subject", "SendTime", "Etc1", "Etc2", "Etc3"}));
  EXPECT_EQ(d.operations.value(QStringLiteral("DeleteSMS")).arguments.size(), 7);

  // An rpc/encoded description names its arguments by the message's parts.
  const QByteArray rpc = R"(<?xml version="1.0"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:tns="urn:sms" targetNamespace="urn:sms">
  <message name="SendIn"><part name="id" type="xsd:string"/><part name="text" type="xsd:string"/></message>
  <message name="SendOut"><part name="Result" type="xsd:string"/></message>
  <portType name="P"><operation name="SendSMS" parameterOrder="text id"><input message="tns:SendIn"/>
    <output message="tns:SendOut"/></operation></portType>
  <binding name="B" type="tns:P"><soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="SendSMS"><soap:operation soapAction="urn:sms#SendSMS"/>
      <input><soap:body use="encoded" namespace="urn:sms:body" encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"/></input>
      <output><soap:body use="encoded" namespace="urn:sms:body"/></output></operation></binding>
  <service name="S"><port name="Soap12" binding="tns:B"><soap12:address xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/" location="http://wrong/"/></port>
    <port name="Soap" binding="tns:B"><soap:address location="https://sms.example/ws"/></port></service>
</definitions>)";
  soap::Description r;
  QString why;
  ASSERT_TRUE(soap::ParseDescription(rpc, r, &why)) << why.toStdString();
  EXPECT_EQ(r.endpoint, QStringLiteral("https://sms.example/ws"));
  const soap::Operation op = r.operations.value(QStringLiteral("SendSMS"));
  EXPECT_TRUE(op.rpc);
  EXPECT_TRUE(op.encoded);
  // The namespace of soap:body goes before the targetNamespace, which is "urn:sms" here.
  EXPECT_EQ(op.bodyNamespace, QStringLiteral("urn:sms:body"));
  EXPECT_EQ(op.soapAction, QStringLiteral("urn:sms#SendSMS"));
  // The message lists id before text. The parameterOrder "text id" has to win.
  EXPECT_EQ(op.arguments, (QStringList{"text", "id"}));
  // The texts go by position, so the first lands in text and the second in id. The apostrophe
  // needs no escape between tags and stays as it is.
  const QByteArray envelope = soap::BuildEnvelope(op, {QStringLiteral("<&'"), QStringLiteral("한")});
  EXPECT_TRUE(envelope.contains("<text xsi:type=\"xsd:string\">&lt;&amp;'</text>")) << envelope.constData();
  EXPECT_TRUE(envelope.contains(QStringLiteral("<id xsi:type=\"xsd:string\">한</id>").toUtf8()));

  // Well-formed, but outside the WSDL namespace, so no port is found. The next line fails earlier,
  // in the XML reader.
  EXPECT_FALSE(soap::ParseDescription("<definitions/>", r, &why));
  EXPECT_FALSE(soap::ParseDescription("no xml", r, &why));
}

TEST(SoapClientTest, AnOperationWhoseRequestCouldNotBeWrittenIsLeftOut) {
  // Send's second argument has no name, Drop's first a blank in it: their
  // requests would be no XML. Keep stays.
  const QByteArray wsdl = R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:xs="http://www.w3.org/2001/XMLSchema"
    xmlns:tns="urn:t" targetNamespace="urn:t">
  <types><xs:schema targetNamespace="urn:t" elementFormDefault="qualified">
    <xs:element name="Send"><xs:complexType><xs:sequence><xs:element name="Id"/><xs:element type="xs:string"/>
    </xs:sequence></xs:complexType></xs:element>
    <xs:element name="Drop"><xs:complexType><xs:sequence><xs:element name="a b"/></xs:sequence></xs:complexType></xs:element>
    <xs:element name="Keep"><xs:complexType><xs:sequence><xs:element name="Id"/></xs:sequence></xs:complexType></xs:element>
  </xs:schema></types>
  <message name="Send"><part name="p" element="tns:Send"/></message>
  <message name="Drop"><part name="p" element="tns:Drop"/></message>
  <message name="Keep"><part name="p" element="tns:Keep"/></message>
  <portType name="P"><operation name="Send"><input message="tns:Send"/></operation>
    <operation name="Drop"><input message="tns:Drop"/></operation>
    <operation name="Keep"><input message="tns:Keep"/></operation></portType>
  <binding name="B" type="tns:P"><soap:binding style="document"/>
    <operation name="Send"><soap:operation soapAction="Send"/><input><soap:body use="literal"/></input></operation>
    <operation name="Drop"><soap:operation soapAction="Drop"/><input><soap:body use="literal"/></input></operation>
    <operation name="Keep"><soap:operation soapAction="Keep"/><input><soap:body use="literal"/></input></operation>
  </binding>
  <service name="S"><port name="Soap" binding="tns:B"><soap:address location="http://h/ws"/></port></service>
</definitions>)";
  soap::Description d;
  QString why;
  // An operation that cannot be written is no error of the description: parsing succeeds without
  // it.
  ASSERT_TRUE(soap::ParseDescription(wsdl, d, &why)) << why.toStdString();
  // Send goes as a whole, although its first argument has a proper name. Leaving out only the
  // nameless one would send fewer texts than the service takes.
  EXPECT_EQ(d.operations.keys(), QStringList{"Keep"});
  EXPECT_EQ(d.operations.value(QStringLiteral("Keep")).arguments, QStringList{"Id"});
}

TEST(SoapClientTest, AnRpcOperationWithoutANamespaceIsSentWithoutOne) {
  // The bodyNamespace is left empty and encoded stays false, so neither a prefix nor an xsi:type
  // is expected.
  soap::Operation op;
  op.rpc = true;
  op.element = QStringLiteral("Send");
  op.arguments = {QStringLiteral("id")};
  const QByteArray envelope = soap::BuildEnvelope(op, {QStringLiteral("a&b")});
  // The reader reports an error only when it gets there, so the envelope is read to its end before
  // hasError is asked.
  QXmlStreamReader xml(envelope);
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << envelope.constData();
  // The bare Body tag also shows that no empty namespace was declared on it.
  EXPECT_TRUE(envelope.contains("<soap:Body><Send><id>a&amp;b</id></Send></soap:Body>")) << envelope.constData();
}

TEST(SoapClientTest, SendsTheArgumentsInOrderAndReturnsTheText) {
  SmsSoapTestService service;
  ASSERT_TRUE(service.Running()) << service.Error().toStdString();
  // The reply is scripted before the call that will fetch it. Its markup characters have to come
  // back as plain text.
  service.Script({SmsSoapTestService::Text(QStringLiteral("return_value:True;답 <&>"))});
  Client client;
  ASSERT_TRUE(client.Init(service.WsdlUrl()));
  // Long enough that the envelope is over 1 KiB.
  const QString message = QStringLiteral("  <&'\"; 안녕하세요 ]]> ") + QString(400, u'가');
  QString answer;
  ASSERT_TRUE(client.Call(QStringLiteral("SendSMS"), SendArgs(message), answer))
      << client.LastFault().string.toStdString() << client.LastFault().detail.toStdString();
  EXPECT_EQ(answer, QStringLiteral("return_value:True;답 <&>"));
  // Exactly one call: Init's fetch of the description is not counted among them.
  ASSERT_EQ(service.Calls().size(), 1);
  const SmsSoapTestService::Call call = service.Calls()[0];
  EXPECT_EQ(call.operation, QStringLiteral("SendSMS"));
  // Request puts the quotes around the value, and they are part of the header as it arrives.
  EXPECT_EQ(call.soapAction, QStringLiteral("\"SendSMS\""));
  // The texts must arrive as they were given: the leading blanks, the markup characters, "]]>" and
  // the 400 syllables, which alone take 1200 bytes in UTF-8. The empty Subject must keep its place
  // as well.
  EXPECT_EQ(call.args, SendArgs(message));

  // A wrong number of arguments never reaches the service.
  EXPECT_FALSE(client.Call(QStringLiteral("DeleteSMS"), {QStringLiteral("x")}, answer));
  // An unknown name is refused at the lookup, before the arguments are counted.
  EXPECT_FALSE(client.Call(QStringLiteral("NoSuch"), {}, answer));
  EXPECT_EQ(service.Calls().size(), 1);
  // Nor a text XML cannot hold: the envelope would drop the character and
  // the service get another text than the caller logs.
  for (const QChar bad : {QChar(0x01), QChar(0x1B), QChar(0xFFFF)}) {
    SCOPED_TRACE(int(bad.unicode()));
    // The bad character stands between two good ones, so dropping it would give "ab", a text that
    // looks whole.
    EXPECT_FALSE(client.Call(QStringLiteral("SendSMS"), SendArgs(QStringLiteral("a") + bad + u'b'), answer));
    EXPECT_EQ(client.LastFault().string, QStringLiteral("서비스로 보낼 수 없는 문자가 있습니다."));
    // The argument is named as the description names it: Message, the sixth.
    EXPECT_TRUE(client.LastFault().detail.startsWith(QStringLiteral("SendSMS: Message, U+"))) << client.LastFault().detail.toStdString();
    // Nothing was sent, so this must not look like a service that failed to answer.
    EXPECT_FALSE(client.LastFault().noAnswer);
  }
  EXPECT_EQ(service.Calls().size(), 1);
}

// The steps build on each other: first a fault from a live service, then one that is too slow, and
// at last the same port with nobody listening.
TEST(SoapClientTest, FaultsTimeOutsAndDeadPortsAreFailuresWithTextAndDetail) {
  SoapLimitsGuard limits;
  // Held by pointer so that the test can end the service halfway through.
  auto running = std::make_unique<SmsSoapTestService>();
  SmsSoapTestService& service = *running;
  ASSERT_TRUE(service.Running()) << service.Error().toStdString();
  Client client;
  ASSERT_TRUE(client.Init(service.WsdlUrl()));
  QString answer;

  service.Script({SmsSoapTestService::SoapFault(QStringLiteral("Server.Account"), QStringLiteral("인증 실패"),
                                                QStringLiteral("계정이 없습니다"))});
  EXPECT_FALSE(client.Call(QStringLiteral("SendSMS"), SendArgs(QStringLiteral("a")), answer));
  // Text and detail of the service's own fault are handed on unchanged, not replaced by the
  // client's wording.
  EXPECT_EQ(client.LastFault().string, QStringLiteral("인증 실패"));
  EXPECT_EQ(client.LastFault().detail, QStringLiteral("계정이 없습니다"));
  EXPECT_TRUE(answer.isEmpty());

  // One second for the whole request, less than the scripted reply takes. Init is already done, so
  // it is not held to this limit.
  Client::DefaultLimits().totalSeconds = 1;
  service.Script({SmsSoapTestService::Text(QStringLiteral("late"), 3)});
  EXPECT_FALSE(client.Call(QStringLiteral("SendSMS"), SendArgs(QStringLiteral("a")), answer));
  EXPECT_EQ(client.LastFault().string, QStringLiteral("서비스의 응답 시간이 초과되었습니다."));

  // Read while the service still exists, since it is gone after the next line.
  const quint16 port = service.Port();
  running.reset();  // the port is dead now
  Client dead;
  EXPECT_FALSE(dead.Init(QStringLiteral("http://127.0.0.1:%1/SMSWS/webservice/xSMSWebService.wsdl").arg(port)));
  EXPECT_EQ(dead.LastFault().string, QStringLiteral("서비스에 연결할 수 없습니다."));
  // The detail is libcurl's own account, whose wording can vary, so only its presence is checked.
  EXPECT_FALSE(dead.LastFault().detail.isEmpty());
  // Without a successful Init the call is refused, whatever the operation.
  EXPECT_FALSE(dead.Call(QStringLiteral("SendSMS"), SendArgs(QStringLiteral("a")), answer));

  // A local file, another protocol and an empty address: each is refused before a transfer is set
  // up.
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x.wsdl", ""}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(dead.Init(QString::fromLatin1(address)));
    EXPECT_EQ(dead.LastFault().string, QStringLiteral("서비스 주소가 http 또는 https 주소가 아닙니다."));
  }
}

// Replies that no real service can be made to give: no XML, cut off, too long.
TEST(SoapClientTest, AReplyThatIsNoEnvelopeIsAFault) {
  web::TestHttpServer stand;
  ASSERT_TRUE(stand.Start());
  // Built after Start because the endpoint must hold the server's port. The description has no
  // parameterOrder, so the one argument is named by the message part, and its empty soapAction has
  // to be accepted.
  const QByteArray wsdl = QByteArray(R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:t" targetNamespace="urn:t">
  <message name="In"><part name="a" type="xsd:string"/></message>
  <portType name="P"><operation name="Op"><input message="tns:In"/></operation></portType>
  <binding name="B" type="tns:P"><soap:binding style="rpc"/><operation name="Op"><soap:operation soapAction=""/>
    <input><soap:body use="literal" namespace="urn:t"/></input></operation></binding>
  <service name="S"><port name="p" binding="tns:B"><soap:address location=")") +
                            stand.Url(QStringLiteral("/ws")).toUtf8() + R"("/></port></service></definitions>)";
  stand.Route(QStringLiteral("/ws.wsdl"), wsdl, "text/xml");
  Client client;
  ASSERT_TRUE(client.Init(stand.Url(QStringLiteral("/ws.wsdl"))));
  // The result is the text of r, the first child of the response element.
  const QByteArray whole = R"(<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">)"
                           R"(<s:Body><OpResponse><r>ok</r></OpResponse></s:Body></s:Envelope>)";
  // The cut-off reply loses its last 20 characters and ends in the middle of </s:Body>, after the
  // result was complete. Only reading on to the end shows that. The long reply adds 1048576
  // blanks, which XML allows after the last tag, so nothing but the size limit can refuse it. The
  // 404 is reported by its status and not as an unreadable reply.
  const struct {
    const char* what;
    int status;
    QByteArray body;
    const char* fault;  // nullptr: a result
  } cases[] = {
      {"a whole reply", 200, whole, nullptr},
      {"no XML", 200, "Internal error", "서비스의 응답을 읽을 수 없습니다."},
      {"cut off", 200, whole.left(whole.size() - 20), "서비스의 응답을 읽을 수 없습니다."},
      {"XML but no envelope", 200, "<html><body>hi</body></html>", "서비스의 응답을 읽을 수 없습니다."},
      {"not found", 404, "not here", "서비스가 요청을 받지 않았습니다."},
      {"over 1 MiB", 200, whole + QByteArray(1 << 20, ' '), "서비스의 응답이 너무 큽니다."},
  };
  // The same client serves all the cases: a failed call does not undo Init.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    web::TestHttpServer::Reply reply;
    reply.status = c.status;
    reply.body = c.body;
    reply.contentType = "text/xml; charset=utf-8";
    stand.Route(QStringLiteral("/ws"), reply);
    QString answer;
    // The call must succeed exactly when the case names no fault.
    EXPECT_EQ(client.Call(QStringLiteral("Op"), {QStringLiteral("x")}, answer), c.fault == nullptr);
    if (c.fault) {
      EXPECT_EQ(client.LastFault().string, QString::fromUtf8(c.fault));
      // Matters most for the cut-off reply, where ReadReply had already read "ok" before it met
      // the error.
      EXPECT_TRUE(answer.isEmpty());
    } else {
      EXPECT_EQ(answer, QStringLiteral("ok"));
    }
  }
}

}  // namespace

namespace {

// A description with one operation whose soapAction and endpoint the test
// chooses (XML character references carry CR LF into the attribute).
QByteArray DescriptionWith(const QByteArray& soapAction, const QByteArray& endpoint) {
  // Both values are pasted into attributes as they are, so the caller has to escape them for XML.
  // The rpc style keeps the description short, as it needs no schema.
  return R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:t" targetNamespace="urn:t">
  <message name="In"><part name="a" type="xsd:string"/></message>
  <portType name="P"><operation name="Op"><input message="tns:In"/></operation></portType>
  <binding name="B" type="tns:P"><soap:binding style="rpc"/><operation name="Op"><soap:operation soapAction=")" +
         soapAction + R"("/><input><soap:body use="literal" namespace="urn:t"/></input></operation></binding>
  <service name="S"><port name="p" binding="tns:B"><soap:address location=")" +
         endpoint + R"("/></port></service></definitions>)";
}

const QByteArray kOpReply =
    R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><r><v>ok</v></r></s:Body></s:Envelope>)";

}  // namespace

// What a description names never steers the request: a soapAction or
// endpoint with CR LF (a header of the peer's choosing) is refused, and so is
// an endpoint of another origin, which would receive the account, unless
// the caller allows it. Nothing is sent to either.
TEST(SoapClientTest, TheDescriptionCannotAddAHeaderOrSendTheAccountElsewhere) {
  // Both servers are on this machine and differ only in their port, which is enough to make them
  // two origins.
  web::TestHttpServer stand, other;
  ASSERT_TRUE(stand.Start());
  ASSERT_TRUE(other.Start());
  stand.Route(QStringLiteral("/ws"), kOpReply, "text/xml");
  other.Route(QStringLiteral("/ws"), kOpReply, "text/xml");
  const QByteArray here = stand.Url(QStringLiteral("/ws")).toUtf8(), there = other.Url(QStringLiteral("/ws")).toUtf8();
  // The broken endpoint lies on the description's own origin, so only its characters can be the
  // reason to refuse it. The allowed entry is the other server's root and not its /ws, as only the
  // origin of an entry counts.
  const struct {
    const char* what;
    QByteArray wsdl;
    QStringList allowed;
    QString refusal;  // empty: the call goes to the endpoint
  } cases[] = {
      {"CR LF in soapAction", DescriptionWith("Op&#13;&#10;X-Injected: yes", here), {},
       QStringLiteral("서비스 설명(WSDL)을 읽을 수 없습니다.")},
      {"a quote in soapAction", DescriptionWith("Op&quot;, x", here), {}, QStringLiteral("서비스 설명(WSDL)을 읽을 수 없습니다.")},
      {"CR LF in the endpoint", DescriptionWith("Op", here + "&#13;&#10;Host: evil"), {},
       QStringLiteral("서비스 주소가 http 또는 https 주소가 아닙니다.")},
      {"another port", DescriptionWith("Op", there), {},
       QStringLiteral("서비스 설명(WSDL)이 다른 서버의 주소를 가리키고 있어 연결하지 않습니다.")},
      {"another port that the settings name", DescriptionWith("Op", there), {other.Url(QStringLiteral("/"))}, {}},
      {"its own origin", DescriptionWith("Op", here), {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case puts its own description at the same address, and a new client reads it.
    stand.Route(QStringLiteral("/d.wsdl"), c.wsdl, "text/xml");
    // Taken over both servers together, so that a request to either would show.
    const qsizetype before = stand.Requests().size() + other.Requests().size();
    Client client;
    QString answer;
    if (!c.refusal.isEmpty()) {
      EXPECT_FALSE(client.Init(stand.Url(QStringLiteral("/d.wsdl")), c.allowed));
      EXPECT_EQ(client.LastFault().string, c.refusal);
      // The CR LF from the description must not reach the fault text, which a caller may log or
      // show on one line.
      EXPECT_FALSE(client.LastFault().detail.contains(u'\n'));
      // Tried in spite of the failed Init, to show that a caller who ignores it still sends
      // nothing.
      EXPECT_FALSE(client.Call(QStringLiteral("Op"), {QStringLiteral("account")}, answer));
      EXPECT_EQ(stand.Requests().size() + other.Requests().size(), before + 1);  // the description only
    } else {
      ASSERT_TRUE(client.Init(stand.Url(QStringLiteral("/d.wsdl")), c.allowed)) << client.LastFault().string.toStdString();
      EXPECT_TRUE(client.Call(QStringLiteral("Op"), {QStringLiteral("account")}, answer))
          << client.LastFault().string.toStdString();
      EXPECT_EQ(answer, QStringLiteral("ok"));
    }
  }
}

// A description fetched over https that names a plain http endpoint on the
// same host: the account would travel in the clear, so nothing is sent.
TEST(SoapClientTest, AnHttpsDescriptionNamingAnHttpEndpointIsRefused) {
  // Holds the key and the certificate, and is removed with its contents when the test ends.
  QTemporaryDir dir;
  QProcess openssl;
  // Puts error messages into the same stream, so that readAll below can show why the command
  // failed.
  openssl.setProcessChannelMode(QProcess::MergedChannels);
  // Makes a self-signed certificate that is valid for two days. The address stands in
  // subjectAltName because the client connects by IP address and the certificate has to match it.
  // The openssl program must be found on the path.
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                 "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("key.pem"),
                 "-out", dir.filePath("cert.pem")});
  ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0) << openssl.readAll().toStdString();
  QFile cert(dir.filePath("cert.pem")), key(dir.filePath("key.pem"));
  ASSERT_TRUE(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
  tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
  // The server asks the client for no certificate; the client's check of the server is not touched
  // by this.
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);

  web::TestHttpServer plain;
  ASSERT_TRUE(plain.Start());
  plain.Route(QStringLiteral("/ws"), kOpReply, "text/xml");
  const QByteArray wsdl = DescriptionWith("Op", plain.Url(QStringLiteral("/ws")).toUtf8());
  web::TestServerThread thread;
  quint16 port = 0;
  // The server is created inside the callback, with the context as its parent, because a Qt object
  // and its parent must live in the same thread.
  thread.Start([&](QObject* context) {
    auto* server = new QSslServer(context);
    server->setSslConfiguration(tls);
    // Port 0 lets the system choose a free one. If listening fails, port stays 0 and the assertion
    // after Start ends the test.
    if (!server->listen(QHostAddress::LocalHost, 0)) return;
    port = server->serverPort();
    // The lambda takes the description by value, so each connection is answered from its own copy.
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [server, wsdl] {
      while (QTcpSocket* s = server->nextPendingConnection())
        web::OnEachRequest(s, [wsdl](QTcpSocket* peer, const QByteArray&, const QByteArray&) {
          // The stated length lets the client tell a whole description from one cut off by the
          // disconnect that follows.
          peer->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(wsdl.size()) +
                      "\r\nConnection: close\r\n\r\n" + wsdl);
          peer->disconnectFromHost();
        });
    });
  });
  ASSERT_NE(port, 0);
  SoapLimitsGuard limits;
  // The self-signed certificate serves as its own authority. Without it the TLS check would fail,
  // and Init would report a connection error before it ever compared the origins.
  Client::DefaultLimits().caFile = dir.filePath("cert.pem");
  Client client;
  EXPECT_FALSE(client.Init(QStringLiteral("https://127.0.0.1:%1/d.wsdl").arg(port)));
  EXPECT_EQ(client.LastFault().string, QStringLiteral("서비스 설명(WSDL)이 다른 서버의 주소를 가리키고 있어 연결하지 않습니다."));
  // The detail names the endpoint that was refused, so whoever sets up the service can see where
  // the description points.
  EXPECT_EQ(client.LastFault().detail, plain.Url(QStringLiteral("/ws")));
  QString answer;
  EXPECT_FALSE(client.Call(QStringLiteral("Op"), {QStringLiteral("account")}, answer));
  // Covers both Init and Call: neither sent the plain server anything.
  EXPECT_TRUE(plain.Requests().isEmpty());
  thread.Stop();
}

// The origin is scheme, host and port: an https description naming a plain
// http endpoint, even on its own host, is another origin.
TEST(SoapClientTest, AnEndpointOfTheDescriptionsOriginOnly) {
  // The first two rows differ only in upper case or in a port that is the scheme's usual one, so
  // they are the same origin: 443 for https, 80 for http. A subdomain is another host and needs an
  // entry in allowed. An entry for https does not admit http on that host, and an address without
  // a host matches nothing.
  const struct {
    const char* description;
    const char* endpoint;
    QStringList allowed;
    bool same;
  } cases[] = {
      {"https://sms.example/ws.wsdl", "https://SMS.example:443/ws", {}, true},
      {"http://sms.example:80/ws.wsdl", "http://sms.example/ws", {}, true},
      {"https://sms.example/ws.wsdl", "http://sms.example/ws", {}, false},
      {"https://sms.example/ws.wsdl", "https://sms.example:8443/ws", {}, false},
      {"https://sms.example/ws.wsdl", "https://evil.example/ws", {}, false},
      {"https://sms.example/ws.wsdl", "https://api.sms.example/ws", {"https://api.sms.example/"}, true},
      {"https://sms.example/ws.wsdl", "http://api.sms.example/ws", {"https://api.sms.example/"}, false},
      {"https://sms.example/ws.wsdl", "not an address", {}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(soap::SameOrigin(QString::fromLatin1(c.description), QString::fromLatin1(c.endpoint), c.allowed), c.same)
        << c.description << " / " << c.endpoint;
}
