-- The arrears list finds the orders that owe, the largest first, by what an
-- order owes (customers::OrderOwedSql, written here as it stands there), so
-- that it reads those orders instead of every order.
CREATE INDEX IX_RentOrder_Owed ON RentOrder ((CASE WHEN RStatus = '4' THEN 0 WHEN RType IN ('1', '2') THEN BilledAmt
    ELSE COALESCE(RentToTalAmt, 0) - NetPaidAmt END));
