/*
 * Fetches a WSDL description over HTTP, turns it into a table of operations, then posts SOAP 1.1
 * envelopes built from that table and takes the answer text out of the replies. Client::Init has
 * to succeed before Client::Call sends anything: it runs Request, ParseDescription and the checks
 * on endpoint and soapAction, and sets initialised_ last. Call finds the operation, checks the
 * arguments and then goes through BuildEnvelope, Request and ReadReply. The parsing and writing
 * functions hold no state, so they also work without a client. A client's failures end up in
 * fault_, which the next success resets.
 */
#include "SoapClient.h"

#include "platform/web/HttpDownload.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#include <curl/curl.h>

namespace soap {
namespace {

// Elements are recognised by these URIs and not by their prefix, so a description may bind any
// prefix it likes, and a port whose address is in the SOAP 1.2 namespace is passed over.
const QString kWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoap11Ns = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
const QString kSchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// "tns:SendSMS" → "SendSMS": names are matched by their local part.
QString LocalName(const QString& qname) { return qname.section(u':', -1); }

// The element is a local name, and stays empty for a part that names a type instead.
struct SoapMessagePart {
  QString name, element;
};
struct SoapPortOperation {
  QString input;
  QStringList parameterOrder;
};
struct SoapBindingOperation {
  QString soapAction, style, use, bodyNamespace;
};
// The hash has no order of its own, so the names are also kept in the order the binding lists
// them.
struct SoapBinding {
  QString style;
  QHash<QString, SoapBindingOperation> operations;
  QStringList order;
};
// The namespace and the qualified flag are copied from the enclosing schema, because the parser's
// schema variables are overwritten when the next schema begins.
struct SoapSchemaElement {
  QString type;          // a named complex type, or empty
  QStringList children;  // an inline sequence
  QString ns;
  bool qualified = false;
};

// A name an element of the request can carry: one XML reads back as that
// element, without a prefix. A description's unnamed or badly named part
// would otherwise give a request that is no XML at all.
bool IsElementName(const QString& name) {
  // A colon is refused first, since the reader would take what stands before it for a prefix. The
  // name is then tried out as an empty element: "Id" gives <Id/> and reads back as Id, while "a b"
  // gives <a b/>, an attribute without a value, which is an error.
  if (name.isEmpty() || name.contains(u':')) return false;
  QXmlStreamReader xml(u'<' + name + QStringLiteral("/>"));
  if (!xml.readNextStartElement() || xml.name() != name) return false;
  xml.readNext();
  return xml.isEndElement() && !xml.hasError();
}

// XML 1.0 holds no control character but tab, line feed and carriage
// return, and neither U+FFFE nor U+FFFF. (A lone surrogate goes as U+FFFD,
// as everywhere the text is written in UTF-8.)
qsizetype FirstCharacterXmlCannotCarry(const QString& text) {
  // Returns the index of the first such UTF-16 unit, or -1 when the text can be sent: "a", U+0001,
  // "b" gives 1.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF) return i;
  }
  return -1;
}

Fault MakeFault(const QString& code, const QString& text, const QString& detail) { return Fault{code, text, detail}; }

// The flag tells a transfer stopped for its size from one that failed by itself, as libcurl
// reports both as an error.
struct SoapReplyBuffer {
  QByteArray data;
  qint64 limit = 0;
  bool over = false;
};

// libcurl calls this once for each chunk. The limit itself still fits: with a limit of 1048576 and
// 1048000 bytes held, a chunk of 576 is taken and one of 577 stops the transfer, with none of that
// chunk kept.
size_t CollectSoapReply(char* data, size_t size, size_t count, void* user) {
  auto* buffer = static_cast<SoapReplyBuffer*>(user);
  const qint64 n = qint64(size * count);
  if (buffer->data.size() + n > buffer->limit) {
    buffer->over = true;
    return 0;  // stops the transfer
  }
  buffer->data.append(data, n);
  return size_t(n);
}

}  // namespace

