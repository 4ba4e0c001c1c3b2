// The queries of the repair case list and the repair statistics, built from
// the choices of their windows; every value is bound.
#pragma once
#include "core/ListQuery.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace repair {

// The choices of the case list's search bar, filters and tabs.
struct CaseFilter {
  listquery::Search search;  // the search fields and date kinds of CaseListColumns
  int tab = 0;               // 0 all, 1-5 the statuses "0"-"4"
  QVariant branch;           // the chosen receiving branch, or none
  int itemKind = 0;          // CbType: 0 none, 1 receipt item, 2 result item, 3 receiver, 4 processor
  QVariant item;             // its chosen code, or none
  qint64 ownBranch = 0;      // gAgentCd: a branch user sees its own cases only
};

// The list's 32 columns: the key, the status, the customer key (the SMS
// key) hidden, the number, an empty badge cell, ... the edit time, and the
// customer's mail address hidden; its search fields (customer, business,
// goods, phone, address, number, receipt, result) and date kinds (receipt,
// processing, registration, edit).
const listcolumns::Columns& CaseListColumns();

// The cases the filter chooses, newest receipt first. The phone field is
// matched without hyphens; hyphens alone find every case with a number.
listquery::Query CaseListQuery(const CaseFilter& filter);

// The fourteen counters of the list over the whole table, or the branch's
// cases: `today` "YYYY-MM-DD" gives the day and its month.
QString CaseCountersSql(const QString& today, qint64 ownBranch, QVariantList* params);

// The statistics: one row per key of `grouping` (0 processing branch, 1
// processing staff, 2 receipt item, 3 customer, 4 goods) with its name, the
// cases, the charges, the payments and the unpaid rest, for the period
// "YYYY" or "YYYY-MM" on the processing date (or the receipt date with
// `receiptBasis`), held and cancelled cases left out; the empty key first.
QString RepairSummarySql(int grouping, bool receiptBasis, const QString& period, qint64 ownBranch,
                         QVariantList* params);

}  // namespace repair
