// The SOAP client's reading of what a service sends: any reply either gives
// a result or a fault with something to show; any description either is
// refused or names operations whose request envelopes are well-formed XML
// holding each argument once, as given.
#include "platform/soap/SoapClient.h"

#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The texts of the envelope's elements without child elements, in order.
bool EnvelopeTexts(const QByteArray& envelope, QStringList* texts) {
  QXmlStreamReader xml(envelope);
  QString text;
  bool leaf = false;
  while (!xml.atEnd()) {
    const auto t = xml.readNext();
    if (t == QXmlStreamReader::StartElement) {
      text.clear();
      leaf = true;
    } else if (t == QXmlStreamReader::Characters) {
      text += xml.text();
    } else if (t == QXmlStreamReader::EndElement) {
      if (leaf) texts->append(text);
      leaf = false;
    }
  }
  return !xml.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QString result;
  soap::Fault fault;
  if (!soap::ReadReply(input, result, fault) && fault.code.isEmpty() && fault.string.isEmpty() &&
      fault.detail.isEmpty())
    abort();

  soap::Description description;
  QString error;
  if (!soap::ParseDescription(input, description, &error)) {
    if (error.isEmpty()) abort();
    return 0;
  }
  int n = 0;
  for (const soap::Operation& op : std::as_const(description.operations)) {
    if (++n > 16) break;
    QStringList args;
    for (int i = 0; i < op.arguments.size() && i < 32; ++i) args << QStringLiteral("<&'\"]]>%1").arg(i);
    const QByteArray envelope = soap::BuildEnvelope(op, args);
    QStringList texts;
    if (!EnvelopeTexts(envelope, &texts)) {
      fprintf(stderr, "not XML:\n%s\n", envelope.constData());
      abort();
    }
    for (const QString& a : args)
      if (!texts.contains(a)) abort();
  }
  return 0;
}
