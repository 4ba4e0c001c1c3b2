-- The arrears list counts and sums the orders that owe off this index alone:
-- what an order owes (customers::OrderOwedSql, written here as it stands
-- there) and the columns the rule and the sums read, without visiting each
-- order's row. It replaces the index it begins with.
CREATE INDEX IX_RentOrder_Owed_Sums ON RentOrder ((CASE WHEN RStatus = '4' THEN 0 WHEN RType IN ('1', '2') THEN BilledAmt
    ELSE COALESCE(RentToTalAmt, 0) - NetPaidAmt END), RStatus, RType, BilledAmt, RentToTalAmt, NetPaidAmt, InAgentCd);
DROP INDEX IX_RentOrder_Owed;