bool SameOrigin(const QString& descriptionAddress, const QString& endpoint, const QStringList& allowed) {
  const auto origin = [](const QString& address) {
    const QUrl u(address, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    const int port = u.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
    return u.isValid() && !u.host().isEmpty() ? scheme + QStringLiteral("://") + u.host().toLower() + u':' +
                                                    QString::number(port)
                                              : QString();
  };
  const QString target = origin(endpoint);
  // An address that cannot be read gives an empty origin. Without this line two unreadable
  // addresses would compare equal.
  if (target.isEmpty()) return false;
  if (origin(descriptionAddress) == target) return true;
  // An entry stands for its whole origin, so whatever path it holds makes no difference. Blank
  // entries are skipped.
  for (const QString& a : allowed)
    if (!a.trimmed().isEmpty() && origin(a.trimmed()) == target) return true;
  return false;
}

// A quote would close the quoted header value early, and a CR LF would begin another header line.
// An empty soapAction passes and is sent as a pair of quotes.
bool IsHeaderSafe(const QString& soapAction) {
  for (const QChar c : soapAction)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'"' || c == u'\\') return false;
  return true;
}

// One pass over the XML fills tables keyed by name, and the tables are joined afterwards, so it
// does not matter in which order the description defines its parts. The join goes from port to
// binding, to the binding's operation, to the port type's operation of that name, to its input
// message, and for document style on to the schema element. On failure out holds no operations,
// though the endpoint may already be set.
bool ParseDescription(const QByteArray& wsdl, Description& out, QString* error) {
  out = Description();
  QHash<QString, QList<SoapMessagePart>> messages;
  QHash<QString, SoapPortOperation> portOperations;
  QHash<QString, SoapBinding> bindings;
  QHash<QString, SoapSchemaElement> elements;  // top-level elements
  QHash<QString, QStringList> complexTypes;
  QString portBinding;
  bool portFound = false;

  QXmlStreamReader xml(wsdl);
  // Each start tag pushes a name and each end tag pops one. Together with the variables below it
  // tells apart elements that share a name, such as the operation of a port type and that of a
  // binding.
  QStringList stack;  // local names of the open elements
  QString message, portOperation, binding, bindingOperation, schemaNs, container;
  bool schemaQualified = false, inInput = false, inPort = false;
  QString portBindingCandidate;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      const QString name = xml.name().toString();
      // Leaving an element clears its context, so that later elements are not booked under it.
      if (xml.namespaceUri() == kWsdlNs) {
        if (name == QLatin1String("message")) message.clear();
        if (name == QLatin1String("operation")) portOperation.clear(), bindingOperation.clear();
        if (name == QLatin1String("binding")) binding.clear();
        if (name == QLatin1String("input")) inInput = false;
        if (name == QLatin1String("port")) inPort = false;
      }
      // The closing element is still on top of the stack here, so the entry below it is its
      // parent. Only the end of a definition directly under the schema ends the container; the
      // inline complexType of a top-level element leaves it open.
      if (xml.namespaceUri() == kSchemaNs && (name == QLatin1String("complexType") || name == QLatin1String("element")) &&
          stack.size() >= 2 && stack[stack.size() - 2] == QLatin1String("schema"))
        container.clear();
      if (!stack.isEmpty()) stack.removeLast();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QString ns = xml.namespaceUri().toString();
    const QString name = xml.name().toString();
    // A missing attribute reads as an empty string, so missing and empty are treated alike below.
    const auto attr = [&](const char* a) { return xml.attributes().value(QLatin1String(a)).toString(); };
    // Taken before the push, or the element would be its own parent.
    const QString parent = stack.isEmpty() ? QString() : stack.last();
    stack << name;
    if (ns == kWsdlNs) {
      if (name == QLatin1String("definitions")) {
        out.targetNamespace = attr("targetNamespace");
      } else if (name == QLatin1String("message")) {
        message = attr("name");
        messages.insert(message, {});
      } else if (name == QLatin1String("part") && !message.isEmpty()) {
        messages[message].append({attr("name"), LocalName(attr("element"))});
      } else if (name == QLatin1String("operation") && parent == QLatin1String("portType")) {
        portOperation = attr("name");
        // "text id" becomes two names; without the attribute the list stays empty and the order of
        // the message parts counts.
        portOperations[portOperation].parameterOrder =
            attr("parameterOrder").split(u' ', Qt::SkipEmptyParts);
      } else if (name == QLatin1String("input") && !portOperation.isEmpty()) {
        // The input of a binding's operation does not get here, because portOperation was cleared
        // when the port type's operation ended.
        portOperations[portOperation].input = LocalName(attr("message"));
      } else if (name == QLatin1String("binding")) {
        binding = attr("name");
        bindings.insert(binding, {});
      } else if (name == QLatin1String("operation") && !binding.isEmpty()) {
        bindingOperation = attr("name");
        bindings[binding].order << bindingOperation;
        bindings[binding].operations.insert(bindingOperation, {});
      } else if (name == QLatin1String("input") && !bindingOperation.isEmpty()) {
        // Set only between the input tags, so that the soap:body of the output does not overwrite
        // the one of the input.
        inInput = true;
      } else if (name == QLatin1String("port") && !portFound) {
        inPort = true;
        // Only a candidate until a SOAP 1.1 address turns up inside this port. A port without one
        // leaves it unused, and the next port replaces it.
        portBindingCandidate = LocalName(attr("binding"));
      }
    } else if (ns == kWsdlSoap11Ns) {
      if (name == QLatin1String("binding") && !binding.isEmpty()) {
        bindings[binding].style = attr("style");
      } else if (name == QLatin1String("operation") && !bindingOperation.isEmpty()) {
        auto& op = bindings[binding].operations[bindingOperation];
        op.soapAction = attr("soapAction");
        op.style = attr("style");
      } else if (name == QLatin1String("body") && inInput && !bindingOperation.isEmpty()) {
        auto& op = bindings[binding].operations[bindingOperation];
        op.use = attr("use");
        op.bodyNamespace = attr("namespace");
      } else if (name == QLatin1String("address") && inPort && !portFound) {
        // The first SOAP 1.1 address wins; portFound keeps later ports from replacing it.
        out.endpoint = attr("location");
        portBinding = portBindingCandidate;
        portFound = true;
      }
    } else if (ns == kSchemaNs) {
      if (name == QLatin1String("schema")) {
        schemaNs = attr("targetNamespace");
        schemaQualified = attr("elementFormDefault") == QLatin1String("qualified");
      } else if (parent == QLatin1String("schema") && name == QLatin1String("complexType")) {
        // The prefix records which table the children belong to, and is cut off again below with
        // mid(5) for "type:" and mid(8) for "element:".
        container = QStringLiteral("type:") + attr("name");
        complexTypes.insert(attr("name"), {});
      } else if (parent == QLatin1String("schema") && name == QLatin1String("element")) {
        container = QStringLiteral("element:") + attr("name");
        elements.insert(attr("name"), {LocalName(attr("type")), {}, schemaNs, schemaQualified});
      } else if (name == QLatin1String("element") &&
                 (parent == QLatin1String("sequence") || parent == QLatin1String("all")) && !container.isEmpty()) {
        // Only the direct children of the top-level container are arguments.
        const int depth = container.startsWith(QLatin1String("type:")) ? 3 : 4;
        // The last index on the stack is that of the element just pushed. With definitions, types,
        // schema, complexType, sequence, element the schema is at 2 and the element at 5, which is
        // 2 + 3. An inline type has the outer element in between, hence 4. An element in a nested
        // sequence lies deeper and is passed over.
        if (stack.size() - 1 == depth + int(stack.lastIndexOf(QStringLiteral("schema")))) {
          // A child without a name is added all the same. The empty name later drops the whole
          // operation, whereas skipping it would shift the arguments behind it by one place.
          const QString child = attr("name");
          if (container.startsWith(QLatin1String("type:")))
            complexTypes[container.mid(5)] << child;
          else
            elements[container.mid(8)].children << child;
        }
      }
    }
  }
  if (xml.hasError()) {
    if (error) *error = xml.errorString();
    return false;
  }
  // A port that names a binding the description does not define counts as no port.
  if (!portFound || !bindings.contains(portBinding)) {
    if (error) *error = QStringLiteral("no SOAP 1.1 port in the description");
    return false;
  }
  const SoapBinding& b = bindings[portBinding];
  for (const QString& opName : b.order) {
    const SoapBindingOperation& bo = b.operations[opName];
    Operation op;
    op.name = opName;
    op.soapAction = bo.soapAction;
    // The operation's own style goes before the binding's, and "document" is what WSDL assumes
    // when neither gives one.
    const QString style = !bo.style.isEmpty() ? bo.style : !b.style.isEmpty() ? b.style : QStringLiteral("document");
    op.rpc = style == QLatin1String("rpc");
    op.encoded = bo.use == QLatin1String("encoded");
    const SoapPortOperation po = portOperations.value(opName);
    // An unknown message gives no parts: an rpc operation without a parameterOrder then takes no
    // arguments, and a document operation is left out.
    const QList<SoapMessagePart> parts = messages.value(po.input);
    if (op.rpc) {
      // In rpc style the body element bears the operation's name, and no schema element is looked
      // up.
      op.element = opName;
      op.bodyNamespace = !bo.bodyNamespace.isEmpty() ? bo.bodyNamespace : out.targetNamespace;
      if (!po.parameterOrder.isEmpty()) {
        op.arguments = po.parameterOrder;
      } else {
        for (const SoapMessagePart& p : parts) op.arguments << p.name;
      }
    } else if (!parts.isEmpty() && elements.contains(parts[0].element)) {
      // Document/literal, wrapped: the arguments are the element's children.
      const SoapSchemaElement e = elements.value(parts[0].element);
      op.element = parts[0].element;
      op.bodyNamespace = e.ns.isEmpty() ? out.targetNamespace : e.ns;
      // An element with a type attribute takes its arguments from that named type, otherwise from
      // its inline sequence. A type that was not found gives an empty list.
      op.arguments = e.type.isEmpty() ? e.children : complexTypes.value(e.type);
      op.encoded = false;
      op.qualifiedArguments = e.qualified;
    } else {
      continue;  // an operation that takes no texts we can name
    }
    if (!IsElementName(op.element) || !std::all_of(op.arguments.cbegin(), op.arguments.cend(), IsElementName))
      continue;  // nor one whose request could not be written
    out.operations.insert(opName, op);
  }
  return true;
}

