// The change of one bill, payment or refund of a rental by hand (the payment
// editor's save, the load runs of the billing tests).
#pragma once
#include "cashbook/ModRentAmt.h"

namespace billing {

// Changes the stored row `orderPayId` to `payment` through sU_OrderPayment,
// which keeps its cash-book entry with it in its own transaction: a payment
// or refund keeps (or, coming from a bill, gains) its entry, a bill loses
// it, and collecting part of a bill leaves the rest on the bill beside a new
// payment row of the part. Runs on the open connection; false after a
// failure, which DBErrorMessage has reported, and then nothing is changed.
bool UpdateRentalPayment(qint64 orderPayId, const cashbook::RentalPayment& payment);

}  // namespace billing
