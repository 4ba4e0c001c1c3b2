#include "cashbook/ModRentAmt.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"

#include <QVariant>

namespace cashbook {

bool InsertRentalPayment(const RentalPayment& payment) {
  bool ok = false;
  Trap([&] {
    // The procedure writes the entry itself: no @CashCd, and the customer is
    // the order's.
    ok = DBExecute(QStringLiteral("EXEC sI_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                   {payment.rentKey, QVariant(), QVariant(), payment.payStatus.trimmed(), payment.reqMonth.trimmed(),
                    TextOrNull(payment.paidDt), payment.payType,
                    payment.paidType ? QVariant(*payment.paidType) : QVariant(), payment.paidAmt,
                    TextOrNull(payment.remark), qint64(gAdminCd)});
  });
  return ok;
}

}  // namespace cashbook
