-- The sales by goods name sum each line of the period's orders: read from
-- this index alone. Replaces the index it begins with.
CREATE INDEX IX_RentOrderSub_RentKey_Sums ON RentOrderSub (RentKey, GoodCd, GoodAmt, GoodVat);
DROP INDEX IX_RentOrderSub_RentKey_GoodCd;
