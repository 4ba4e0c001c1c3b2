/*
 * Reduces a save's goods to one sorted key list and passes it to the connection in a single lock
 * request.
 */
#include "RowLocks.h"

#include <algorithm>

namespace database {

void LockGoodSubRows(adodb::Connection& conn, const QVariantList& goodCds) {
  QList<qint64> keys;
  for (const QVariant& v : goodCds) {
    bool ok = false;
    const qint64 k = v.toLongLong(&ok);
    // Values that convert to no positive number drop out: "7", 0, 3, 7 ends as 3, 7.
    if (ok && k > 0) keys << k;
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  if (keys.isEmpty()) return;
  QVariantList bound;
  for (qint64 k : keys) bound << k;
  conn.LockRows(QStringLiteral("Good_Sub"), QStringLiteral("GoodCd"), bound);
}

}  // namespace database