// Names are written as they stand, so they must have passed IsElementName. The number of texts is
// not checked here: a missing one is written as an empty element and a surplus one is ignored,
// which is why Call compares the counts first.
QByteArray BuildEnvelope(const Operation& op, const QStringList& args) {
  QByteArray body;
  QXmlStreamWriter w(&body);
  w.writeStartDocument();
  // Declared ahead of the first element, so that the prefixes hold for the whole envelope. The
  // writer sees "xsd:string" below as mere attribute text and would not declare xsd for it.
  w.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
  w.writeNamespace(kInstanceNs, QStringLiteral("xsi"));
  w.writeNamespace(kSchemaNs, QStringLiteral("xsd"));
  w.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
  w.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
  const QString& ns = op.bodyNamespace;
  if (op.rpc || !op.qualifiedArguments) {
    // The operation element in its namespace, the arguments without one. A
    // description that names no namespace gets none: a prefix bound to ""
    // is no XML.
    if (ns.isEmpty()) {
      w.writeStartElement(op.element);
    } else {
      // A prefix and not a default namespace, because the arguments are written without one and
      // would otherwise fall into it.
      w.writeNamespace(ns, QStringLiteral("m"));
      w.writeStartElement(ns, op.element);
    }
    if (op.encoded) w.writeAttribute(kEnvelopeNs, QStringLiteral("encodingStyle"), kEncodingNs);
    for (int i = 0; i < op.arguments.size(); ++i) {
      w.writeStartElement(op.arguments[i]);
      if (op.encoded) w.writeAttribute(kInstanceNs, QStringLiteral("type"), QStringLiteral("xsd:string"));
      w.writeCharacters(args.value(i));
      w.writeEndElement();
    }
  } else {
    // Here the arguments belong to the same namespace as their parent, so one default namespace
    // serves them all without prefixes.
    w.writeDefaultNamespace(ns);
    w.writeStartElement(ns, op.element);
    for (int i = 0; i < op.arguments.size(); ++i) w.writeTextElement(ns, op.arguments[i], args.value(i));
  }
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return body;
}

