// The customer's running totals and the rules behind them, in one place. The
// customer procedures read them; the order and payment procedures call
// UpdateCustomerTotals in the transaction that changes an order or a payment.
//
// The rule, per order R of the customer:
//   - a cancelled order (RStatus '4') counts nowhere and owes nothing;
//   - a monthly or long-term order (RType '1', '2') is billed month by month:
//     it owes the sum of its unpaid bills (PayStatus '1');
//   - any other order owes its total (RentToTalAmt) less what was paid on it
//     (PayStatus '0'), refunds (PayStatus '2') given back.
// RENT_CNT and RENT_AMT count and sum the orders that are not cancelled;
// T_DelayAmt sums what they owe. T_PaidAmt is what the customer paid in all,
// refunds subtracted; RePoint is TPoint less UsePoint.
//
// Beside it, the rule of the monthly bills: a monthly rental (RType '1') that
// is out (RStatus '1') and whose period touches the month is billed for that
// month, once, for its rent (RentAmt, above 0). A month counts as billed when
// a row of that month is the order's rent (fee type 2): the bill, or what it
// became when collected (a payment, or a bill reduced beside the payment of
// the part collected). Extra charges, deposits and advances of the month
// (other fee types) and refunds do not count.
#pragma once
#include "platform/db/Ado.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace database::customers {

// What order `alias` of RentOrder still owes, as an SQL expression: its
// unpaid bills when it is billed monthly, nothing when it is cancelled, else
// its total less what was paid. Reads the sums the order row keeps.
QString OrderOwedSql(const QString& alias);
// True where the sums that order `alias` keeps (NetPaidAmt, BilledAmt)
// disagree with its payments; for the checks that read a database back (the
// alias must not be P).
QString StoredSumsDisagreeSql(const QString& alias);
// True where the running totals of customer `alias` of Customer (RENT_CNT,
// RENT_AMT, T_DelayAmt) disagree with its orders; for the same checks (the
// alias must not be R).
QString TotalsDisagreeSql(const QString& alias);
// True where order `alias` is billable for a month and not yet billed for
// it; binds the month ("YYYYMM") three times.
QString BillableForMonthSql(const QString& alias);
// The amount a bill of order `alias` is written for.
QString MonthlyBillSql(const QString& alias);
// Paid less refunded over the rows of OrderPayment that `where` selects
// (an SQL condition on alias P).
QString NetPaidSql(const QString& where);

// The fee type of the rent, which the monthly bill is written with.
inline constexpr qint64 kBilledFeeType = 2;

// Recomputes RENT_CNT, RENT_AMT and T_DelayAmt of one customer.
void UpdateCustomerTotals(adodb::Connection& conn, qint64 custCd);
// The same for each of `customers` in key order (two writes that touch the
// same customers lock them alike); 0 is left out.
void UpdateCustomersTotals(adodb::Connection& conn, QList<qint64> customers);
// The same for every customer.
void UpdateAllCustomerTotals(adodb::Connection& conn);

// Every procedure that changes a counter the customer editor also writes
// (TPoint, CurCpCnt, CurHarCnt) stamps the row with this in the same
// transaction, so that an editor holding an older copy of the row is refused
// as stale instead of writing the old count back. The totals the editor never
// writes (RENT_CNT, RENT_AMT, T_DelayAmt) need no stamp.
void StampCustomerChange(adodb::Connection& conn, qint64 custCd);

// Gives back the coupon use a cancelled or deleted coupon order had taken,
// stamping the row.
void GiveCouponBack(adodb::Connection& conn, qint64 custCd);

// The levels that need something of their own: a flat-rate customer (53) a
// monthly fee above 0, a coupon customer (54) a coupon. The editor and the
// batch level change go by these.
inline constexpr qint64 kFlatRateLevel = 53;
inline constexpr qint64 kCouponLevel = 54;
bool FlatRateFeeGiven(const QVariant& payAmt);
bool CouponGiven(const QVariant& coupon);
// True when a customer with this fee and coupon may be at `level`.
bool FitsLevel(qint64 level, const QVariant& payAmt, const QVariant& coupon);

// The customer number shown for a key: "C" and six digits.
QString CustomerNumber(qint64 custCd);

}  // namespace database::customers
