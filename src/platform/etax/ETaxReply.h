// The reading of the e-tax service's replies (the protocol is described in
// ETaxHttpsClient.h): a pure function of the body, so that it can be fuzzed.
#pragma once
#include "ETaxClient.h"

#include <QByteArray>

namespace etax {

// One reply of the service, read.
struct ETaxReply {
  QString Code;
  QString DocumentNo;
  QString Status;
  QString PageAddress;
};

// Reads a reply body. Throws ETaxError, whose text never quotes the body,
// when it is not one of the service's documents.
ETaxReply ReadReply(const QByteArray& body);

// The text of an ETaxError for a reply that is not the service's document.
QString BadReplyText(const QString& why);

// The reply texts that the screens read (ETaxClient.h): send "0000|<number>"
// or the code alone, status "<number>||<status>" or the code alone.
QString SendReplyText(const ETaxReply& reply);
QString StatusReplyText(const ETaxReply& reply);

}  // namespace etax
