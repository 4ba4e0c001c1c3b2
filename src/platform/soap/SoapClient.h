// A SOAP 1.1 client for services whose operations take texts and answer one
// text. The service description (WSDL) names the endpoint, the namespace,
// the style (rpc or document/literal), each operation's soapAction and the
// order of its arguments; the client sends the arguments by position under
// those names.
//
//   soap::Client client;
//   if (!client.Init(wsdlAddress)) show(client.LastFault());
//   QString answer;
//   if (!client.Call("SendSMS", {id, pwd, ...}, answer)) show(client.LastFault());
//
// Only http and https are spoken. Each request has a connect time-out and a
// total time-out, and a reply is read up to 1 MiB; anything more is a fault.
// What the description names is checked before anything is sent: an
// endpoint or soapAction holding a control character (or, for the header, a
// quote or a character outside printable ASCII) is refused, and so is an
// endpoint of another origin (scheme, host, port) than the description's,
// unless the caller names that endpoint's origin as allowed. The account's
// values then never go to a peer that the description alone chose.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace soap {

// What went wrong: the service's Fault (faultcode, faultstring, detail), or
// the client's own account of a transport or format failure.
struct Fault {
  QString code;    // "Server", "Client" ...; "Transport" for a failed request
  QString string;  // the fault text
  QString detail;  // the fault detail, the transfer's error, or empty
  bool noAnswer = false;  // the service could not be reached or answered nothing in time
  bool timedOut = false;  // of those, the time limit ran out
};

struct Operation {
  QString name;
  QString soapAction;
  QString bodyNamespace;  // namespace of the body's operation element
  QString element;        // document style: the wrapper element's name
  QStringList arguments;  // names in the order the operation takes them
  bool encoded = false;   // rpc/encoded: each argument carries xsi:type
  bool rpc = false;
  bool qualifiedArguments = false;  // document style: the schema's elementFormDefault
};

struct Description {
  QString endpoint;
  QString targetNamespace;
  QHash<QString, Operation> operations;  // by name
};

// Reads a service description: its first service's first SOAP 1.1 port and
// the operations of that port's binding. False with `error` set when the
// text is no WSDL or names no SOAP port.
bool ParseDescription(const QByteArray& wsdl, Description& out, QString* error = nullptr);

// The request envelope of `op` with `args` (texts, XML-escaped, UTF-8).
QByteArray BuildEnvelope(const Operation& op, const QStringList& args);

// Reads a reply envelope: true with the result text, or false with the
// fault (the service's Fault, or a reply that is no SOAP envelope).
bool ReadReply(const QByteArray& reply, QString& result, Fault& fault);

// True when `endpoint` has the origin (scheme, host and port) of
// `descriptionAddress` or of one of `allowed` (addresses).
bool SameOrigin(const QString& descriptionAddress, const QString& endpoint, const QStringList& allowed = {});
// True when `soapAction` can stand in its header: printable ASCII, no quote
// or backslash.
bool IsHeaderSafe(const QString& soapAction);

struct Limits {
  int connectSeconds = 10;
  int totalSeconds = 30;
  qint64 maxReplyBytes = qint64(1) << 20;
  // The certificates an https service is checked against; empty: the
  // system's. A test's own service has its own.
  QString caFile;
};

class Client {
 public:
  // Fetches and reads the description at `wsdlAddress` (http or https). An
  // endpoint of another origin is taken only when `allowedEndpoints` names
  // an address of its origin.
  bool Init(const QString& wsdlAddress, const QStringList& allowedEndpoints = {});
  bool Initialised() const { return initialised_; }
  // Calls `operation` with its arguments by position. False on a Fault, a
  // failed request, a time-out, a reply over the limit or no SOAP reply.
  bool Call(const QString& operation, const QStringList& args, QString& result);
  const Fault& LastFault() const { return fault_; }
  const Description& Service() const { return service_; }

  // Every client's limits; tests shorten them.
  static Limits& DefaultLimits();

 private:
  bool Request(const QString& url, const QByteArray* body, const QByteArray& soapAction, QByteArray& reply,
               long& status);
  Description service_;
  Fault fault_;
  bool initialised_ = false;
};

}  // namespace soap
