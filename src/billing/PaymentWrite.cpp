/*
 * Sends one payment's changed fields to the stored procedure in a single call.
 */
#include "billing/PaymentWrite.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"

#include <QVariant>

namespace billing {

bool UpdateRentalPayment(qint64 orderPayId, const cashbook::RentalPayment& payment) {
  bool ok = false;
  Trap([&] {
    // Nine values bound by position, so their order must stay. An unset paidType goes as a null
    // QVariant, not as 0.
    ok = DBExecute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                   {orderPayId, payment.payStatus.trimmed(), payment.reqMonth.trimmed(), TextOrNull(payment.paidDt),
                    payment.payType, payment.paidType ? QVariant(*payment.paidType) : QVariant(), payment.paidAmt,
                    TextOrNull(payment.remark), qint64(gAdminCd)});
  });
  return ok;
}

}  // namespace billing
