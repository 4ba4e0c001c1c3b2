-- The first search of the reservation and contract lists reads the orders of
-- one status in the order the grid shows them: the start (reservations) or
-- the due time (contracts) after the status, so the rows come sorted off the
-- index. Each replaces the shorter index it begins with.
CREATE INDEX IX_RentOrder_Status_Start ON RentOrder (RStatus, S_Dt, S_Time, S_Min);
DROP INDEX IX_RentOrder_Status_SDt;
CREATE INDEX IX_RentOrder_Status_Due ON RentOrder (RStatus, E_Dt, E_Time, E_Min);
DROP INDEX IX_RentOrder_Status_EDt;
-- Taken on a day and not cancelled, counted off the index alone.
CREATE INDEX IX_RentOrder_OrderDt_Status ON RentOrder (OrderDt, RStatus);
DROP INDEX IX_RentOrder_OrderDt;
