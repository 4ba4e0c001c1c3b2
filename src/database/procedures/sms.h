// The SMS sender's send list (sR_SendList) as a statement, for a reader that
// fills its grid as the rows come; the procedure runs the same statement and
// makes the same texts of its rows.
#pragma once
#include "platform/db/Dialect.h"

#include <QString>
#include <QStringView>
#include <QVariantList>

namespace database::sms {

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
