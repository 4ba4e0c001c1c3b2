// The counts and sums of a money list's rows by kind of payment (PayStatus
// "0" received, "1" billed, "2" refunded), read from its counter query
// "SELECT PayStatus, COUNT(*), SUM(PaidAmt) ... GROUP BY PayStatus".
#pragma once
#include "platform/db/Ado.h"

#include <QString>

namespace billing {

struct KindTotals {
  qint64 rows = 0;  // every row, of any kind
  qint64 counts[3] = {0, 0, 0};
  qint64 sums[3] = {0, 0, 0};
};

// Reads the recordset to its end.
inline KindTotals TotalsByKind(adodb::Recordset& rs) {
  KindTotals t;
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString kind = rs.Value(0).toString().trimmed();
    const qint64 n = rs.Value(1).toLongLong();
    t.rows += n;
    const int k = kind == QLatin1String("0") ? 0 : kind == QLatin1String("1") ? 1 : kind == QLatin1String("2") ? 2 : -1;
    if (k < 0) continue;
    t.counts[k] += n;
    t.sums[k] += rs.Value(2).toLongLong();
  }
  return t;
}

}  // namespace billing
