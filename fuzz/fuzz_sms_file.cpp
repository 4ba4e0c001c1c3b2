// The recipient file SMSData as Pelliset and Quorrel read it: every whole
// record of the input decodes into trimmed fields no longer than their
// bytes, and only an "S"...CR record is taken.
#include "sms_sender/SmsRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void CheckField(const QString& field, int bytes) {
  if (field.size() > bytes || field != field.trimmed()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  for (size_t at = 0; at + kSmsRecordBytes <= size; at += kSmsRecordBytes) {
    const char* record = bytes + at;
    QString fields[kSmsRecordFields];
    const bool taken = ReadSmsRecord(record, fields);
    if (taken != (record[0] == 'S' && record[kSmsRecordBytes - 1] == '\r')) abort();
    for (int k = 0; k < kSmsRecordFields; ++k) {
      const QString field = SmsRecordField(record, k);
      CheckField(field, kSmsFieldBytes[k]);
      if (taken && fields[k] != field) abort();
    }
  }
  return 0;
}
