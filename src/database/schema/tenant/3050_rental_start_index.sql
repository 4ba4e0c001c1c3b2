-- The history picker lists a period's rentals newest first: read backwards
-- through this index they come in that order as they are read, with no sort
-- of a year's rows before the first one shows.
CREATE INDEX IX_RentOrder_Start_Key ON RentOrder (S_Dt, RentKey);
