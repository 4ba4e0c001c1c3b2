// The price of one item over one rental period: the one place of the rule.
//
// The twenty rates of Good_Sub are tiers by span (6, 12, 18 hours; 1-7, 10,
// 15 days; 1, 3, 5, 6, 10 months of 30 days; 1-3 years of 365 days); a rate
// of 0 is not set. Rate type "1" charges the one-day rate per started day
// (the hour rates below one day); every other type charges the cheapest
// combination of set tiers, each usable more than once, that covers the
// period rounded up to whole 6-hour units.
#pragma once
#include "platform/db/Ado.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace pricing {

constexpr int kTiers = 20;
using Rates = std::array<qint64, kTiers>;

// The rate columns in tier order, and each tier's span in 6-hour units.
extern const char* const kRateColumns[kTiers];
extern const int kTierUnits[kTiers];

// The price of `minutes` (> 0) at these rates; 0 when no rate is set.
qint64 RentAmount(const Rates& rates, qint64 minutes, const QString& rentAmtType);

// The item's price between two points "YYYY-MM-DD HH:MM", read on the
// caller's connection. Refused (error 50000) for a period of zero or negative
// length or an invalid one; 0 for a key that does not exist.
qint64 RentAmount(adodb::Connection& conn, qint64 goodCd, const QString& start, const QString& end,
                  const QString& rentAmtType);
// The prices of `goods` over one period, their rates read in one statement:
// by goods key, 0 for a key that does not exist. Refused as above.
QHash<qint64, qint64> RentAmounts(adodb::Connection& conn, const QList<qint64>& goods, const QString& start,
                                  const QString& end, const QString& rentAmtType);

}  // namespace pricing
