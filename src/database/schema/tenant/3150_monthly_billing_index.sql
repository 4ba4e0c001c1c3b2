-- The bill generation lists the monthly rentals out this month with their
-- period, rent and customer. Reached through a status index, each of them
-- costs a read of its order row, spread over the whole table; this index,
-- of the monthly rentals only, holds every column the billing rule and the
-- list read, so the rule is answered from the index alone.
CREATE INDEX IX_RentOrder_Monthly_Billable ON RentOrder (RStatus, S_Dt, E_Dt, RentAmt, CustCd, RentKey)
  WHERE RType = '1';
