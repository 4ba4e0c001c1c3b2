-- The sales by goods name of a period by return take each order's leading
-- item and rental type from this index alone rather than from the order's
-- row, which a year of orders reads from all over the file. Replaces the
-- index it begins with.
CREATE INDEX IX_RentOrder_Status_Due_Goods ON RentOrder (RStatus, E_Dt, E_Time, E_Min, RGoodCd, RType, RAgentCd);
DROP INDEX IX_RentOrder_Status_Due;
