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
  QStringList tooLong;  // "name number" of the rows whose merged text was over 80 bytes
};

using SmsSendProgress = std::function<void(const SmsSendOutcome&)>;

// Walks rows 1..MaxRows of the per-person grid (fpSpread: name 2, phone 3;
// hidden rows and empty phones are no targets) or of the group grid
// (fpSpreadGroupSend: selection 1, name 4, phone 5, fields 6..16). Each
// mobile number of at least 10 characters is queued by sI_SMS's rule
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
