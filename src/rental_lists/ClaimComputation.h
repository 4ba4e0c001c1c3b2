// The claim of one row of the care-equipment claim list: the monthly amount
// from the monthly rent and the fee percentage, the daily amount, and what is
// claimed for the days of use. Every amount is whole won; halves go to the
// even won. Values are read as exact decimals, so a fee of 12.5 % or a rent
// of 100,100 rounds as written, not as a binary fraction would.
#pragma once
#include <QString>
#include <QtGlobal>

namespace claims {

struct Amounts {
  bool computed = false;  // false: the rent or the fee is empty, nothing is computed
  qint64 month = 0;       // "임대액(월)"
  qint64 day = 0;         // "임대액(일)"
  bool claimed = false;   // false: the days are empty, the claim keeps its value
  qint64 claim = 0;       // "청구금액"
};

// What the claim is worked out from, as the grid shows it: the rent may have
// thousands separators, the fee a trailing "%".
struct Inputs {
  QString rent, fee, days, item;
};

// Thrown for a value that is not a number, or an amount too large to hold.
struct NotANumber {
  QString field;  // the column's title
  QString text;
};

// More than 30 days claim the month; up to 30 days claim
// round(month x days / 30), never more than the month, except that an
// electric bed ("전동침대") used up to 30 days claims 50,000.
Amounts Compute(const Inputs& in);

}  // namespace claims
