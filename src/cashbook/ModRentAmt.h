// The cash-book posting of a rental's payments (OrderPayment): a payment is
// income, a refund an expense, a bill has no entry; the entry is written in
// the payment's own transaction.
//
//   DBTransaction trans;
//   const auto cashCd = cashbook::PostRentalPayment(payment, linkedCashCd);
//   if (!cashCd) return;                     // reported, rolled back
//   ... write the payment with *cashCd (NULL when 0) ...
//   trans.Commit();
#pragma once
#include <QString>
#include <optional>

namespace cashbook {

// A payment row of a rental as the cash book books it.
struct RentalPayment {
  qint64 rentKey = 0;
  qint64 custCd = 0;              // 0: the order's customer
  QString custNm;                 // the payer, the entry's counterpart
  QString payStatus;              // "0" payment, "1" bill, "2" refund
  QString reqMonth;               // "YYYYMM"
  QString paidDt;                 // "YYYY-MM-DD", the entry's day
  qint64 payType = 0;             // fee type, the entry's account item
  std::optional<qint64> paidType; // payment means (BasicCd of group "03")
  qint64 paidAmt = 0;             // positive; PayStatus gives its sense
  QString remark;
};

// Writes, changes or removes the entry of a payment on the open connection,
// inside the caller's transaction. `linkedCashCd` is the entry the payment
// holds (0 for none): a payment or refund without one gets a new entry, with
// one has it rewritten (kind, amount and the editing user's branch); a bill
// loses the one it had. Gives the CashCd that the payment keeps (0 for a
// bill), nothing after a failure, which DBErrorMessage has reported.
std::optional<qint64> PostRentalPayment(const RentalPayment& payment, qint64 linkedCashCd);

// A new payment, refund or bill of a rental with its entry, in one
// transaction through sI_OrderPayment. False after a failure: then neither
// row is written.
bool InsertRentalPayment(const RentalPayment& payment);

}  // namespace cashbook
