-- The billing list counts and sums a month's bills by kind, and picks a page
-- of them, off this index alone, without visiting each bill's row. It
-- replaces the index it begins with.
CREATE INDEX IX_OrderPayment_ReqMonth_Sums ON OrderPayment (ReqMonth, RentKey, PayStatus, PaidAmt);
DROP INDEX IX_OrderPayment_ReqMonth;
