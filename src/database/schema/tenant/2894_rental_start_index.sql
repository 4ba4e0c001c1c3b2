-- The history picker lists a period's rentals newest first: read from this
-- index in its order, they need no sort.
CREATE INDEX IX_RentOrder_Start ON RentOrder (S_Dt);
-- The sales by goods name sum each line of the period's orders: read from
-- this index alone. Replaces the index it begins with.
CREATE INDEX IX_RentOrderSub_RentKey_Sums ON RentOrderSub (RentKey, GoodCd, GoodAmt, GoodVat);
DROP INDEX IX_RentOrderSub_RentKey_GoodCd;
