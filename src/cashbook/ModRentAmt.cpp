#include "cashbook/ModRentAmt.h"

#include "cashbook/CashBook.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"

#include <QVariant>

namespace cashbook {

std::optional<qint64> PostRentalPayment(const RentalPayment& payment, qint64 linkedCashCd) {
  const QString status = payment.payStatus.trimmed();
  if (status == QLatin1String("1")) {
    if (linkedCashCd == 0) return qint64(0);
    if (!DBExecute(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ?"), {linkedCashCd})) return std::nullopt;
    return qint64(0);
  }
  CashEntry entry;
  entry.cashDt = payment.paidDt;
  // A refund gives money back: it lowers the balance as an expense.
  entry.cashType = status == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("0");
  entry.cashTypeCd = payment.payType;
  entry.amount = payment.paidAmt;
  entry.taxAmt = 0;
  entry.payType = payment.paidType;
  entry.targetNm = payment.custNm;
  entry.remark = payment.remark;
  entry.rentKey = payment.rentKey;
  const bool isNew = linkedCashCd == 0;
  const std::optional<qint64> saved = SaveCashPayment(entry, linkedCashCd, isNew);
  if (!saved) return std::nullopt;
  return isNew ? *saved : linkedCashCd;
}

bool InsertRentalPayment(const RentalPayment& payment) {
  bool ok = false;
  Trap([&] {
    DBTransaction trans;
    const std::optional<qint64> cashCd = PostRentalPayment(payment, 0);
    if (!cashCd) return;
    if (!DBExecute(QStringLiteral("EXEC sI_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                   {payment.rentKey, payment.custCd == 0 ? QVariant() : QVariant(payment.custCd),
                    *cashCd == 0 ? QVariant() : QVariant(*cashCd), payment.payStatus.trimmed(),
                    payment.reqMonth.trimmed(), TextOrNull(payment.paidDt), payment.payType,
                    payment.paidType ? QVariant(*payment.paidType) : QVariant(), payment.paidAmt,
                    TextOrNull(payment.remark), qint64(gAdminCd)}))
      return;
    trans.Commit();
    ok = true;
  });
  return ok;
}

}  // namespace cashbook
