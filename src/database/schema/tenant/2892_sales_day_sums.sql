-- Sales by period over long periods read these sums rather than every order
-- and payment. SalesOrderSums holds, per order, its figures as the sales
-- measures count them (its own, with the sums of all its payments) and the
-- first and last days and settlement months of its payments;
-- SalesOrderPaidDays its payments' sums per paid day ('Q') and per
-- settlement month ('R'). SalesDaySums adds them up per day (or month),
-- status and branch (0 the head office): by return date (Basis 'E'), by
-- rental start ('S'), the orders' own figures by their first paid day ('P')
-- or settlement month ('M'), and the payments by their own day or month
-- ('Q', 'R'); N counts the orders or payments in a row, and a row whose N is
-- 0 is removed. Triggers on RentOrder and OrderPayment keep the
-- three tables, in the transaction of every write (2893).
CREATE TABLE SalesOrderSums (
  RentKey INTEGER NOT NULL PRIMARY KEY,
  RStatus CHAR(1) NOT NULL,
  AgentCd INTEGER NOT NULL,
  E_Dt VARCHAR(10),
  S_Dt VARCHAR(10),
  FirstPaidDt VARCHAR(10),
  LastPaidDt VARCHAR(10),
  FirstReqMonth VARCHAR(6),
  LastReqMonth VARCHAR(6),
  TotalCnt BIGINT NOT NULL,
  TotalAmt BIGINT NOT NULL,
  TotalPayAmt BIGINT NOT NULL,
  TotalDelayAmt BIGINT NOT NULL,
  TotalVatAmt BIGINT NOT NULL,
  SgCheckCnt0 BIGINT NOT NULL,
  SgCheckCnt1 BIGINT NOT NULL,
  SgCheckCnt2 BIGINT NOT NULL,
  SgCheckCnt3 BIGINT NOT NULL,
  SgCheckCnt4 BIGINT NOT NULL,
  SgCheckAmt0 BIGINT NOT NULL,
  SgCheckAmt1 BIGINT NOT NULL,
  SgCheckAmt2 BIGINT NOT NULL,
  SgCheckAmt3 BIGINT NOT NULL,
  SgCheckAmt4 BIGINT NOT NULL,
  AddAmt0 BIGINT NOT NULL,
  AddAmt1 BIGINT NOT NULL,
  AddAmt2 BIGINT NOT NULL,
  AddAmt3 BIGINT NOT NULL,
  AddAmt4 BIGINT NOT NULL,
  AddAmt5 BIGINT NOT NULL,
  TotalRentAmt BIGINT NOT NULL,
  RateAmt BIGINT NOT NULL,
  OverMoneyAmt BIGINT NOT NULL,
  TotalBackAmt BIGINT NOT NULL,
  TPaidAmt9 BIGINT NOT NULL,
  TEtcAmt BIGINT NOT NULL
);
-- The orders paid both before and within a period.
CREATE INDEX IX_SalesOrderSums_Paid ON SalesOrderSums (LastPaidDt, FirstPaidDt);
CREATE INDEX IX_SalesOrderSums_Month ON SalesOrderSums (LastReqMonth, FirstReqMonth);

CREATE TABLE SalesOrderPaidDays (
  RentKey INTEGER NOT NULL,
  Basis CHAR(1) NOT NULL,
  Dt VARCHAR(10) NOT NULL,
  N INTEGER NOT NULL,
  TotalPayAmt BIGINT NOT NULL,
  TotalBackAmt BIGINT NOT NULL,
  TPaidAmt9 BIGINT NOT NULL,
  TEtcAmt BIGINT NOT NULL,
  PRIMARY KEY (RentKey, Basis, Dt)
);

