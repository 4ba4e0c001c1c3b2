-- Keep the sales sums (2892) in step with the orders and their payments: a
-- write to either takes the order's rows out of the day sums, reads them
-- afresh and adds them back. Inserting a key into SalesRecount does that.
CREATE VIEW SalesRecount AS SELECT RentKey FROM SalesOrderSums WHERE 1 = 0;

CREATE TRIGGER TR_SalesRecount INSTEAD OF INSERT ON SalesRecount BEGIN
  INSERT INTO SalesDaySums (Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT * FROM (SELECT 'E', O.E_Dt, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, -O.TotalPayAmt, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, -O.TotalBackAmt, -O.TPaidAmt9, -O.TEtcAmt FROM SalesOrderSums O WHERE O.E_Dt IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT 'S', O.S_Dt, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, -O.TotalPayAmt, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, -O.TotalBackAmt, -O.TPaidAmt9, -O.TEtcAmt FROM SalesOrderSums O WHERE O.S_Dt IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT 'P', O.FirstPaidDt, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, 0, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstPaidDt IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT 'M', O.FirstReqMonth, O.RStatus, O.AgentCd, -1, -O.TotalCnt, -O.TotalAmt, 0, -O.TotalDelayAmt, -O.TotalVatAmt, -O.SgCheckCnt0, -O.SgCheckCnt1, -O.SgCheckCnt2, -O.SgCheckCnt3, -O.SgCheckCnt4, -O.SgCheckAmt0, -O.SgCheckAmt1, -O.SgCheckAmt2, -O.SgCheckAmt3, -O.SgCheckAmt4, -O.AddAmt0, -O.AddAmt1, -O.AddAmt2, -O.AddAmt3, -O.AddAmt4, -O.AddAmt5, -O.TotalRentAmt, -O.RateAmt, -O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstReqMonth IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT D.Basis, D.Dt, O.RStatus, O.AgentCd, -D.N, 0, 0, -D.TotalPayAmt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -D.TotalBackAmt, -D.TPaidAmt9, -D.TEtcAmt FROM SalesOrderPaidDays D JOIN SalesOrderSums O ON O.RentKey = D.RentKey WHERE 1 = 1 AND D.RentKey = NEW.RentKey) R WHERE 1 = 1 ORDER BY 1, 2, 3, 4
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
  DELETE FROM SalesOrderPaidDays WHERE RentKey = NEW.RentKey;
  DELETE FROM SalesOrderSums WHERE RentKey = NEW.RentKey;
  INSERT INTO SalesOrderSums (RentKey, RStatus, AgentCd, E_Dt, S_Dt, FirstPaidDt, LastPaidDt, FirstReqMonth, LastReqMonth, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT RentKey, RStatus, AgentCd, E_Dt, S_Dt, FirstPaidDt, LastPaidDt, FirstReqMonth, LastReqMonth, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt FROM SalesOrderSumsSource WHERE RentKey = NEW.RentKey;
  INSERT INTO SalesOrderPaidDays (RentKey, Basis, Dt, N, TotalPayAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT RentKey, Basis, Dt, N, TotalPayAmt, TotalBackAmt, TPaidAmt9, TEtcAmt FROM SalesOrderPaidDaysSource WHERE RentKey = NEW.RentKey;
  INSERT INTO SalesDaySums (Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt)
  SELECT * FROM (SELECT 'E', O.E_Dt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, O.TotalPayAmt, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, O.TotalBackAmt, O.TPaidAmt9, O.TEtcAmt FROM SalesOrderSums O WHERE O.E_Dt IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT 'S', O.S_Dt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, O.TotalPayAmt, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, O.TotalBackAmt, O.TPaidAmt9, O.TEtcAmt FROM SalesOrderSums O WHERE O.S_Dt IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT 'P', O.FirstPaidDt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, 0, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstPaidDt IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT 'M', O.FirstReqMonth, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, 0, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstReqMonth IS NOT NULL AND O.RentKey = NEW.RentKey
UNION ALL SELECT D.Basis, D.Dt, O.RStatus, O.AgentCd, D.N, 0, 0, D.TotalPayAmt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, D.TotalBackAmt, D.TPaidAmt9, D.TEtcAmt FROM SalesOrderPaidDays D JOIN SalesOrderSums O ON O.RentKey = D.RentKey WHERE 1 = 1 AND D.RentKey = NEW.RentKey) R WHERE 1 = 1 ORDER BY 1, 2, 3, 4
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
  DELETE FROM SalesDaySums WHERE N = 0;
END;

CREATE TRIGGER TR_RentOrder_Sales_Insert AFTER INSERT ON RentOrder BEGIN
  INSERT INTO SalesRecount (RentKey) VALUES (NEW.RentKey);
END;
CREATE TRIGGER TR_RentOrder_Sales_Update AFTER UPDATE OF RentKey, RStatus, RType, RAgentCd, E_Dt, S_Dt, RentToTalAmt, RTaxType, BilledAmt, NetPaidAmt, OrderAddChk0, OrderAddChk1, OrderAddChk2, OrderAddChk3, OrderAddChk4, OrderAddChk5, OrderAddAmt0, OrderAddAmt1, OrderAddAmt2, OrderAddAmt3, OrderAddAmt4, OrderAddAmt5, RentAmt, RateAmt, OverMoney ON RentOrder BEGIN
  INSERT INTO SalesRecount (RentKey) SELECT OLD.RentKey UNION SELECT NEW.RentKey;
END;
CREATE TRIGGER TR_RentOrder_Sales_Delete AFTER DELETE ON RentOrder BEGIN
  INSERT INTO SalesRecount (RentKey) VALUES (OLD.RentKey);
END;
CREATE TRIGGER TR_OrderPayment_Sales_Insert AFTER INSERT ON OrderPayment BEGIN
  INSERT INTO SalesRecount (RentKey) VALUES (NEW.RentKey);
END;
CREATE TRIGGER TR_OrderPayment_Sales_Update AFTER UPDATE OF RentKey, PayStatus, ReqMonth, PaidDt, PayType, PaidAmt ON OrderPayment BEGIN
  INSERT INTO SalesRecount (RentKey) SELECT OLD.RentKey UNION SELECT NEW.RentKey;
END;
CREATE TRIGGER TR_OrderPayment_Sales_Delete AFTER DELETE ON OrderPayment BEGIN
  INSERT INTO SalesRecount (RentKey) VALUES (OLD.RentKey);
END;
