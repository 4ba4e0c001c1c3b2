// What the partner screens share about the rows of their grids.
#pragma once
#include <QString>
#include <QtGlobal>

class Spread;

namespace partners {

// The delete command of a trade grid (the key in column `keyCol`, the day in
// `dayCol`):
// after the user's Yes, the trade and its cash-book entry go in one
// transaction, on a connection of its own, and "삭제완료" is shown. False
// when nothing was deleted: no choice, No, or a failure, which has been
// reported (a trade that is gone as well).
bool DeleteChosenTrade(Spread* grid, int keyCol, int dayCol);

}  // namespace partners