CREATE TABLE SalesDaySums (
  Basis CHAR(1) NOT NULL,
  Dt VARCHAR(10) NOT NULL,
  RStatus CHAR(1) NOT NULL,
  AgentCd INTEGER NOT NULL,
  N INTEGER NOT NULL,
  TotalCnt BIGINT NOT NULL,
  TotalAmt BIGINT NOT NULL,
  TotalPayAmt BIGINT NOT NULL,
  TotalDelayAmt BIGINT NOT NULL,
  TotalVatAmt BIGINT NOT NULL,
  SgCheckCnt0 BIGINT NOT NULL,
  SgCheckCnt1 BIGINT NOT NULL,
  SgCheckCnt2 BIGINT NOT NULL,
  SgCheckCnt3 BIGINT NOT NULL,
  SgCheckCnt4 BIGINT NOT NULL,
  SgCheckAmt0 BIGINT NOT NULL,
  SgCheckAmt1 BIGINT NOT NULL,
  SgCheckAmt2 BIGINT NOT NULL,
  SgCheckAmt3 BIGINT NOT NULL,
  SgCheckAmt4 BIGINT NOT NULL,
  AddAmt0 BIGINT NOT NULL,
  AddAmt1 BIGINT NOT NULL,
  AddAmt2 BIGINT NOT NULL,
  AddAmt3 BIGINT NOT NULL,
  AddAmt4 BIGINT NOT NULL,
  AddAmt5 BIGINT NOT NULL,
  TotalRentAmt BIGINT NOT NULL,
  RateAmt BIGINT NOT NULL,
  OverMoneyAmt BIGINT NOT NULL,
  TotalBackAmt BIGINT NOT NULL,
  TPaidAmt9 BIGINT NOT NULL,
  TEtcAmt BIGINT NOT NULL,
  PRIMARY KEY (Basis, Dt, RStatus, AgentCd)
);
CREATE INDEX IX_SalesDaySums_Empty ON SalesDaySums (Basis) WHERE N = 0;
-- An order's first and last paid day, from its key.
CREATE INDEX IX_OrderPayment_RentKey_PaidDt ON OrderPayment (RentKey, PaidDt);

-- What SalesOrderSums and SalesOrderPaidDays hold, from the orders and their
-- payments: the fill and every trigger take their rows from here. The owed
-- amount and the VAT are the statistics' own rules (customers::OrderOwedSql,
-- VatOnTopSql and VatIncludedSql), written out.
CREATE VIEW SalesOrderSumsSource AS
SELECT A.RentKey, A.RStatus, COALESCE(A.RAgentCd, 0) AS AgentCd, A.E_Dt, A.S_Dt,
  (SELECT MIN(P.PaidDt) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.PaidDt IS NOT NULL) AS FirstPaidDt,
  (SELECT MAX(P.PaidDt) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.PaidDt IS NOT NULL) AS LastPaidDt,
  (SELECT MIN(P.ReqMonth) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.ReqMonth IS NOT NULL) AS FirstReqMonth,
  (SELECT MAX(P.ReqMonth) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.ReqMonth IS NOT NULL) AS LastReqMonth,
  1 AS TotalCnt,
  COALESCE(A.RentToTalAmt, 0) AS TotalAmt,
  (SELECT COALESCE(SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END), 0) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.PayStatus IN ('0', '2')) AS TotalPayAmt,
  COALESCE((CASE WHEN A.RStatus = '4' THEN 0 WHEN A.RType IN ('1', '2') THEN A.BilledAmt ELSE COALESCE(A.RentToTalAmt, 0) - A.NetPaidAmt END), 0) AS TotalDelayAmt,
  CASE A.RTaxType WHEN '1' THEN (CASE WHEN (COALESCE(A.RentToTalAmt, 0)) < 0 THEN -((5 - (COALESCE(A.RentToTalAmt, 0))) / 10) ELSE ((COALESCE(A.RentToTalAmt, 0)) + 5) / 10 END) WHEN '2' THEN ((COALESCE(A.RentToTalAmt, 0)) - CASE WHEN (COALESCE(A.RentToTalAmt, 0)) < 0 THEN -((5 - 10 * (COALESCE(A.RentToTalAmt, 0))) / 11) ELSE (10 * (COALESCE(A.RentToTalAmt, 0)) + 5) / 11 END) ELSE 0 END AS TotalVatAmt,
  CASE WHEN A.RType = '0' THEN 1 ELSE 0 END AS SgCheckCnt0,
  CASE WHEN A.RType = '1' THEN 1 ELSE 0 END AS SgCheckCnt1,
  CASE WHEN A.RType = '2' THEN 1 ELSE 0 END AS SgCheckCnt2,
  CASE WHEN A.RType = '3' THEN 1 ELSE 0 END AS SgCheckCnt3,
  CASE WHEN A.RType = '4' THEN 1 ELSE 0 END AS SgCheckCnt4,
  CASE WHEN A.RType = '0' THEN COALESCE(A.RentToTalAmt, 0) ELSE 0 END AS SgCheckAmt0,
  CASE WHEN A.RType = '1' THEN COALESCE(A.RentToTalAmt, 0) ELSE 0 END AS SgCheckAmt1,
  CASE WHEN A.RType = '2' THEN COALESCE(A.RentToTalAmt, 0) ELSE 0 END AS SgCheckAmt2,
  CASE WHEN A.RType = '3' THEN COALESCE(A.RentToTalAmt, 0) ELSE 0 END AS SgCheckAmt3,
  CASE WHEN A.RType = '4' THEN COALESCE(A.RentToTalAmt, 0) ELSE 0 END AS SgCheckAmt4,
  CASE WHEN A.OrderAddChk0 = '1' THEN COALESCE(A.OrderAddAmt0, 0) ELSE 0 END AS AddAmt0,
  CASE WHEN A.OrderAddChk1 = '1' THEN COALESCE(A.OrderAddAmt1, 0) ELSE 0 END AS AddAmt1,
  CASE WHEN A.OrderAddChk2 = '1' THEN COALESCE(A.OrderAddAmt2, 0) ELSE 0 END AS AddAmt2,
  CASE WHEN A.OrderAddChk3 = '1' THEN COALESCE(A.OrderAddAmt3, 0) ELSE 0 END AS AddAmt3,
  CASE WHEN A.OrderAddChk4 = '1' THEN COALESCE(A.OrderAddAmt4, 0) ELSE 0 END AS AddAmt4,
  CASE WHEN A.OrderAddChk5 = '1' THEN COALESCE(A.OrderAddAmt5, 0) ELSE 0 END AS AddAmt5,
  COALESCE(A.RentAmt, 0) - COALESCE(A.RateAmt, 0) AS TotalRentAmt,
  COALESCE(A.RateAmt, 0) AS RateAmt,
  COALESCE(A.OverMoney, 0) AS OverMoneyAmt,
  (SELECT COALESCE(SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END), 0) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.PayStatus IN ('0', '2')) AS TotalBackAmt,
  (SELECT COALESCE(SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END), 0) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.PayStatus IN ('0', '2')) AS TPaidAmt9,
  (SELECT COALESCE(SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END), 0) FROM OrderPayment P WHERE P.RentKey = A.RentKey AND P.PayStatus IN ('0', '2')) AS TEtcAmt
