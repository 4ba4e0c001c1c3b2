// The carrier's side of the hosted SMS queue, for tests: every message whose
// time has come is delivered (status '3', result '0'), except those to the
// listed numbers, which fail with the code given.
#pragma once
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"

#include <QHash>
#include <QString>

inline int DeliverDueSms(adodb::Connection& conn, const QHash<QString, QString>& failCodeByPhone = {}) {
  const QString now = appclock::NowText();
  int moved = 0;
  for (auto it = failCodeByPhone.cbegin(); it != failCodeByPhone.cend(); ++it)
    moved += conn.Execute(QStringLiteral("UPDATE SMSTran SET tran_status = '3', tran_rslt = ?, tran_rsltdate = ? "
                                         "WHERE tran_status = '1' AND tran_date <= ? AND tran_phone = ?"),
                          {it.value(), now, now, it.key()});
  moved += conn.Execute(QStringLiteral("UPDATE SMSTran SET tran_status = '3', tran_rslt = '0', tran_rsltdate = ? "
                                       "WHERE tran_status = '1' AND tran_date <= ?"),
                        {now, now});
  return moved;
}
