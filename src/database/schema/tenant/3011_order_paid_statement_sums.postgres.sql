-- RentOrder.NetPaidAmt and BilledAmt (0142, 0143) moved once per statement
-- of payments rather than once per payment: each order by the sum of what
-- the statement added to it and took from it (a changed payment is its old
-- row taken back and its new one added). An order whose amounts do not move
-- is not written. The bill run's hold (2778) still leaves its bills to the
-- run.

-- The orders are taken in key order before they are written, as the bill
-- run takes them, so two statements never wait on each other crosswise.
-- Planned as sales_recount_keys (3010) is: once for a few orders, for
-- themselves when many.
CREATE FUNCTION order_paid_move(ks INTEGER[], nets BIGINT[], billeds BIGINT[]) RETURNS void
  LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  IF ks IS NULL THEN
    RETURN;
  END IF;
  IF cardinality(ks) > 100 THEN
    PERFORM set_config('plan_cache_mode', 'force_custom_plan', true);
  END IF;
  PERFORM 1 FROM RentOrder WHERE RentKey = ANY (ks) ORDER BY RentKey FOR UPDATE;
  UPDATE RentOrder R SET NetPaidAmt = R.NetPaidAmt + M.Net, BilledAmt = R.BilledAmt + M.Billed
  FROM unnest(ks, nets, billeds) AS M (RentKey, Net, Billed) WHERE R.RentKey = M.RentKey;
END $$;

CREATE FUNCTION order_paid_statement_sums() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  ks INTEGER[];
  nets BIGINT[];
  billeds BIGINT[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF EXISTS (SELECT 1 FROM PaymentSumsHeld) THEN
      RETURN NULL;
    END IF;
    SELECT array_agg(RentKey ORDER BY RentKey), array_agg(Net ORDER BY RentKey), array_agg(Billed ORDER BY RentKey)
      INTO ks, nets, billeds FROM (SELECT RentKey, SUM(CASE PayStatus WHEN '0' THEN PaidAmt WHEN '2' THEN -PaidAmt ELSE 0 END) AS Net, SUM(CASE PayStatus WHEN '1' THEN PaidAmt ELSE 0 END) AS Billed
      FROM paid_new WHERE RentKey IS NOT NULL GROUP BY RentKey) M WHERE Net <> 0 OR Billed <> 0;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(RentKey ORDER BY RentKey), array_agg(Net ORDER BY RentKey), array_agg(Billed ORDER BY RentKey)
      INTO ks, nets, billeds FROM (SELECT RentKey, SUM(CASE PayStatus WHEN '0' THEN PaidAmt WHEN '2' THEN -PaidAmt ELSE 0 END) AS Net, SUM(CASE PayStatus WHEN '1' THEN PaidAmt ELSE 0 END) AS Billed
      FROM (SELECT RentKey, PayStatus, -PaidAmt AS PaidAmt FROM paid_old) P
      WHERE RentKey IS NOT NULL GROUP BY RentKey) M WHERE Net <> 0 OR Billed <> 0;
  ELSE
    SELECT array_agg(RentKey ORDER BY RentKey), array_agg(Net ORDER BY RentKey), array_agg(Billed ORDER BY RentKey)
      INTO ks, nets, billeds FROM (SELECT RentKey, SUM(CASE PayStatus WHEN '0' THEN PaidAmt WHEN '2' THEN -PaidAmt ELSE 0 END) AS Net, SUM(CASE PayStatus WHEN '1' THEN PaidAmt ELSE 0 END) AS Billed
      FROM (SELECT RentKey, PayStatus, PaidAmt FROM paid_new
            UNION ALL SELECT RentKey, PayStatus, -PaidAmt FROM paid_old) P
      WHERE RentKey IS NOT NULL GROUP BY RentKey) M WHERE Net <> 0 OR Billed <> 0;
  END IF;
  PERFORM order_paid_move(ks, nets, billeds);
  RETURN NULL;
END $$;

DROP TRIGGER TR_OrderPayment_Sums ON OrderPayment;
DROP FUNCTION order_paid_sums();

-- Named to run before TR_OrderPayment_Sales_* (3010), whose recount then
-- reads the amounts as this statement leaves them.
CREATE TRIGGER TR_OrderPayment_Paid_Insert AFTER INSERT ON OrderPayment
  REFERENCING NEW TABLE AS paid_new FOR EACH STATEMENT EXECUTE FUNCTION order_paid_statement_sums();
CREATE TRIGGER TR_OrderPayment_Paid_Update AFTER UPDATE ON OrderPayment
  REFERENCING OLD TABLE AS paid_old NEW TABLE AS paid_new FOR EACH STATEMENT EXECUTE FUNCTION order_paid_statement_sums();
CREATE TRIGGER TR_OrderPayment_Paid_Delete AFTER DELETE ON OrderPayment
  REFERENCING OLD TABLE AS paid_old FOR EACH STATEMENT EXECUTE FUNCTION order_paid_statement_sums();
