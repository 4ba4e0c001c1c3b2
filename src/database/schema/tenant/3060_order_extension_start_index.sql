-- Where an extension carries a board's item on: each line of the board asks
-- for the extensions of its order, and only a few orders have one. This
-- index holds those few with their starts, so the question costs the board
-- no walk of an index of every order and no order row.
CREATE INDEX IX_RentOrder_Extension_Start ON RentOrder (ReNewRentKey, RStatus, S_Dt, S_Time, S_Min)
  WHERE ReNewRentKey IS NOT NULL;
