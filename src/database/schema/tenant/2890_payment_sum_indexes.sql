-- The sales figures sum the payments of long periods: through these indexes
-- they read no payment row, from an order's key or from the paid date. Each
-- replaces the index it begins with.
CREATE INDEX IX_OrderPayment_RentKey_Sums ON OrderPayment (RentKey, PayStatus, PayType, PaidAmt);
DROP INDEX IX_OrderPayment_RentKey_Paid;
CREATE INDEX IX_OrderPayment_PaidDt_Sums ON OrderPayment (PaidDt, RentKey, PayStatus, PayType, PaidAmt);
DROP INDEX IX_OrderPayment_PaidDt;