FROM RentOrder A;

CREATE VIEW SalesOrderPaidDaysSource AS
SELECT P.RentKey, 'Q' AS Basis, P.PaidDt AS Dt, COUNT(*) AS N,
  SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END) AS TotalPayAmt,
  SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END) AS TotalBackAmt,
  SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END) AS TPaidAmt9,
  SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END) AS TEtcAmt
FROM OrderPayment P
WHERE P.PayStatus IN ('0', '2') AND P.PaidDt IS NOT NULL AND EXISTS (SELECT 1 FROM RentOrder A WHERE A.RentKey = P.RentKey)
GROUP BY P.RentKey, P.PaidDt
UNION ALL
SELECT P.RentKey, 'R', P.ReqMonth, COUNT(*),
  SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END),
  SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END),
  SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END),
  SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END)
FROM OrderPayment P
WHERE P.PayStatus IN ('0', '2') AND P.ReqMonth IS NOT NULL AND EXISTS (SELECT 1 FROM RentOrder A WHERE A.RentKey = P.RentKey)
GROUP BY P.RentKey, P.ReqMonth;

INSERT INTO SalesOrderSums SELECT * FROM SalesOrderSumsSource;
INSERT INTO SalesOrderPaidDays SELECT * FROM SalesOrderPaidDaysSource;

