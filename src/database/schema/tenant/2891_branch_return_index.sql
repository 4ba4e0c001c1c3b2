-- One branch's sales over a long period by return date: its orders in status
-- and date order from the index alone. Replaces the index it begins with.
CREATE INDEX IX_RentOrder_RAgent_Status_Due ON RentOrder (RAgentCd, RStatus, E_Dt);
DROP INDEX IX_RentOrder_RAgent_Status;
