// Row locks that a save takes before it checks and writes, so that two
// workstations saving at once take turns instead of both passing a check.
#pragma once
#include "platform/db/Ado.h"

#include <QVariantList>

namespace database {

// Locks the goods (Good_Sub rows by GoodCd) that an order's lines book, until
// the save's transaction ends. Keys are locked in GoodCd order, so two saves
// never deadlock; duplicates and empty keys are dropped. On the embedded
// engine the save's BEGIN IMMEDIATE already holds the file, and this does
// nothing. Call it inside the transaction, before the availability check.
void LockGoodSubRows(adodb::Connection& conn, const QVariantList& goodCds);

}  // namespace database
