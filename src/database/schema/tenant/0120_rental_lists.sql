-- Rental lists: a refused approval of the client variant, and the indexes
-- behind the first search and the counters of the reservation and contract lists.

-- A reservation whose approval was refused: who refused it and when. Set only
-- by the client variant; NULL on every other order.
ALTER TABLE RentOrder ADD COLUMN RefuseAdminCd INTEGER;
ALTER TABLE RentOrder ADD COLUMN RefuseDt VARCHAR(19);

-- Branch-scoped lists and counters.
CREATE INDEX IX_RentOrder_RAgent_Status ON RentOrder (RAgentCd, RStatus);
CREATE INDEX IX_RentOrder_OutAgent_Status ON RentOrder (OutAgentCd, RStatus);
-- Today's counters: taken, cancelled, dispatched and returned on a day.
CREATE INDEX IX_RentOrder_OrderDt ON RentOrder (OrderDt);
CREATE INDEX IX_RentOrder_Status_CancelDt ON RentOrder (RStatus, CancelDt);
CREATE INDEX IX_RentOrder_InDt ON RentOrder (InDt);
CREATE INDEX IX_RentOrder_OutDt ON RentOrder (OutDt);
