// The rules of the rental payments that more than one procedure keeps.
#pragma once
#include <QString>
#include <QVariant>

namespace database::billing {

// The payment means that pays with the customer's points.
inline constexpr qint64 kPointsMeans = 65;

// The points a payment row takes from its customer's balance: the amount of
// a received payment ("0") by points, else 0.
qint64 PointsTaken(const QString& status, const QVariant& paidType, qint64 amount);

}  // namespace database::billing
