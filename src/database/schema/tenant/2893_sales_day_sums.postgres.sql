-- Keep the sales sums (2892) in step with the orders and their payments: a
-- write to either takes the order's rows out of the day sums, reads them
-- afresh and adds them back (sales_recount). Each row's trigger reads the
-- tables as they are at the statement's end, so an order recounted twice
-- comes out the same.
--
-- Several workstations write at once and every write of a day touches the
-- same day rows: what each transaction does to the day sums is kept aside
-- (SalesDayPending) and added to them at its commit, in one statement in
-- key order, so that two transactions never wait for each other's day rows
-- in opposite orders, and hold them only for that moment.
CREATE TABLE SalesDayPending (
  Txid BIGINT NOT NULL,
  Basis CHAR(1) NOT NULL,
  Dt VARCHAR(10) NOT NULL,
  RStatus CHAR(1) NOT NULL,
  AgentCd INTEGER NOT NULL,
  N INTEGER NOT NULL,
  TotalCnt BIGINT NOT NULL, TotalAmt BIGINT NOT NULL, TotalPayAmt BIGINT NOT NULL, TotalDelayAmt BIGINT NOT NULL, TotalVatAmt BIGINT NOT NULL, SgCheckCnt0 BIGINT NOT NULL, SgCheckCnt1 BIGINT NOT NULL, SgCheckCnt2 BIGINT NOT NULL, SgCheckCnt3 BIGINT NOT NULL, SgCheckCnt4 BIGINT NOT NULL, SgCheckAmt0 BIGINT NOT NULL, SgCheckAmt1 BIGINT NOT NULL, SgCheckAmt2 BIGINT NOT NULL, SgCheckAmt3 BIGINT NOT NULL, SgCheckAmt4 BIGINT NOT NULL, AddAmt0 BIGINT NOT NULL, AddAmt1 BIGINT NOT NULL, AddAmt2 BIGINT NOT NULL, AddAmt3 BIGINT NOT NULL, AddAmt4 BIGINT NOT NULL, AddAmt5 BIGINT NOT NULL, TotalRentAmt BIGINT NOT NULL, RateAmt BIGINT NOT NULL, OverMoneyAmt BIGINT NOT NULL, TotalBackAmt BIGINT NOT NULL, TPaidAmt9 BIGINT NOT NULL, TEtcAmt BIGINT NOT NULL
);
CREATE INDEX IX_SalesDayPending_Txid ON SalesDayPending (Txid);

CREATE FUNCTION sales_recount(k INTEGER) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  -- Workstations that write payments of one order recount it one after
  -- the other: each holds the order's row from here to its commit.
  PERFORM 1 FROM RentOrder WHERE RentKey = k FOR UPDATE;
  INSERT INTO SalesDayPending (Txid, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT txid_current(), R.* FROM (SELECT 'E', O.E_Dt, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, -O.TotalPayAmt, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, -O.TotalBackAmt, -O.TPaidAmt9, -O.TEtcAmt FROM SalesOrderSums O WHERE O.E_Dt IS NOT NULL AND O.RentKey = k
UNION ALL SELECT 'S', O.S_Dt, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, -O.TotalPayAmt, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, -O.TotalBackAmt, -O.TPaidAmt9, -O.TEtcAmt FROM SalesOrderSums O WHERE O.S_Dt IS NOT NULL AND O.RentKey = k
UNION ALL SELECT 'P', O.FirstPaidDt, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, 0, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstPaidDt IS NOT NULL AND O.RentKey = k
UNION ALL SELECT 'M', O.FirstReqMonth, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, 0, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstReqMonth IS NOT NULL AND O.RentKey = k
UNION ALL SELECT D.Basis, D.Dt, O.RStatus, O.AgentCd, -D.N, 0, 0, -D.TotalPayAmt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -D.TotalBackAmt, -D.TPaidAmt9, -D.TEtcAmt FROM SalesOrderPaidDays D JOIN SalesOrderSums O ON O.RentKey = D.RentKey WHERE 1 = 1 AND D.RentKey = k) R;
  DELETE FROM SalesOrderPaidDays WHERE RentKey = k;
  DELETE FROM SalesOrderSums WHERE RentKey = k;
  INSERT INTO SalesOrderSums (RentKey, RStatus, AgentCd, E_Dt, S_Dt, FirstPaidDt, LastPaidDt, FirstReqMonth, LastReqMonth, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT RentKey, RStatus, AgentCd, E_Dt, S_Dt, FirstPaidDt, LastPaidDt, FirstReqMonth, LastReqMonth, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt FROM SalesOrderSumsSource WHERE RentKey = k;
  INSERT INTO SalesOrderPaidDays (RentKey, Basis, Dt, N, TotalPayAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT RentKey, Basis, Dt, N, TotalPayAmt, TotalBackAmt, TPaidAmt9, TEtcAmt FROM SalesOrderPaidDaysSource WHERE RentKey = k;
  INSERT INTO SalesDayPending (Txid, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT txid_current(), R.* FROM (SELECT 'E', O.E_Dt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, O.TotalPayAmt, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, O.TotalBackAmt, O.TPaidAmt9, O.TEtcAmt FROM SalesOrderSums O WHERE O.E_Dt IS NOT NULL AND O.RentKey = k
UNION ALL SELECT 'S', O.S_Dt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, O.TotalPayAmt, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, O.TotalBackAmt, O.TPaidAmt9, O.TEtcAmt FROM SalesOrderSums O WHERE O.S_Dt IS NOT NULL AND O.RentKey = k
UNION ALL SELECT 'P', O.FirstPaidDt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, 0, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstPaidDt IS NOT NULL AND O.RentKey = k
UNION ALL SELECT 'M', O.FirstReqMonth, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, 0, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstReqMonth IS NOT NULL AND O.RentKey = k
UNION ALL SELECT D.Basis, D.Dt, O.RStatus, O.AgentCd, D.N, 0, 0, D.TotalPayAmt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, D.TotalBackAmt, D.TPaidAmt9, D.TEtcAmt FROM SalesOrderPaidDays D JOIN SalesOrderSums O ON O.RentKey = D.RentKey WHERE 1 = 1 AND D.RentKey = k) R;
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
    WITH moved AS (DELETE FROM SalesDayPending WHERE Txid = txid_current() RETURNING *)
    INSERT INTO SalesDaySums (Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
    SELECT Basis, Dt, RStatus, AgentCd, SUM(N), SUM(TotalCnt), SUM(TotalAmt), SUM(TotalPayAmt), SUM(TotalDelayAmt), SUM(TotalVatAmt), SUM(SgCheckCnt0), SUM(SgCheckCnt1), SUM(SgCheckCnt2), SUM(SgCheckCnt3), SUM(SgCheckCnt4), SUM(SgCheckAmt0), SUM(SgCheckAmt1), SUM(SgCheckAmt2), SUM(SgCheckAmt3), SUM(SgCheckAmt4), SUM(AddAmt0), SUM(AddAmt1), SUM(AddAmt2), SUM(AddAmt3), SUM(AddAmt4), SUM(AddAmt5), SUM(TotalRentAmt), SUM(RateAmt), SUM(OverMoneyAmt), SUM(TotalBackAmt), SUM(TPaidAmt9), SUM(TEtcAmt) FROM moved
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
