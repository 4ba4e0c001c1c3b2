-- A bill run recounts the sales sums (2893) of its orders itself, a
-- statement per step for a hundred orders at once, while it holds its row of
-- PaymentSumsHeld (2778): the per-row recount of its bills' inserts and of
-- its orders' billed amounts is left to it.
-- (Numbered after 2893, whose triggers it changes.)
DROP TRIGGER TR_RentOrder_Sales_Update;
DROP TRIGGER TR_OrderPayment_Sales_Insert;
CREATE TRIGGER TR_RentOrder_Sales_Update AFTER UPDATE OF RentKey, RStatus, RType, RAgentCd, E_Dt, S_Dt, RentToTalAmt, RTaxType, BilledAmt, NetPaidAmt, OrderAddChk0, OrderAddChk1, OrderAddChk2, OrderAddChk3, OrderAddChk4, OrderAddChk5, OrderAddAmt0, OrderAddAmt1, OrderAddAmt2, OrderAddAmt3, OrderAddAmt4, OrderAddAmt5, RentAmt, RateAmt, OverMoney ON RentOrder
WHEN NOT EXISTS (SELECT 1 FROM PaymentSumsHeld) BEGIN
  INSERT INTO SalesRecount (RentKey) SELECT OLD.RentKey UNION SELECT NEW.RentKey;
END;
CREATE TRIGGER TR_OrderPayment_Sales_Insert AFTER INSERT ON OrderPayment
WHEN NOT EXISTS (SELECT 1 FROM PaymentSumsHeld) BEGIN
  INSERT INTO SalesRecount (RentKey) VALUES (NEW.RentKey);
END;

-- The number the changes of this transaction go under in SalesDayChange.
CREATE VIEW SalesChangeTxid AS SELECT 0 AS Txid;

-- Inserting a row here adds the changes kept in SalesDayChange to the day
-- sums, in key order, and removes the rows left empty.
CREATE VIEW SalesDayApply AS SELECT 0 AS Txid WHERE 1 = 0;

CREATE TRIGGER TR_SalesDayApply INSTEAD OF INSERT ON SalesDayApply BEGIN
  INSERT INTO SalesDaySums (Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT Basis, Dt, RStatus, AgentCd, SUM(Sign * N), SUM(Sign * TotalCnt), SUM(Sign * TotalAmt), SUM(Sign * TotalPayAmt), SUM(Sign * TotalDelayAmt), SUM(Sign * TotalVatAmt), SUM(Sign * SgCheckCnt0), SUM(Sign * SgCheckCnt1), SUM(Sign * SgCheckCnt2), SUM(Sign * SgCheckCnt3), SUM(Sign * SgCheckCnt4), SUM(Sign * SgCheckAmt0), SUM(Sign * SgCheckAmt1), SUM(Sign * SgCheckAmt2), SUM(Sign * SgCheckAmt3), SUM(Sign * SgCheckAmt4), SUM(Sign * AddAmt0), SUM(Sign * AddAmt1), SUM(Sign * AddAmt2), SUM(Sign * AddAmt3), SUM(Sign * AddAmt4), SUM(Sign * AddAmt5), SUM(Sign * TotalRentAmt), SUM(Sign * RateAmt), SUM(Sign * OverMoneyAmt), SUM(Sign * TotalBackAmt), SUM(Sign * TPaidAmt9), SUM(Sign * TEtcAmt) FROM SalesDayChange WHERE 1 = 1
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
    TEtcAmt = SalesDaySums.TEtcAmt + excluded.TEtcAmt;
  DELETE FROM SalesDayChange;
  DELETE FROM SalesDaySums WHERE N = 0;
END;

-- The recount of one order adds its changes through the same statement.
DROP TRIGGER TR_SalesRecount;
CREATE TRIGGER TR_SalesRecount INSTEAD OF INSERT ON SalesRecount BEGIN
  INSERT INTO SalesDayChange (Txid, Sign, RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT 0, -1, R.* FROM SalesOrderDayRows R WHERE R.RentKey = NEW.RentKey;
  DELETE FROM SalesOrderPaidDays WHERE RentKey = NEW.RentKey;
  DELETE FROM SalesOrderSums WHERE RentKey = NEW.RentKey;
  INSERT INTO SalesOrderSums SELECT * FROM SalesOrderSumsSource WHERE RentKey = NEW.RentKey;
  INSERT INTO SalesOrderPaidDays SELECT * FROM SalesOrderPaidDaysSource WHERE RentKey = NEW.RentKey;
  INSERT INTO SalesDayChange (Txid, Sign, RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT 0, 1, R.* FROM SalesOrderDayRows R WHERE R.RentKey = NEW.RentKey;
  INSERT INTO SalesDayApply (Txid) VALUES (0);
END;
