-- The consumables list sums each item's stock bookings in and out; with the
-- quantity in the index the sum reads the index alone.
CREATE INDEX IX_Good_Stock_Count ON Good_Stock (StockCd, InOut, SCnt);
