#include "billing/PaymentWrite.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"

#include <QVariant>

namespace billing {

bool UpdateRentalPayment(qint64 orderPayId, const cashbook::RentalPayment& payment) {
  bool ok = false;
  Trap([&] {
    DBTransaction trans;
    // The procedure refuses a row that is gone before anything is posted.
    if (!DBExecute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                   {orderPayId, payment.payStatus.trimmed(), payment.reqMonth.trimmed(), TextOrNull(payment.paidDt),
                    payment.payType, payment.paidType ? QVariant(*payment.paidType) : QVariant(), payment.paidAmt,
                    TextOrNull(payment.remark), qint64(gAdminCd)}))
      return;
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT CashCd FROM OrderPayment WHERE OrderPayID = ?"), {orderPayId}))
      return;
    const QVariant stored = rs.Eof() ? QVariant() : rs.Value(QStringLiteral("CashCd"));
    const qint64 linked = stored.isNull() ? 0 : stored.toLongLong();
    const std::optional<qint64> cashCd = cashbook::PostRentalPayment(payment, linked);
    if (!cashCd) return;
    if (*cashCd != linked &&
        !DBExecuteChanged(QStringLiteral("UPDATE OrderPayment SET CashCd = ? WHERE OrderPayID = ?"),
                          {*cashCd == 0 ? QVariant() : QVariant(*cashCd), orderPayId}))
      return;
    trans.Commit();
    ok = true;
  });
  return ok;
}

}  // namespace billing
