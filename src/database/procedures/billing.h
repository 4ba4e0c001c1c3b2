// The rules of the rental payments that more than one procedure keeps.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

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

// One rent bill of a month's run: the rental and the rent it was listed with.
struct MonthCharge {
  qint64 rentKey = 0;
  qint64 amount = 0;
};

// Writes the unpaid rent bills of `month` ("YYYYMM") for `charges`, in their
// order, inside the caller's transaction on `conn`: each for the order's
// customer as stored, without a cash-book entry. The rentals are taken first
// in key order; a rental that is gone, that the billing rule does not take
// or that is billed for the month already (also earlier in the same run), or
// whose rent is no longer the amount listed, is refused (error 50000) with
// the first such bill's message, and the caller rolls the run back. The bills
// are written a hundred at a time, `progress` told the count after each
// hundred; while the payment insert trigger and the per-row sales recount
// are held (PaymentSumsHeld), each thousand billed orders are added to their
// sums by one statement and their sales sums brought up to date together
// with what their bills change; the billed customers' owed totals get the
// change of their orders' owed amounts once at the end.
void WriteMonthCharges(adodb::Connection& conn, const QString& month, const QList<MonthCharge>& charges,
                       qint64 adminCd, const std::function<void(int)>& progress = {});

}  // namespace database::billing
