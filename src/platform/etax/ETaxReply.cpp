/*
 * Turns a reply body into an ETaxReply, and that into the short texts the callers get, throwing
 * ETaxError when the body breaks a rule. ReadReply walks the XML once and checks that the code is
 * present and four characters long only after the walk, so a broken document is reported as such
 * first. SendReplyText and StatusReplyText then shape the result.
 */
#include "ETaxReply.h"

#include <QXmlStreamReader>

namespace etax {

QString BadReplyText(const QString& why) {
  return QStringLiteral("전자세금계산서 서비스의 응답이 올바른 문서가 아닙니다. (") + why + u')';
}

ETaxReply ReadReply(const QByteArray& body) {
  if (body.trimmed().isEmpty()) throw ETaxError(BadReplyText(QStringLiteral("비어 있습니다")));
  QXmlStreamReader xml(body);
  ETaxReply reply;
  bool haveCode = false;
  bool sawRoot = false;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    // Stops before the root is read, so no entity declared in a DTD can reach a field.
    if (token == QXmlStreamReader::DTD) throw ETaxError(BadReplyText(QStringLiteral("DTD가 있습니다")));
    if (token != QXmlStreamReader::StartElement) continue;
    if (!sawRoot) {
      if (xml.name() != QLatin1String("etax_reply"))
        throw ETaxError(BadReplyText(QStringLiteral("최상위 요소가 etax_reply가 아닙니다")));
      sawRoot = true;
      continue;
    }
    // A child of the root: text only.
    const QString name = xml.name().toString();
    const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    // The error stays set, and the checks after the loop choose its message.
    if (xml.hasError()) break;
    // Elements with other names are read and dropped. Only code may not repeat; of the others the
    // last one counts.
    if (name == QLatin1String("code")) {
      if (haveCode) throw ETaxError(BadReplyText(QStringLiteral("결과 코드가 두 번 있습니다")));
      haveCode = true;
      reply.Code = text;
    } else if (name == QLatin1String("document_no")) {
      reply.DocumentNo = text;
    } else if (name == QLatin1String("status")) {
      reply.Status = text;
    } else if (name == QLatin1String("page")) {
      reply.PageAddress = text;
    }
  }
  if (xml.hasError()) {
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
      throw ETaxError(BadReplyText(QStringLiteral("문서가 끝나지 않았습니다")));
    throw ETaxError(BadReplyText(QStringLiteral("XML 문서가 아닙니다")));
  }
  if (!sawRoot) throw ETaxError(BadReplyText(QStringLiteral("XML 문서가 아닙니다")));
  if (!haveCode) throw ETaxError(BadReplyText(QStringLiteral("결과 코드가 없습니다")));
  // Untrimmed length: a space counts as a character.
  if (reply.Code.size() != 4) throw ETaxError(BadReplyText(QStringLiteral("결과 코드가 네 글자가 아닙니다")));
  return reply;
}

QString SendReplyText(const ETaxReply& reply) {
  if (reply.Code != QLatin1String(kSuccessCode) || reply.DocumentNo.isEmpty()) return reply.Code;
  return reply.Code + u'|' + reply.DocumentNo;
}

QString StatusReplyText(const ETaxReply& reply) {
  if (reply.Code != QLatin1String(kSuccessCode)) return reply.Code;
  return reply.DocumentNo + QStringLiteral("||") + reply.Status;
}

}  // namespace etax
