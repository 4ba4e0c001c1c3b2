// A new bill, payment or refund of a rental, with its cash-book entry: a
// payment is income, a refund an expense, a bill has no entry. The
// procedure sI_OrderPayment writes the row and its entry in one
// transaction; changes go through sU_OrderPayment (billing::
// UpdateRentalPayment) and deletes through sD_OrderPayment, which keep the
// entry with its row in the same way.
#pragma once
#include <QString>
#include <optional>

namespace cashbook {

// A payment row of a rental as its writer sends it. The entry's counterpart
// is the order's customer as stored.
struct RentalPayment {
  qint64 rentKey = 0;
  QString payStatus;              // "0" payment, "1" bill, "2" refund
  QString reqMonth;               // "YYYYMM"
  QString paidDt;                 // "YYYY-MM-DD", the entry's day
  qint64 payType = 0;             // fee type, the entry's account item
  std::optional<qint64> paidType; // payment means (BasicCd of group "03")
  qint64 paidAmt = 0;             // positive; PayStatus gives its sense
  QString remark;
};

// Writes a new payment, refund or bill with its entry on the open
// connection. False after a failure, which DBErrorMessage has reported:
// then neither row is written.
bool InsertRentalPayment(const RentalPayment& payment);

}  // namespace cashbook
