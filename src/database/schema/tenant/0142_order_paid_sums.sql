-- Each order carries what was paid on it (payments less refunds) and what is
-- billed and still unpaid, so the lists and the customer totals read them off
-- the order row instead of summing its payments row by row. The triggers of
-- 0143 keep them in step with OrderPayment; this fills them once.
ALTER TABLE RentOrder ADD COLUMN NetPaidAmt BIGINT NOT NULL DEFAULT 0;
ALTER TABLE RentOrder ADD COLUMN BilledAmt BIGINT NOT NULL DEFAULT 0;
UPDATE RentOrder
SET NetPaidAmt = (SELECT COALESCE(SUM(CASE P.PayStatus WHEN '0' THEN P.PaidAmt WHEN '2' THEN -P.PaidAmt ELSE 0 END), 0)
                  FROM OrderPayment P WHERE P.RentKey = RentOrder.RentKey),
    BilledAmt = (SELECT COALESCE(SUM(P.PaidAmt), 0) FROM OrderPayment P
                 WHERE P.RentKey = RentOrder.RentKey AND P.PayStatus = '1')
WHERE EXISTS (SELECT 1 FROM OrderPayment P WHERE P.RentKey = RentOrder.RentKey);
