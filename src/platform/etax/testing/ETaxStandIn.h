// A loopback stand-in for the e-tax service, speaking the protocol of
// ETaxHttpsClient.h over TLS on 127.0.0.1 and a free port, on a thread of its
// own so that the blocking client in the test's thread is answered. Its
// certificate is made when it starts (openssl), and Client() trusts it.
//
//   etax::testing::ETaxStandIn service;
//   ASSERT_TRUE(service.Start()) << service.Error().toStdString();
//   auto client = service.Client();
//   const QString reply = client.SendBill(a.Domain, a.LinkKey, a.UserId, a.PartnerId, doc);  // "0000|ET0000000001"
//   etax::testing::ScopedClientFactory use(service.Factory());  // or for the screens' MakeClient()
//
// It issues document numbers for sent documents, keeps each one's status and
// cancels them. A request whose account differs from AccountOf() answers 4007
// (a wrong domain 4000, a missing or unknown partner 1009 or 1010), an
// unknown document 4500. Scripts per operation ("send", "status", ...):
// AnswerCode, Stall (the request is read and never answered) and AnswerBody
// (any body and HTTP status).
#pragma once
#include "platform/etax/ETaxHttpsClient.h"
#include "platform/etax/testing/RecordingETaxClient.h"
#include "platform/web/TestServerThread.h"

#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

namespace etax::testing {

// Two threads meet here: the server's thread runs Handle, while the test's thread sets scripts and
// reads the records. What both touch after the start is guarded by mutex_ and handed out as
// copies. Call Start before Client, Factory or Address, because the port and certificate do not
// exist until then.
class ETaxStandIn {
 public:
  struct Account {
    QString Domain = QStringLiteral("shop.example");
    QString UserId = QStringLiteral("shop-admin");
    QString LinkKey = QStringLiteral("LK-7f3a9c-secret");
    QString PartnerId = QStringLiteral("A1234");
  };
  // One request as the service received it.
  struct Request {
    QString Operation;
    QByteArray Head;  // request line and headers
    QByteArray Body;
    QHash<QString, QString> Fields;
  };
  // Cancelling changes Status and Cancelled but keeps the entry and its Text.
  struct Document {
    QString Text;
    QString Status;
    bool Cancelled = false;
  };
  // The status of a document just sent, and of a cancelled one.
  static QString IssuedStatus() { return QStringLiteral("1 전송대기"); }
  static QString CancelledStatus() { return QStringLiteral("9 발행취소"); }

  ETaxStandIn() = default;
  explicit ETaxStandIn(Account account) : account_(std::move(account)) {}
  // Stops the thread before any member goes. Members are destroyed in reverse order, so the mutex
  // and the records would otherwise disappear while thread_ could still be running Handle.
  ~ETaxStandIn() { Stop(); }
  // The server's callbacks hold this object's address, so it must stay where it is.
  ETaxStandIn(const ETaxStandIn&) = delete;
  ETaxStandIn& operator=(const ETaxStandIn&) = delete;

  // The order matters: the certificate needs the folder, and Listen needs tls_ filled. On false,
  // Error() has the reason.
  bool Start() {
    if (!QSslSocket::supportsSsl()) return Fail(QStringLiteral("Qt has no TLS backend here"));
    if (!dir_.isValid()) return Fail(QStringLiteral("no temporary folder"));
    if (!MakeCertificate()) return false;
    thread_.Start([this](QObject* context) { Listen(context); });
    // port_ is read as soon as thread_.Start returns, so this relies on Listen having run by then.
    // Zero means that listen failed.
    return port_ != 0 || Fail(QStringLiteral("the stand-in cannot listen on 127.0.0.1"));
  }

  void Stop() { thread_.Stop(); }

  QString Error() const { return error_; }
  const Account& AccountOf() const { return account_; }
  quint16 Port() const { return port_; }
  QString Address() const { return QStringLiteral("https://127.0.0.1:%1/etax").arg(port_); }
  // The certificate is self-signed, so the same file serves as the server's certificate and as the
  // authority that the client trusts.
  QString CaFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }
  // A client of this stand-in, with short bounded waits.
  ETaxHttpsClient Client() const {
    ETaxHttpsClient client(Address());
    client.CaFile = CaFile();
    client.ConnectTimeoutSeconds = 5;
    client.TotalTimeoutSeconds = 10;
    return client;
  }
  // Such clients, for MakeClient(): ScopedClientFactory use(service.Factory());
  // `totalTimeoutSeconds` bounds each call (short for a stalled service).
  ClientFactory Factory(int totalTimeoutSeconds = 10) const {
    return [this, totalTimeoutSeconds]() -> std::unique_ptr<ETaxClient> {
      auto client = std::make_unique<ETaxHttpsClient>(Client());
      client->TotalTimeoutSeconds = totalTimeoutSeconds;
      return client;
    };
  }