// The first element in the body decides: a Fault is unpacked, and anything else is taken as the
// response. The fault is written only when this returns false. The result can already hold text at
// that point, when the reply breaks off after it, so a caller must not use it then.
bool ReadReply(const QByteArray& reply, QString& result, Fault& fault) {
  result.clear();
  QXmlStreamReader xml(reply);
  bool inBody = false, sawEnvelope = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.namespaceUri() == kEnvelopeNs && xml.name() == QLatin1String("Envelope")) {
      sawEnvelope = true;
      continue;
    }
    if (xml.namespaceUri() == kEnvelopeNs && xml.name() == QLatin1String("Body")) {
      inBody = true;
      continue;
    }
    if (!inBody) continue;
    if (xml.namespaceUri() == kEnvelopeNs && xml.name() == QLatin1String("Fault")) {
      Fault f{QStringLiteral("Server"), QString(), QString()};
      // Reading each child's text also consumes its end tag, so the loop steps from child to child
      // and ends with the Fault element. A faultcode of "soap:Server" becomes "Server".
      while (xml.readNextStartElement()) {
        const QString part = xml.name().toString();
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        if (part == QLatin1String("faultcode")) f.code = LocalName(text);
        else if (part == QLatin1String("faultstring")) f.string = text;
        else if (part == QLatin1String("detail")) f.detail = text;
      }
      if (xml.hasError()) break;
      // A blank code is still the service's fault: the caller shows a code.
      if (f.code.isEmpty()) f.code = QStringLiteral("Server");
      fault = f;
      return false;
    }
    // The response element: its first child holds the result.
    bool haveChild = false;
    // Text directly in the response element, used when it has no child: <r>ok</r> gives "ok" and
    // <r/> an empty result. Line breaks in front of a child are collected too, but dropped once
    // the child is found.
    QString own;
    while (!xml.atEnd()) {
      const auto t = xml.readNext();
      if (t == QXmlStreamReader::Characters) own += xml.text();
      if (t == QXmlStreamReader::StartElement) {
        // Nested elements are flattened to their text; without this option they would be an error.
        result = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        haveChild = true;
        break;
      }
      if (t == QXmlStreamReader::EndElement) break;
    }
    if (!haveChild) result = own;
    // Read on to the end, so that a reply cut off after the result is seen.
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) break;
    return true;
  }
  // Reached on broken XML and on a reply whose body holds no element. The parser's error is
  // preferred as detail.
  fault = MakeFault(QStringLiteral("Client"), QStringLiteral("서비스의 응답을 읽을 수 없습니다."),
                    xml.hasError() ? xml.errorString() : sawEnvelope ? QStringLiteral("no result in the reply")
                                                                     : QStringLiteral("the reply is no SOAP envelope"));
  return false;
}