-- Each order's rows of SalesDaySums, from the two tables above: the day
-- sums are these rows added up, and every trigger takes an order's rows out
-- and puts them back through here.
CREATE VIEW SalesOrderDayRows (RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt) AS
SELECT O.RentKey, 'E', O.E_Dt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, O.TotalPayAmt, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, O.TotalBackAmt, O.TPaidAmt9, O.TEtcAmt FROM SalesOrderSums O WHERE O.E_Dt IS NOT NULL
UNION ALL SELECT O.RentKey, 'S', O.S_Dt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, O.TotalPayAmt, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, O.TotalBackAmt, O.TPaidAmt9, O.TEtcAmt FROM SalesOrderSums O WHERE O.S_Dt IS NOT NULL
UNION ALL SELECT O.RentKey, 'P', O.FirstPaidDt, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, 0, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstPaidDt IS NOT NULL
UNION ALL SELECT O.RentKey, 'M', O.FirstReqMonth, O.RStatus, O.AgentCd, 1, O.TotalCnt, O.TotalAmt, 0, O.TotalDelayAmt, O.TotalVatAmt, O.SgCheckCnt0, O.SgCheckCnt1, O.SgCheckCnt2, O.SgCheckCnt3, O.SgCheckCnt4, O.SgCheckAmt0, O.SgCheckAmt1, O.SgCheckAmt2, O.SgCheckAmt3, O.SgCheckAmt4, O.AddAmt0, O.AddAmt1, O.AddAmt2, O.AddAmt3, O.AddAmt4, O.AddAmt5, O.TotalRentAmt, O.RateAmt, O.OverMoneyAmt, 0, 0, 0 FROM SalesOrderSums O WHERE O.FirstReqMonth IS NOT NULL
UNION ALL SELECT D.RentKey, D.Basis, D.Dt, O.RStatus, O.AgentCd, D.N, 0, 0, D.TotalPayAmt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, D.TotalBackAmt, D.TPaidAmt9, D.TEtcAmt FROM SalesOrderPaidDays D JOIN SalesOrderSums O ON O.RentKey = D.RentKey;

CREATE VIEW SalesDaySumsSource (Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt) AS
SELECT Basis, Dt, RStatus, AgentCd, SUM(N), SUM(TotalCnt), SUM(TotalAmt), SUM(TotalPayAmt), SUM(TotalDelayAmt), SUM(TotalVatAmt), SUM(SgCheckCnt0), SUM(SgCheckCnt1), SUM(SgCheckCnt2), SUM(SgCheckCnt3), SUM(SgCheckCnt4), SUM(SgCheckAmt0), SUM(SgCheckAmt1), SUM(SgCheckAmt2), SUM(SgCheckAmt3), SUM(SgCheckAmt4), SUM(AddAmt0), SUM(AddAmt1), SUM(AddAmt2), SUM(AddAmt3), SUM(AddAmt4), SUM(AddAmt5), SUM(TotalRentAmt), SUM(RateAmt), SUM(OverMoneyAmt), SUM(TotalBackAmt), SUM(TPaidAmt9), SUM(TEtcAmt) FROM SalesOrderDayRows GROUP BY Basis, Dt, RStatus, AgentCd;

INSERT INTO SalesDaySums SELECT * FROM SalesDaySumsSource;

-- A write's changes to the day sums, before they are added to them: an
-- order's rows before (Sign -1) and after (+1), by transaction (2893).
CREATE TABLE SalesDayChange (
  Txid BIGINT NOT NULL,
  Sign SMALLINT NOT NULL,
  RentKey INTEGER NOT NULL,
  Basis CHAR(1) NOT NULL,
  Dt VARCHAR(10) NOT NULL,
  RStatus CHAR(1) NOT NULL,
  AgentCd INTEGER NOT NULL,
  N INTEGER NOT NULL,
  TotalCnt BIGINT NOT NULL,
  TotalAmt BIGINT NOT NULL,
  TotalPayAmt BIGINT NOT NULL,
  TotalDelayAmt BIGINT NOT NULL,
  TotalVatAmt BIGINT NOT NULL,
  SgCheckCnt0 BIGINT NOT NULL,
  SgCheckCnt1 BIGINT NOT NULL,
  SgCheckCnt2 BIGINT NOT NULL,
  SgCheckCnt3 BIGINT NOT NULL,
  SgCheckCnt4 BIGINT NOT NULL,
  SgCheckAmt0 BIGINT NOT NULL,
  SgCheckAmt1 BIGINT NOT NULL,
  SgCheckAmt2 BIGINT NOT NULL,
  SgCheckAmt3 BIGINT NOT NULL,
  SgCheckAmt4 BIGINT NOT NULL,
  AddAmt0 BIGINT NOT NULL,
  AddAmt1 BIGINT NOT NULL,
  AddAmt2 BIGINT NOT NULL,
  AddAmt3 BIGINT NOT NULL,
  AddAmt4 BIGINT NOT NULL,
  AddAmt5 BIGINT NOT NULL,
  TotalRentAmt BIGINT NOT NULL,
  RateAmt BIGINT NOT NULL,
  OverMoneyAmt BIGINT NOT NULL,
  TotalBackAmt BIGINT NOT NULL,
  TPaidAmt9 BIGINT NOT NULL,
  TEtcAmt BIGINT NOT NULL
);
CREATE INDEX IX_SalesDayChange_Txid ON SalesDayChange (Txid);
