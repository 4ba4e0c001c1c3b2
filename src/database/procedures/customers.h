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
#pragma once
#include "platform/db/Ado.h"

#include <QString>

namespace database::customers {

// What order `alias` of RentOrder still owes, as an SQL expression: its
// unpaid bills when it is billed monthly, nothing when it is cancelled, else
// its total less what was paid. Reads the sums the order row keeps.
QString OrderOwedSql(const QString& alias);
// True where the sums that order `alias` keeps (NetPaidAmt, BilledAmt)
// disagree with its payments; for the checks that read a database back (the
// alias must not be P).
QString StoredSumsDisagreeSql(const QString& alias);
// Paid less refunded over the rows of OrderPayment that `where` selects
// (an SQL condition on alias P).
QString NetPaidSql(const QString& where);

// Recomputes RENT_CNT, RENT_AMT and T_DelayAmt of one customer.
void UpdateCustomerTotals(adodb::Connection& conn, qint64 custCd);
// The same for every customer.
void UpdateAllCustomerTotals(adodb::Connection& conn);

// Counters that orders and payments change on the customer row (TPoint,
// UsePoint, CurCpCnt, CurHarCnt) are changed through this, so that an editor
// holding an older copy of the row refuses to write it back.
void StampCustomerChange(adodb::Connection& conn, qint64 custCd);

// The customer number shown for a key: "C" and six digits.
QString CustomerNumber(qint64 custCd);

}  // namespace database::customers
