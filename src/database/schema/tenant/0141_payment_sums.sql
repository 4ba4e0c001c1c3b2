-- The lists sum each order's payments by status: with the amount in the
-- index the sums read no table row. Replaces the index it begins with.
CREATE INDEX IX_OrderPayment_RentKey_Paid ON OrderPayment (RentKey, PayStatus, PaidAmt);
DROP INDEX IX_OrderPayment_RentKey;
