// The counts and sums of a money list's rows by kind of payment (PayStatus
// "0" received, "1" billed, "2" refunded), read from its counter query
// "SELECT PayStatus, COUNT(*), SUM(PaidAmt) ... GROUP BY PayStatus".
#pragma once
#include "core/DBConnect.h"
#include "core/ListQuery.h"
#include "platform/db/Ado.h"

#include <QString>
#include <QVariantList>

namespace billing {

struct KindTotals {
  qint64 rows = 0;  // every row, of any kind
  qint64 counts[3] = {0, 0, 0};
  qint64 sums[3] = {0, 0, 0};
};

// The counter query over the rows `matching` finds (from its FROM on), the
// payments' table named `alias` there.
inline listquery::Query KindTotalsQuery(const QString& alias, const listquery::Query& matching) {
  return {QStringLiteral("SELECT %1.PayStatus, COUNT(*), SUM(%1.PaidAmt) ").arg(alias) + matching.Text() +
              QStringLiteral(" GROUP BY %1.PayStatus").arg(alias),
          matching.args};
}

// Runs the counter query on the open connection; its failure is reported as
// the database calls report it, and false.
inline bool ReadTotalsByKind(const listquery::Query& q, KindTotals& t) {
  t = {};
  return DBReadRows(q.Text(), q.args, [&](const adodb::Cursor& row) {
    const QString kind = row.Text(0).trimmed();
    const qint64 n = row.Int(1);
    t.rows += n;
    const int k = kind == QLatin1String("0") ? 0 : kind == QLatin1String("1") ? 1 : kind == QLatin1String("2") ? 2 : -1;
    if (k < 0) return;
    t.counts[k] += n;
    t.sums[k] += row.Int(2);
  });
}

}  // namespace billing
