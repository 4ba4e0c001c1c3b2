/*
 * Cuts a fixed-width record into text fields, finding each one by adding up the widths before it.
 * ReadSmsRecord tests the marker bytes at both ends before it writes a field.
 */
#include "sms_sender/SmsRecord.h"

#include "platform/ini/Cp949.h"

namespace {

// Starts at 1 to step over the "S": field 0 is at 1, field 1 at 21, field 2 at 41.
constexpr int SmsFieldOffset(int index) {
  int at = 1;
  for (int k = 0; k < index; ++k) at += kSmsFieldBytes[k];
  return at;
}
// The widths must end just before the CR: 1 + 245 = 246.
static_assert(SmsFieldOffset(kSmsRecordFields) == kSmsRecordBytes - 1);

}  // namespace

QString SmsRecordField(const char* record, int index) {
  const char* bytes = record + SmsFieldOffset(index);
  int begin = 0, end = kSmsFieldBytes[index];
  while (begin < end && bytes[begin] == ' ') ++begin;
  while (end > begin && bytes[end - 1] == ' ') --end;
  // Plain ASCII skips the code-page conversion.
  bool ascii = true;
  for (int i = begin; i < end && ascii; ++i) ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
  if (ascii) return QString::fromLatin1(bytes + begin, end - begin).trimmed();
  return cp949::Decode(QByteArray(bytes + begin, end - begin)).trimmed();
}

bool ReadSmsRecord(const char* record, QString (&fields)[kSmsRecordFields]) {
  // Reads the last byte without a length check, so the caller must pass a full record.
  if (record[0] != 'S' || record[kSmsRecordBytes - 1] != '\r') return false;
  for (int k = 0; k < kSmsRecordFields; ++k) fields[k] = SmsRecordField(record, k);
  return true;
}
