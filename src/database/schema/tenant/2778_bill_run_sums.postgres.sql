-- A bill run adds its bills to their orders' sums itself, a statement per
-- hundred bills, while it holds a row of PaymentSumsHeld inside its own
-- transaction; the insert trigger leaves those bills to it. Only the run's
-- transaction sees the row, and it takes it out again before it commits.
CREATE TABLE PaymentSumsHeld (Held INTEGER NOT NULL);

CREATE OR REPLACE FUNCTION order_paid_sums() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' AND EXISTS (SELECT 1 FROM PaymentSumsHeld) THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    UPDATE RentOrder
    SET NetPaidAmt = NetPaidAmt - CASE OLD.PayStatus WHEN '0' THEN OLD.PaidAmt WHEN '2' THEN -OLD.PaidAmt ELSE 0 END,
        BilledAmt = BilledAmt - CASE OLD.PayStatus WHEN '1' THEN OLD.PaidAmt ELSE 0 END
    WHERE RentKey = OLD.RentKey;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    UPDATE RentOrder
    SET NetPaidAmt = NetPaidAmt + CASE NEW.PayStatus WHEN '0' THEN NEW.PaidAmt WHEN '2' THEN -NEW.PaidAmt ELSE 0 END,
        BilledAmt = BilledAmt + CASE NEW.PayStatus WHEN '1' THEN NEW.PaidAmt ELSE 0 END
    WHERE RentKey = NEW.RentKey;
  END IF;
  RETURN NULL;
END $$;