// One object shared by all clients. Request copies it at its start, so a change takes effect from
// the next request on.
Limits& Client::DefaultLimits() {
  static Limits limits;
  return limits;
}

// Without a body this is a GET, with one a POST carrying the SOAP headers. True means only that
// the transfer was completed, so the caller has to judge the HTTP status. On false the reply is
// empty.
bool Client::Request(const QString& url, const QByteArray* body, const QByteArray& soapAction, QByteArray& reply,
                     long& status) {
  // A static local is initialised once, even when several threads get here together.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)curlReady;
  reply.clear();
  status = 0;
  if (!web::IsWebAddress(url)) {
    fault_ = MakeFault(QStringLiteral("Transport"), QStringLiteral("서비스 주소가 http 또는 https 주소가 아닙니다."), url);
    return false;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    fault_ = MakeFault(QStringLiteral("Transport"), QStringLiteral("서비스에 연결할 수 없습니다."),
                       QStringLiteral("libcurl cannot start"));
    return false;
  }
  const Limits limits = DefaultLimits();
  const QByteArray address = QUrl(url, QUrl::TolerantMode).toEncoded();
  SoapReplyBuffer buffer;
  buffer.limit = limits.maxReplyBytes;
  char curlError[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, address.constData());
  // Redirects are not followed, as libcurl does so only when told to. A 302 therefore comes back
  // as a status, and no request goes to an address that Init has not compared.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its time-outs, which would disturb other threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(limits.connectSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(limits.totalSeconds));
  const QByteArray caFile = QFile::encodeName(limits.caFile);
  if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectSoapReply);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &buffer);
  curl_slist* headers = nullptr;
  // The text goes into the header unchanged; Init has refused descriptions whose soapAction fails
  // IsHeaderSafe.
  const QByteArray action = "SOAPAction: \"" + soapAction + '"';
  if (body) {
    headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, action.constData());
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue wait on longer envelopes
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, so the body must live until the transfer is
    // over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
  }
  const CURLcode rc = curl_easy_perform(curl);
  // Asked before the cleanup, which ends the handle. The status stays 0 when no response line
  // arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  // Looked at before rc, because stopping the transfer also makes rc an error, and that would be
  // reported as a service that could not be reached.
  if (buffer.over) {
    fault_ = MakeFault(QStringLiteral("Transport"), QStringLiteral("서비스의 응답이 너무 큽니다."),
                       QStringLiteral("more than %1 bytes").arg(limits.maxReplyBytes));
    return false;
  }
  if (rc != CURLE_OK) {
    const QString why = QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(rc));
    // Reached, but the connection closed before the reply was whole: the
    // service may have taken the request.
    const bool cut = rc == CURLE_GOT_NOTHING || rc == CURLE_PARTIAL_FILE || rc == CURLE_RECV_ERROR;
    const QString text = rc == CURLE_OPERATION_TIMEDOUT ? QStringLiteral("서비스의 응답 시간이 초과되었습니다.")
                         : cut ? QStringLiteral("서비스가 응답을 마치기 전에 연결이 끊어졌습니다.")
                               : QStringLiteral("서비스에 연결할 수 없습니다.");
    fault_ = MakeFault(QStringLiteral("Transport"), text, why);
    // Set for every transfer error, including a connection cut halfway; timedOut singles out the
    // time limit.
    fault_.noAnswer = true;
    fault_.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
    return false;
  }
  reply = buffer.data;
  return true;
}

