// The walk of a send: one queued message per recipient of a compose grid,
// merged with the account and the row, all in one transaction on the
// hosted SMS database.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <QStringList>
#include <functional>

class Spread;

// An SMS text is at most this many cp949 bytes, a line break counting 2.
inline constexpr int kSmsMaxBytes = 80;
// The callback box holds the longest number the phone formatting writes
// (14 digits as 6, 4 and 4); the queue takes one of at most 15 characters.
inline constexpr int kSmsCallbackBoxChars = 16, kSmsCallbackChars = 15;

// One row of a grid as the send reads it (trimmed display texts).
struct SmsRecipient {
  QString name, phone;
  QStringList fields;  // group grid columns 6 to 16; empty for a per-person row
};

// The account tags ("[보내는사람]" ... "[회신팩스]"), the name tags and, for a
// group row, the field tags replaced by their values in one pass (a value is
// not searched for tags again); an empty value removes its tag. Line breaks
// become CR LF.
QString MergeSmsText(const QString& text, const SmsRecipient& recipient, bool group);

struct SmsSendOutcome {
  int success = 0, failure = 0, processed = 0;
  bool stopped = false;  // a database failure: nothing was queued
  long errorNumber = 0;
  QString errorText;
  // "name number (why)" of the targets that were left out as failures, in
  // row order: a merged text over 80 bytes, a number that is no mobile one.
  QStringList unsent;
};

// The number a mobile target is queued under: as written when it is digits
// and dashes that fit the queue, else as the phone-number formatting writes
// it; empty when that is no mobile number (a prefix of the view, at least 10
// and at most 15 characters of digits and dashes).
QString SmsQueuePhone(const QString& phone, bool group);

using SmsSendProgress = std::function<void(const SmsSendOutcome&)>;

// Walks rows 1..MaxRows of the per-person grid (fpSpread: name 2, phone 3;
// hidden rows and empty phones are no targets) or of the group grid
// (fpSpreadGroupSend: selection 1, name 4, phone 5, fields 6..16). Each
// mobile number of at least 10 characters is queued (SmsQueuePhone) by sI_SMS's rule
// (database::sms::SmsQueueWriter) on `conn`, inside one transaction: the
// first failure rolls all of it back.
// `progress` is called after each processed row.
SmsSendOutcome SendPerSendGrid(adodb::Connection& conn, Spread* grid, const QString& message, const QString& callback,
                               const QString& sendTime, const SmsSendProgress& progress);
SmsSendOutcome SendGroupGrid(adodb::Connection& conn, Spread* grid, const QString& message, const QString& sendTime,
                             const SmsSendProgress& progress);

// The rows that did not go, for the end of a result box: a blank line, then
// `mark` + each entry (ten at most), then "※ 외 n건" for the rest. Empty
// when there are none.
QString SmsUnsentList(const QString& mark, const QStringList& entries);
