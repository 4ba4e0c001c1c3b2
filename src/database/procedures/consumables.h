// The current replacement of each consumable on each goods item: of an
// item's rows of one consumable, the one done last (ties: the one entered
// last) has RSeq 0, every other 1. The replacement procedures keep it after
// each write; the demo business and the benchmark data set it this way too.
#pragma once
#include "platform/db/Ado.h"

namespace database::consumables {

// The rule on the rows of one item and one consumable.
void RenumberReplacements(adodb::Connection& conn, qint64 goodCd, qint64 supplyId);
// The rule on every item and consumable of the table at once.
void RenumberAllReplacements(adodb::Connection& conn);

}  // namespace database::consumables