// The client is unusable from the first line until all checks have passed, so a failed second Init
// also disables a client that worked before.
bool Client::Init(const QString& wsdlAddress, const QStringList& allowedEndpoints) {
  initialised_ = false;
  service_ = Description();
  QByteArray wsdl;
  long status = 0;
  if (!Request(wsdlAddress, nullptr, QByteArray(), wsdl, status)) return false;
  if (status != 200) {
    fault_ = MakeFault(QStringLiteral("Transport"), QStringLiteral("서비스 설명(WSDL)을 받을 수 없습니다."),
                       QStringLiteral("HTTP %1: %2").arg(status).arg(wsdlAddress));
    return false;
  }
  QString why;
  if (!ParseDescription(wsdl, service_, &why)) {
    fault_ = MakeFault(QStringLiteral("Client"), QStringLiteral("서비스 설명(WSDL)을 읽을 수 없습니다."), why);
    return false;
  }
  // Tested on the raw text, since Request parses addresses in tolerant mode, which may mend such
  // characters instead of refusing them. The blank counts as one of them.
  const bool controls = std::any_of(service_.endpoint.cbegin(), service_.endpoint.cend(),
                                   [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; });
  if (controls || !web::IsWebAddress(service_.endpoint)) {
    // simplified() turns a CR LF in the endpoint into one blank, so the detail stays on one line.
    fault_ = MakeFault(QStringLiteral("Client"), QStringLiteral("서비스 주소가 http 또는 https 주소가 아닙니다."),
                       service_.endpoint.simplified());
    service_ = Description();
    return false;
  }
  if (!SameOrigin(wsdlAddress, service_.endpoint, allowedEndpoints)) {
    fault_ = MakeFault(QStringLiteral("Client"),
                       QStringLiteral("서비스 설명(WSDL)이 다른 서버의 주소를 가리키고 있어 연결하지 않습니다."),
                       service_.endpoint);
    service_ = Description();
    return false;
  }
  // One bad soapAction refuses the whole description, not just its own operation.
  for (const Operation& op : service_.operations)
    if (!IsHeaderSafe(op.soapAction)) {
      fault_ = MakeFault(QStringLiteral("Client"), QStringLiteral("서비스 설명(WSDL)을 읽을 수 없습니다."),
                         op.name + QStringLiteral(": soapAction"));
      service_ = Description();
      return false;
    }
  fault_ = Fault();
  initialised_ = true;
  return true;
}

