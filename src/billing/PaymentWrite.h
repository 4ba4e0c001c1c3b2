// The writes of one bill, payment or refund of a rental by hand, each with
// its cash-book entry in one transaction (the payment editor's save).
#pragma once
#include "cashbook/ModRentAmt.h"

namespace billing {

// Changes the stored row `orderPayId` to `payment` through sU_OrderPayment,
// and its cash-book entry with it: a payment or refund keeps (or, coming
// from a bill, gains) its entry, a bill loses it. Runs on the open
// connection; false after a failure, which DBErrorMessage has reported, and
// then neither table is changed.
bool UpdateRentalPayment(qint64 orderPayId, const cashbook::RentalPayment& payment);

}  // namespace billing
