-- A bill run adds its bills to their orders' sums itself, a statement per
-- hundred bills, while it holds a row of PaymentSumsHeld inside its own
-- transaction; the insert trigger leaves those bills to it. Only the run's
-- transaction sees the row, and it takes it out again before it commits.
CREATE TABLE PaymentSumsHeld (Held INTEGER NOT NULL);

DROP TRIGGER TR_OrderPayment_Sums_Insert;

CREATE TRIGGER TR_OrderPayment_Sums_Insert AFTER INSERT ON OrderPayment
WHEN NOT EXISTS (SELECT 1 FROM PaymentSumsHeld) BEGIN
  UPDATE RentOrder
  SET NetPaidAmt = NetPaidAmt + CASE NEW.PayStatus WHEN '0' THEN NEW.PaidAmt WHEN '2' THEN -NEW.PaidAmt ELSE 0 END,
      BilledAmt = BilledAmt + CASE NEW.PayStatus WHEN '1' THEN NEW.PaidAmt ELSE 0 END
  WHERE RentKey = NEW.RentKey;
END;
