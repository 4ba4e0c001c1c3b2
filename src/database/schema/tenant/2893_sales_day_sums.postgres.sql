-- Keep the sales sums (2892) in step with the orders and their payments: a
-- write to either takes the order's rows out of the day sums, reads them
-- afresh and adds them back (sales_recount). Each row's trigger reads the
-- tables as they are at the statement's end, so an order recounted twice
-- comes out the same.
--
-- Several workstations write at once and every write of a day touches the
-- same day rows: what each transaction does to the day sums is kept aside
-- (SalesDayChange, under its transaction's number) and added to them at
-- its commit, in one statement in key order, so that two transactions
-- never wait for each other's day rows in opposite orders, and hold them
-- only for that moment.

CREATE FUNCTION sales_recount(k INTEGER) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  -- Workstations that write payments of one order recount it one after
  -- the other: each holds the order's row from here to its commit.
  PERFORM 1 FROM RentOrder WHERE RentKey = k FOR UPDATE;
  INSERT INTO SalesDayChange (Txid, Sign, RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT txid_current(), -1, R.* FROM SalesOrderDayRows R WHERE R.RentKey = k;
  DELETE FROM SalesOrderPaidDays WHERE RentKey = k;
  DELETE FROM SalesOrderSums WHERE RentKey = k;
  INSERT INTO SalesOrderSums SELECT * FROM SalesOrderSumsSource WHERE RentKey = k;
  INSERT INTO SalesOrderPaidDays SELECT * FROM SalesOrderPaidDaysSource WHERE RentKey = k;
  INSERT INTO SalesDayChange (Txid, Sign, RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT txid_current(), 1, R.* FROM SalesOrderDayRows R WHERE R.RentKey = k;
END $$;

CREATE FUNCTION sales_recount_row() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM sales_recount(OLD.RentKey);
  END IF;
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.RentKey IS DISTINCT FROM OLD.RentKey) THEN
    PERFORM sales_recount(NEW.RentKey);
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER TR_RentOrder_Sales AFTER INSERT OR DELETE OR UPDATE OF RentKey, RStatus, RType, RAgentCd, E_Dt, S_Dt, RentToTalAmt, RTaxType, BilledAmt, NetPaidAmt, OrderAddChk0, OrderAddChk1, OrderAddChk2, OrderAddChk3, OrderAddChk4, OrderAddChk5, OrderAddAmt0, OrderAddAmt1, OrderAddAmt2, OrderAddAmt3, OrderAddAmt4, OrderAddAmt5, RentAmt, RateAmt, OverMoney ON RentOrder
  FOR EACH ROW EXECUTE FUNCTION sales_recount_row();
CREATE TRIGGER TR_OrderPayment_Sales AFTER INSERT OR DELETE OR UPDATE OF RentKey, PayStatus, ReqMonth, PaidDt, PayType, PaidAmt ON OrderPayment
  FOR EACH ROW EXECUTE FUNCTION sales_recount_row();

-- At the commit: the transaction's changes, added up per day row; the rows
-- left with nothing in them are removed. The first call does it all.
CREATE FUNCTION sales_day_apply() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  r RECORD;
BEGIN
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

CREATE CONSTRAINT TRIGGER TR_SalesDayChange_Apply AFTER INSERT ON SalesDayChange
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION sales_day_apply();