// Every refusal before Request leaves the service untouched, and the result is empty whenever this
// returns false.
bool Client::Call(const QString& operation, const QStringList& args, QString& result) {
  result.clear();
  if (!initialised_) {
    fault_ = MakeFault(QStringLiteral("Client"), QStringLiteral("서비스 연결이 준비되지 않았습니다."), operation);
    return false;
  }
  const auto it = service_.operations.constFind(operation);
  if (it == service_.operations.constEnd()) {
    fault_ = MakeFault(QStringLiteral("Client"), QStringLiteral("서비스에 없는 작업입니다."), operation);
    return false;
  }
  if (it->arguments.size() != args.size()) {
    fault_ = MakeFault(QStringLiteral("Client"), QStringLiteral("작업의 인수 개수가 서비스 설명과 다릅니다."),
                       QStringLiteral("%1: %2 / %3").arg(operation).arg(args.size()).arg(it->arguments.size()));
    return false;
  }
  for (int i = 0; i < args.size(); ++i) {
    // The detail names the argument and the character, such as U+001b for an escape character.
    const qsizetype bad = FirstCharacterXmlCannotCarry(args[i]);
    if (bad < 0) continue;
    // The envelope would leave it out, and the service get another text.
    fault_ = MakeFault(QStringLiteral("Client"), QStringLiteral("서비스로 보낼 수 없는 문자가 있습니다."),
                       QStringLiteral("%1: %2, U+%3")
                           .arg(operation, it->arguments.value(i))
                           .arg(args[i].at(bad).unicode(), 4, 16, QLatin1Char('0')));
    return false;
  }
  const QByteArray envelope = BuildEnvelope(*it, args);
  QByteArray reply;
  long status = 0;
  if (!Request(service_.endpoint, &envelope, it->soapAction.toUtf8(), reply, status)) return false;
  Fault f;
  if (ReadReply(reply, result, f)) {
    if (status == 200) {
      fault_ = Fault();
      return true;
    }
    f = MakeFault(QStringLiteral("Transport"), QStringLiteral("서비스가 요청을 받지 않았습니다."),
                  QStringLiteral("HTTP %1").arg(status));
  } else if (status != 200 && status != 500 && f.code == QLatin1String("Client")) {
    // SOAP 1.1 sends its faults with HTTP 500, so 200 and 500 keep what ReadReply found. A 404
    // page in plain text makes ReadReply report "Client", and there the status tells more. A fault
    // with another code is kept whatever the status.
    f = MakeFault(QStringLiteral("Transport"), QStringLiteral("서비스가 요청을 받지 않았습니다."),
                  QStringLiteral("HTTP %1").arg(status));
  }
  // ReadReply may have filled it from a reply that was cut off or came with another status.
  result.clear();
  fault_ = f;
  return false;
}

}  // namespace soap
