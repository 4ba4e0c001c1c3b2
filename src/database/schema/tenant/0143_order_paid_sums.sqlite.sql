-- Keep RentOrder.NetPaidAmt and BilledAmt (0142) in step with the payments:
-- each change adds its new row and takes back its old one. A payment always
-- belongs to an order that is already written.
CREATE TRIGGER TR_OrderPayment_Sums_Insert AFTER INSERT ON OrderPayment BEGIN
  UPDATE RentOrder
  SET NetPaidAmt = NetPaidAmt + CASE NEW.PayStatus WHEN '0' THEN NEW.PaidAmt WHEN '2' THEN -NEW.PaidAmt ELSE 0 END,
      BilledAmt = BilledAmt + CASE NEW.PayStatus WHEN '1' THEN NEW.PaidAmt ELSE 0 END
  WHERE RentKey = NEW.RentKey;
END;

CREATE TRIGGER TR_OrderPayment_Sums_Update AFTER UPDATE OF RentKey, PayStatus, PaidAmt ON OrderPayment BEGIN
  UPDATE RentOrder
  SET NetPaidAmt = NetPaidAmt - CASE OLD.PayStatus WHEN '0' THEN OLD.PaidAmt WHEN '2' THEN -OLD.PaidAmt ELSE 0 END,
      BilledAmt = BilledAmt - CASE OLD.PayStatus WHEN '1' THEN OLD.PaidAmt ELSE 0 END
  WHERE RentKey = OLD.RentKey;
  UPDATE RentOrder
  SET NetPaidAmt = NetPaidAmt + CASE NEW.PayStatus WHEN '0' THEN NEW.PaidAmt WHEN '2' THEN -NEW.PaidAmt ELSE 0 END,
      BilledAmt = BilledAmt + CASE NEW.PayStatus WHEN '1' THEN NEW.PaidAmt ELSE 0 END
  WHERE RentKey = NEW.RentKey;
END;

CREATE TRIGGER TR_OrderPayment_Sums_Delete AFTER DELETE ON OrderPayment BEGIN
  UPDATE RentOrder
  SET NetPaidAmt = NetPaidAmt - CASE OLD.PayStatus WHEN '0' THEN OLD.PaidAmt WHEN '2' THEN -OLD.PaidAmt ELSE 0 END,
      BilledAmt = BilledAmt - CASE OLD.PayStatus WHEN '1' THEN OLD.PaidAmt ELSE 0 END
  WHERE RentKey = OLD.RentKey;
END;
