-- The sales sums (2892, 2893, 2899) recounted once per statement rather than
-- once per row: each write's triggers see the rows it wrote (its transition
-- tables) and recount all the orders they touch together, so a bulk write of
-- orders costs about what a handful of single saves cost, and a single save
-- what it did. The figures and the moment they reach the day rows (the
-- commit) are as before.

-- The orders of ks counted afresh, as sales_recount counted one. Workstations
-- that write payments of one order still recount it one after the other:
-- each holds the order's row from here to its commit, and a statement takes
-- its orders in key order, so two never wait on each other crosswise.
-- Its statements are planned once for a few keys: planned afresh for each
-- call, as the server would for an array of keys, the views cost a single
-- save more than their reading does. Many keys are planned for themselves,
-- since a plan made for a few, or while the tables were small, may scan a
-- table and compare each of its rows with every key.
CREATE FUNCTION sales_recount_keys(ks INTEGER[]) RETURNS void LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  IF ks IS NULL OR cardinality(ks) = 0 THEN
    RETURN;
  END IF;
  IF cardinality(ks) > 100 THEN
    PERFORM set_config('plan_cache_mode', 'force_custom_plan', true);
  END IF;
  PERFORM 1 FROM RentOrder WHERE RentKey = ANY (ks) ORDER BY RentKey FOR UPDATE;
  INSERT INTO SalesDayChange (Txid, Sign, RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT txid_current(), -1, R.* FROM SalesOrderDayRows R WHERE R.RentKey = ANY (ks);
  DELETE FROM SalesOrderPaidDays WHERE RentKey = ANY (ks);
  DELETE FROM SalesOrderSums WHERE RentKey = ANY (ks);
  INSERT INTO SalesOrderSums SELECT * FROM SalesOrderSumsSource WHERE RentKey = ANY (ks);
  INSERT INTO SalesOrderPaidDays SELECT * FROM SalesOrderPaidDaysSource WHERE RentKey = ANY (ks);
  INSERT INTO SalesDayChange (Txid, Sign, RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT txid_current(), 1, R.* FROM SalesOrderDayRows R WHERE R.RentKey = ANY (ks);
END $$;

-- An update recounts only the orders whose counted columns changed: a
-- statement-level trigger with transition tables cannot name its columns,
-- and most updates of an order (its lines, memo, customer) change none.
-- The bill run's hold (2899) still leaves its orders' billed amounts and
-- its bills' inserts to the run.
CREATE FUNCTION sales_recount_orders() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  ks INTEGER[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(DISTINCT RentKey) INTO ks FROM sales_new;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(DISTINCT RentKey) INTO ks FROM sales_old;
  ELSE
    IF EXISTS (SELECT 1 FROM PaymentSumsHeld) THEN
      RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT C.RentKey) INTO ks FROM (
      (SELECT RentKey, RStatus, RType, RAgentCd, E_Dt, S_Dt, RentToTalAmt, RTaxType, BilledAmt, NetPaidAmt, OrderAddChk0, OrderAddChk1, OrderAddChk2, OrderAddChk3, OrderAddChk4, OrderAddChk5, OrderAddAmt0, OrderAddAmt1, OrderAddAmt2, OrderAddAmt3, OrderAddAmt4, OrderAddAmt5, RentAmt, RateAmt, OverMoney FROM sales_old
       EXCEPT ALL SELECT RentKey, RStatus, RType, RAgentCd, E_Dt, S_Dt, RentToTalAmt, RTaxType, BilledAmt, NetPaidAmt, OrderAddChk0, OrderAddChk1, OrderAddChk2, OrderAddChk3, OrderAddChk4, OrderAddChk5, OrderAddAmt0, OrderAddAmt1, OrderAddAmt2, OrderAddAmt3, OrderAddAmt4, OrderAddAmt5, RentAmt, RateAmt, OverMoney FROM sales_new)
      UNION ALL
      (SELECT RentKey, RStatus, RType, RAgentCd, E_Dt, S_Dt, RentToTalAmt, RTaxType, BilledAmt, NetPaidAmt, OrderAddChk0, OrderAddChk1, OrderAddChk2, OrderAddChk3, OrderAddChk4, OrderAddChk5, OrderAddAmt0, OrderAddAmt1, OrderAddAmt2, OrderAddAmt3, OrderAddAmt4, OrderAddAmt5, RentAmt, RateAmt, OverMoney FROM sales_new
       EXCEPT ALL SELECT RentKey, RStatus, RType, RAgentCd, E_Dt, S_Dt, RentToTalAmt, RTaxType, BilledAmt, NetPaidAmt, OrderAddChk0, OrderAddChk1, OrderAddChk2, OrderAddChk3, OrderAddChk4, OrderAddChk5, OrderAddAmt0, OrderAddAmt1, OrderAddAmt2, OrderAddAmt3, OrderAddAmt4, OrderAddAmt5, RentAmt, RateAmt, OverMoney FROM sales_old)) C;
  END IF;
  PERFORM sales_recount_keys(ks);
  RETURN NULL;
END $$;

-- A payment may name no order, or one not written yet.
CREATE FUNCTION sales_recount_payments() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  ks INTEGER[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF EXISTS (SELECT 1 FROM PaymentSumsHeld) THEN
      RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT RentKey) INTO ks FROM sales_new WHERE RentKey IS NOT NULL;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(DISTINCT RentKey) INTO ks FROM sales_old WHERE RentKey IS NOT NULL;
  ELSE
    SELECT array_agg(DISTINCT C.RentKey) INTO ks FROM (
      (SELECT OrderPayID, RentKey, PayStatus, ReqMonth, PaidDt, PayType, PaidAmt FROM sales_old
       EXCEPT ALL SELECT OrderPayID, RentKey, PayStatus, ReqMonth, PaidDt, PayType, PaidAmt FROM sales_new)
      UNION ALL
      (SELECT OrderPayID, RentKey, PayStatus, ReqMonth, PaidDt, PayType, PaidAmt FROM sales_new
       EXCEPT ALL SELECT OrderPayID, RentKey, PayStatus, ReqMonth, PaidDt, PayType, PaidAmt FROM sales_old)) C
    WHERE C.RentKey IS NOT NULL;
  END IF;
  PERFORM sales_recount_keys(ks);
  RETURN NULL;
END $$;

DROP TRIGGER TR_RentOrder_Sales ON RentOrder;
DROP TRIGGER TR_OrderPayment_Sales ON OrderPayment;
DROP FUNCTION sales_recount_row();
DROP FUNCTION sales_recount(INTEGER);

CREATE TRIGGER TR_RentOrder_Sales_Insert AFTER INSERT ON RentOrder
  REFERENCING NEW TABLE AS sales_new FOR EACH STATEMENT EXECUTE FUNCTION sales_recount_orders();
CREATE TRIGGER TR_RentOrder_Sales_Update AFTER UPDATE ON RentOrder
  REFERENCING OLD TABLE AS sales_old NEW TABLE AS sales_new FOR EACH STATEMENT EXECUTE FUNCTION sales_recount_orders();
CREATE TRIGGER TR_RentOrder_Sales_Delete AFTER DELETE ON RentOrder
  REFERENCING OLD TABLE AS sales_old FOR EACH STATEMENT EXECUTE FUNCTION sales_recount_orders();
CREATE TRIGGER TR_OrderPayment_Sales_Insert AFTER INSERT ON OrderPayment
  REFERENCING NEW TABLE AS sales_new FOR EACH STATEMENT EXECUTE FUNCTION sales_recount_payments();
CREATE TRIGGER TR_OrderPayment_Sales_Update AFTER UPDATE ON OrderPayment
  REFERENCING OLD TABLE AS sales_old NEW TABLE AS sales_new FOR EACH STATEMENT EXECUTE FUNCTION sales_recount_payments();
CREATE TRIGGER TR_OrderPayment_Sales_Delete AFTER DELETE ON OrderPayment
  REFERENCING OLD TABLE AS sales_old FOR EACH STATEMENT EXECUTE FUNCTION sales_recount_payments();

-- The commit adds the transaction's changes to the day rows once. A
-- deferred trigger is a row trigger, and on SalesDayChange it ran once per
-- change row, each run after the first searching the index for rows the
-- first had taken: a transaction marks itself in SalesDayPending once
-- instead, and the apply runs on that one row.
CREATE TABLE SalesDayPending (Txid BIGINT NOT NULL PRIMARY KEY);

CREATE FUNCTION sales_day_pending() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO SalesDayPending (Txid) VALUES (txid_current()) ON CONFLICT (Txid) DO NOTHING;
  RETURN NULL;
END $$;

DROP TRIGGER TR_SalesDayChange_Apply ON SalesDayChange;
CREATE TRIGGER TR_SalesDayChange_Pending AFTER INSERT ON SalesDayChange
  FOR EACH STATEMENT EXECUTE FUNCTION sales_day_pending();

-- The apply of 2893, which now also takes the mark out: a write after it
-- in the same commit marks the transaction again.
CREATE OR REPLACE FUNCTION sales_day_apply() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  r RECORD;
BEGIN
  DELETE FROM SalesDayPending WHERE Txid = txid_current();
  FOR r IN
    WITH moved AS (DELETE FROM SalesDayChange WHERE Txid = txid_current() RETURNING *)
    INSERT INTO SalesDaySums (Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
    SELECT Basis, Dt, RStatus, AgentCd, SUM(Sign * N), SUM(Sign * TotalCnt), SUM(Sign * TotalAmt), SUM(Sign * TotalPayAmt), SUM(Sign * TotalDelayAmt), SUM(Sign * TotalVatAmt), SUM(Sign * SgCheckCnt0), SUM(Sign * SgCheckCnt1), SUM(Sign * SgCheckCnt2), SUM(Sign * SgCheckCnt3), SUM(Sign * SgCheckCnt4), SUM(Sign * SgCheckAmt0), SUM(Sign * SgCheckAmt1), SUM(Sign * SgCheckAmt2), SUM(Sign * SgCheckAmt3), SUM(Sign * SgCheckAmt4), SUM(Sign * AddAmt0), SUM(Sign * AddAmt1), SUM(Sign * AddAmt2), SUM(Sign * AddAmt3), SUM(Sign * AddAmt4), SUM(Sign * AddAmt5), SUM(Sign * TotalRentAmt), SUM(Sign * RateAmt), SUM(Sign * OverMoneyAmt), SUM(Sign * TotalBackAmt), SUM(Sign * TPaidAmt9), SUM(Sign * TEtcAmt) FROM moved WHERE 1 = 1
    GROUP BY Basis, Dt, RStatus, AgentCd ORDER BY Basis, Dt, RStatus, AgentCd
    ON CONFLICT (Basis, Dt, RStatus, AgentCd) DO UPDATE SET
      N = SalesDaySums.N + excluded.N,
      TotalCnt = SalesDaySums.TotalCnt + excluded.TotalCnt,
      TotalAmt = SalesDaySums.TotalAmt + excluded.TotalAmt,
      TotalPayAmt = SalesDaySums.TotalPayAmt + excluded.TotalPayAmt,
      TotalDelayAmt = SalesDaySums.TotalDelayAmt + excluded.TotalDelayAmt,
      TotalVatAmt = SalesDaySums.TotalVatAmt + excluded.TotalVatAmt,
      SgCheckCnt0 = SalesDaySums.SgCheckCnt0 + excluded.SgCheckCnt0,
      SgCheckCnt1 = SalesDaySums.SgCheckCnt1 + excluded.SgCheckCnt1,
      SgCheckCnt2 = SalesDaySums.SgCheckCnt2 + excluded.SgCheckCnt2,
      SgCheckCnt3 = SalesDaySums.SgCheckCnt3 + excluded.SgCheckCnt3,
      SgCheckCnt4 = SalesDaySums.SgCheckCnt4 + excluded.SgCheckCnt4,
      SgCheckAmt0 = SalesDaySums.SgCheckAmt0 + excluded.SgCheckAmt0,
      SgCheckAmt1 = SalesDaySums.SgCheckAmt1 + excluded.SgCheckAmt1,
      SgCheckAmt2 = SalesDaySums.SgCheckAmt2 + excluded.SgCheckAmt2,
      SgCheckAmt3 = SalesDaySums.SgCheckAmt3 + excluded.SgCheckAmt3,
      SgCheckAmt4 = SalesDaySums.SgCheckAmt4 + excluded.SgCheckAmt4,
      AddAmt0 = SalesDaySums.AddAmt0 + excluded.AddAmt0,
      AddAmt1 = SalesDaySums.AddAmt1 + excluded.AddAmt1,
      AddAmt2 = SalesDaySums.AddAmt2 + excluded.AddAmt2,
      AddAmt3 = SalesDaySums.AddAmt3 + excluded.AddAmt3,
      AddAmt4 = SalesDaySums.AddAmt4 + excluded.AddAmt4,
      AddAmt5 = SalesDaySums.AddAmt5 + excluded.AddAmt5,
      TotalRentAmt = SalesDaySums.TotalRentAmt + excluded.TotalRentAmt,
      RateAmt = SalesDaySums.RateAmt + excluded.RateAmt,
      OverMoneyAmt = SalesDaySums.OverMoneyAmt + excluded.OverMoneyAmt,
      TotalBackAmt = SalesDaySums.TotalBackAmt + excluded.TotalBackAmt,
      TPaidAmt9 = SalesDaySums.TPaidAmt9 + excluded.TPaidAmt9,
      TEtcAmt = SalesDaySums.TEtcAmt + excluded.TEtcAmt
    RETURNING Basis, Dt, RStatus, AgentCd, N
  LOOP
    IF r.N = 0 THEN
      DELETE FROM SalesDaySums
      WHERE Basis = r.Basis AND Dt = r.Dt AND RStatus = r.RStatus AND AgentCd = r.AgentCd AND N = 0;
    END IF;
  END LOOP;
  RETURN NULL;
END $$;

CREATE CONSTRAINT TRIGGER TR_SalesDayPending_Apply AFTER INSERT ON SalesDayPending
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION sales_day_apply();
