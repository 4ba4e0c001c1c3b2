-- Keep RentOrder.NetPaidAmt and BilledAmt (0142) in step with the payments:
-- each change adds its new row and takes back its old one. A payment always
-- belongs to an order that is already written.
CREATE OR REPLACE FUNCTION order_paid_sums() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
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

CREATE TRIGGER TR_OrderPayment_Sums AFTER INSERT OR DELETE OR UPDATE OF RentKey, PayStatus, PaidAmt ON OrderPayment
  FOR EACH ROW EXECUTE FUNCTION order_paid_sums();
