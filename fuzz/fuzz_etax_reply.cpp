// The reading of the e-tax service's replies: any body either reads as a
// reply with a four-character code or throws ETaxError, nothing else.
#include "platform/etax/ETaxReply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const etax::ETaxReply reply =
        etax::ReadReply(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (reply.Code.size() != 4) __builtin_trap();
    const QString sent = etax::SendReplyText(reply);
    const QString status = etax::StatusReplyText(reply);
    if (!sent.startsWith(reply.Code) || (reply.Code != QLatin1String(etax::kSuccessCode) && status != reply.Code))
      __builtin_trap();
  } catch (const etax::ETaxError&) {
  }
  return 0;
}