  // Every later request of the operation answers `code` and nothing else.
  void AnswerCode(const QString& operation, const QString& code) { Script(operation, Scripted{Scripted::Code, code.toUtf8(), 200}); }
  // The status 0 is never sent, as Serve returns before it writes anything.
  void Stall(const QString& operation) { Script(operation, Scripted{Scripted::Stall, {}, 0}); }
  void AnswerBody(const QString& operation, const QByteArray& body, int httpStatus = 200) {
    Script(operation, Scripted{Scripted::Body, body, httpStatus});
  }
  // Removes the scripts only; recorded requests, documents and pages stay.
  void ClearScripts() {
    QMutexLocker lock(&mutex_);
    scripts_.clear();
  }

  // A copy taken under the lock, so the test can walk through it while the server's thread appends
  // more.
  QList<Request> Requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
  }
  QMap<QString, Document> Documents() const {
    QMutexLocker lock(&mutex_);
    return documents_;
  }
  // Leaves Cancelled alone. A number not yet known is added as a document without text, and then
  // counts towards the next number issued.
  void SetStatus(const QString& documentNo, const QString& status) {
    QMutexLocker lock(&mutex_);
    documents_[documentNo].Status = status;
  }
  // The one-time page addresses handed out, in order.
  QStringList PagesIssued() const {
    QMutexLocker lock(&mutex_);
    return pages_;
  }

 private:
  // What data holds depends on kind: the result code as UTF-8 for Code, the complete body for
  // Body, nothing for Stall. httpStatus is used for Body alone; a Code answer goes out as 200.
  struct Scripted {
    enum Kind { Code, Stall, Body } kind;
    QByteArray data;
    int httpStatus;
  };
  // What Handle decided, passed by value so that Serve can write it after the lock is released.
  struct Answer {
    bool stall = false;
    int httpStatus = 200;
    QByteArray body;
  };

  // Returns false so that a caller can record the reason and leave in one statement.
  bool Fail(const QString& text) {
    error_ = text;
    return false;
  }

  bool MakeCertificate() {
    QProcess openssl;
    // Joins the error output to the normal one, so the failure message below can show what openssl
    // complained about.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // The key is written without a passphrase (-nodes) because it is loaded below without one. The
    // subjectAltName carries the IP address that Address() uses, which the client's host check
    // needs to match.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   dir_.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"), CaFile()});
    // waitForFinished is false both when openssl could not be started and when it takes over 30
    // seconds. In the first case there is no output to read, and errorString() gives the reason.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
      return Fail(QStringLiteral("openssl cannot make the test certificate (run scripts/install-deps): ") +
                  QString::fromLocal8Bit(openssl.readAll()) + openssl.errorString());
    QFile cert(CaFile()), key(dir_.filePath(QStringLiteral("key.pem")));
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("no test certificate"));
    tls_ = QSslConfiguration::defaultConfiguration();
    tls_.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
    // The algorithm named here must agree with "-newkey ec" above; a key that cannot be read as
    // such comes out null and is caught below.
    tls_.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    tls_.setPeerVerifyMode(QSslSocket::VerifyNone);  // the client has no certificate
    if (tls_.localCertificate().isNull() || tls_.privateKey().isNull()) return Fail(QStringLiteral("unreadable test certificate"));
    return true;
  }

  // Runs in the server's thread. The server is a child of context and so is deleted along with it.
  void Listen(QObject* context) {
    auto* server = new QSslServer(context);
    server->setSslConfiguration(tls_);
    // Leaves port_ at zero, which Start reports as a failure.
    if (!server->listen(QHostAddress::LocalHost, 0)) return;
    port_ = server->serverPort();
    // One signal may stand for several waiting connections, so the queue is emptied until it gives
    // null.
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [this, server] {
      while (QTcpSocket* s = server->nextPendingConnection()) Serve(s);
    });
  }

  // Replaces an earlier script of the same operation. It is not used up by a request but holds
  // until replaced or cleared.
  void Script(const QString& operation, const Scripted& s) {
    QMutexLocker lock(&mutex_);
    scripts_.insert(operation, s);
  }

  void Serve(QTcpSocket* socket) {
    web::OnEachRequest(socket, [this](QTcpSocket* peer, const QByteArray& head, const QByteArray& body) {
      const Answer answer = Handle(head, body);
      if (answer.stall) return;  // read, never answered
      // Content-Length counts the bytes of the body, not its characters, which matters for Korean
      // text in UTF-8. A status other than 200, even 302, gets the reason "Error".
      peer->write("HTTP/1.1 " + QByteArray::number(answer.httpStatus) + (answer.httpStatus == 200 ? " OK" : " Error") +
                    "\r\nContent-Type: application/xml; charset=utf-8\r\nContent-Length: " +
                    QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
      // Closes only after the data written above has been sent.
      peer->disconnectFromHost();
    });
  }

  // Values are escaped, so a status or number containing markup characters reads back unchanged.
  // The part names are not, and must be valid element names.
  static QByteArray Reply(const QString& code, const QList<QPair<const char*, QString>>& parts = {}) {
    QString xml = QStringLiteral("<etax_reply><code>") + code.toHtmlEscaped() + QStringLiteral("</code>");
    for (const auto& [name, value] : parts)
      xml += u'<' + QLatin1String(name) + u'>' + value.toHtmlEscaped() + QStringLiteral("</") + QLatin1String(name) + u'>';
    return (xml + QStringLiteral("</etax_reply>")).toUtf8();
  }

  // Checks in a fixed order: method, script, account, then the operation itself. The first that
  // applies decides, so a request with several faults gets the code of the earliest.
  Answer Handle(const QByteArray& head, const QByteArray& body) {
    // For the request line "POST /etax/send HTTP/1.1" the second word is the target, and cutting
    // off the base leaves "send".
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
    const QString base = QStringLiteral("/etax/");
    Request request;
    request.Operation = target.startsWith(base) ? target.mid(base.size()) : QString();
    request.Head = head;
    request.Body = body;
    // Splits before decoding, so an encoded '&' or '=' inside a document stays in its value. A '+'
    // is not turned into a space; a space has to arrive as %20. Pairs without a name are dropped.
    for (const QByteArray& pair : body.split('&')) {
      const qsizetype eq = pair.indexOf('=');
      if (eq > 0)
        request.Fields.insert(QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    // Held until the return, so the test never sees a request recorded with its effect half done.
    QMutexLocker lock(&mutex_);
    // Recorded before any check, so refused, scripted and stalled requests are listed too.
    requests_.append(request);
    if (words.value(0) != "POST") return Answer{false, 405, "POST only"};
    const auto script = scripts_.constFind(request.Operation);
    if (script != scripts_.constEnd()) {
      if (script->kind == Scripted::Stall) return Answer{true, 0, {}};
      if (script->kind == Scripted::Body) return Answer{false, script->httpStatus, script->data};
      return Answer{false, 200, Reply(QString::fromUtf8(script->data))};
    }
    const auto field = [&request](const char* name) { return request.Fields.value(QString::fromLatin1(name)); };
    // OpenBillPage is given no partner, so the page operation is not asked for one.
    const bool usesPartner = request.Operation != QLatin1String(kPageOperation);
    // Comes before the user and key, so a wrong domain gives 4000 even if the key is wrong as
    // well.
    if (field("domain") != account_.Domain) return Answer{false, 200, Reply(QStringLiteral("4000"))};
    if (field("user") != account_.UserId || field("key") != account_.LinkKey)
      return Answer{false, 200, Reply(QStringLiteral("4007"))};
    if (usesPartner && field("partner").isEmpty()) return Answer{false, 200, Reply(QStringLiteral("1009"))};
    if (usesPartner && field("partner") != account_.PartnerId) return Answer{false, 200, Reply(QStringLiteral("1010"))};

    if (request.Operation == QLatin1String(kSendOperation)) {
      const QString doc = field("document");
      // Looks at the two ends only and does not parse, so text that is not well-formed XML in
      // between is accepted and stored as sent.
      if (!doc.startsWith(QLatin1String("<HiworksBillData>")) || !doc.endsWith(QLatin1String("</HiworksBillData>")))
        return Answer{false, 200, Reply(QStringLiteral("1000"))};
      // With 11 documents held, the next is ET0000000012. Entries are never removed, so numbers do
      // not repeat.
      const QString no = QStringLiteral("ET%1").arg(documents_.size() + 1, 10, 10, QLatin1Char('0'));
      documents_.insert(no, Document{doc, IssuedStatus(), false});
      return Answer{false, 200, Reply(QString::fromLatin1(kSuccessCode), {{"document_no", no}})};
    }
    if (request.Operation == QLatin1String(kStatusOperation) || request.Operation == QLatin1String(kCancelOperation)) {
      const QString no = field("document_no");
      // find rather than [], which would add the unknown number as a new document.
      auto doc = documents_.find(no);
      if (doc == documents_.end()) return Answer{false, 200, Reply(QStringLiteral("4500"))};
      if (request.Operation == QLatin1String(kCancelOperation)) {
        // Cancelling a second time changes nothing and succeeds again.
        doc->Cancelled = true;
        doc->Status = CancelledStatus();
        return Answer{false, 200, Reply(QString::fromLatin1(kSuccessCode))};
      }
      return Answer{false, 200, Reply(QString::fromLatin1(kSuccessCode), {{"document_no", no}, {"status", doc->Status}})};
    }
    if (request.Operation == QLatin1String(kPageOperation)) {
      // The ticket is a new UUID on each request, so no two pages issued are the same.
      const QString page = QStringLiteral("https://127.0.0.1:%1/bill/view?ticket=%2")
                               .arg(port_)
                               .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
      pages_.append(page);
      return Answer{false, 200, Reply(QString::fromLatin1(kSuccessCode), {{"page", page}})};
    }
    return Answer{false, 404, "no such operation"};
  }

  // Not changed after construction, so both threads read it without the lock.
  Account account_;
  QTemporaryDir dir_;
  QSslConfiguration tls_;
  QString error_;
  web::TestServerThread thread_;
  quint16 port_ = 0;
  // Guards the four containers below; mutable so that the const getters can lock it.
  mutable QMutex mutex_;
  QHash<QString, Scripted> scripts_;
  QList<Request> requests_;
  QMap<QString, Document> documents_;
  QStringList pages_;
};

}  // namespace etax::testing
