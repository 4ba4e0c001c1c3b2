// The history of one rental item: its repair cases, consumable replacements,
// instalment payments and rentals. The goods editor's history tabs and the
// history view read the same rows through these queries, so both show the
// same open amounts and the same order.
#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

namespace goodhistory {

// 1 repairs, 2 consumable replacements, 3 instalment payments, 4 rentals.
bool IsKind(int kind);

struct Query {
  QString sql;  // empty for a kind that is none of the four
  QVariantList params;
};

// The kind's rows of item `goodCd`; column 1 is the row's key. With both
// dates valid only the rows whose date (its first ten characters) lies from
// `from` to `to`, both days included.
//  1 repairs: newest receipt first; open amount = cost minus paid, NULL as 0.
//  2 consumables: the current replacement before superseded ones, newest first.
//  3 instalments: newest payment first.
//  4 rentals: one row per order line, cancelled orders left out, newest start
//    first; open amount = total minus (paid minus refunded).
Query HistoryQuery(int kind, qint64 goodCd, const QDate& from = QDate(), const QDate& to = QDate());

}  // namespace goodhistory
