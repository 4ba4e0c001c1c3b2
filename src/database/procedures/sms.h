// The SMS sender's send list (sR_SendList) as a statement, for a reader that
// fills its grid as the rows come; the procedure runs the same statement and
// makes the same texts of its rows.
#pragma once
#include "platform/db/Ado.h"
#include "platform/db/Dialect.h"

#include <QString>
#include <QStringView>
#include <QVariantList>

namespace database {
class ProcContext;
}

namespace database::sms {

// One message for the send queue, as sI_SMS takes it: the owner's
// registration number, the recipient's phone, the callback number, the text,
// the send time (empty or NULL for now; "YYYY-MM-DD HH:MM" or a date-time),
// the recipient's name and the two spare fields.
struct QueuedSms {
  QString owner, phone, callback, text;
  QVariant sendTime;
  QString name, etc2, unit;
};

// sI_SMS's rule: refuses a message without an owner or a phone, over 160
// characters or with a send time that is no real minute; else queues it,
// status '1', its texts trimmed and blanks as NULL. `now` ("YYYY-MM-DD
// HH:MM:SS") is the queue time and the send time of a message without one.
void QueueSms(ProcContext& ctx, const QueuedSms& m, const QString& now);

// Queues the messages of one send by that rule on `conn`, inside the caller's
// transaction: the send's moment is taken once, when the writer is made, and
// the insert statement stays prepared between messages. Add throws
// adodb::DbError as a call of sI_SMS does (50000 for a refusal).
class SmsQueueWriter {
 public:
  explicit SmsQueueWriter(adodb::Connection& conn);
  void Add(const QueuedSms& m);

 private:
  adodb::Connection& conn_;
  QList<adodb::Parameter> noArgs_;
  QString now_;
};

struct SendListStatement {
  QString sql;
  QVariantList params;
  QString refusal;  // the procedure's refusal of the arguments, else empty
};

// The statement of the eight arguments of sR_SendList. Its 14 columns are the
// list's, by position; four of them are empty texts, made after it (below).
SendListStatement SendListSql(const adodb::Dialect& sql, const QVariantList& args);

constexpr int kSendListFlagColumn = 1;     // "0" while a reservation can still be cancelled
constexpr int kSendListStateColumn = 2;    // 예약중, 전송중, 전송완료, 전송실패
constexpr int kSendListStatusColumn = 3, kSendListCodeColumn = 4, kSendListTimeColumn = 7;
constexpr int kSendListResultColumn = 8;   // 성공 or 실패 once sent
constexpr int kSendListReasonColumn = 13;  // the carrier's reason of a failure

struct SendListTexts {
  QString flag, state, result, reason;
};
// The four made texts of a message of `status`, result `code` and send time,
// at the moment `now` ("YYYY-MM-DD HH:MM:SS").
SendListTexts MakeSendListTexts(QStringView status, QStringView code, QStringView sendTime, const QString& now);

}  // namespace database::sms
