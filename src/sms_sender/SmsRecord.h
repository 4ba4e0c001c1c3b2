// One record of the recipient file SMSData: 247 cp949 bytes, "S", then the
// key (20), name (20), phone (16), fourteen merge fields, and CR. Pelliset
// and Quorrel read the file through these, so that the fuzzed decoding is
// the one both programs run.
#pragma once
#include <QString>

inline constexpr int kSmsRecordBytes = 247;
inline constexpr int kSmsRecordFields = 17;  // key, name, phone, merge 1-14
inline constexpr int kSmsFieldBytes[kSmsRecordFields] = {20, 20, 16, 13, 2, 10, 20, 12, 10, 10, 2, 10, 20, 20, 20, 20, 20};

// Field `index` of a record of kSmsRecordBytes: its bytes without blanks at
// either end, decoded from cp949, trimmed.
QString SmsRecordField(const char* record, int index);

// The seventeen fields of a record; false for a record that is no "S"...CR
// record (the fields are then left alone).
bool ReadSmsRecord(const char* record, QString (&fields)[kSmsRecordFields]);
