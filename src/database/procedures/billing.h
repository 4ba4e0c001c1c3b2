// The rules of the rental payments that more than one procedure keeps.
#pragma once
#include <QString>
#include <QVariant>

#include "database/procedures/customers.h"

namespace database::billing {

// The payment means that pays with the customer's points.
inline constexpr qint64 kPointsMeans = 65;

// The fee type of the rent: the bill the bill generation writes. A month of a
// monthly rental is billed when a row of that month is its rent (the bill, or
// what collecting it became); other fee types (extra charges, deposits,
// advances) do not count.
inline constexpr qint64 kRentFeeType = database::customers::kBilledFeeType;

// The refusal of a collection above what the bill still holds.
extern const QString kOverOpenAmountMessage;

// The points a payment row takes from its customer's balance: the amount of
// a received payment ("0") by points, else 0.
qint64 PointsTaken(const QString& status, const QVariant& paidType, qint64 amount);

}  // namespace database::billing
