-- The occupancy boards stop an order's bar where an extension carries its
-- goods on, and look the extensions up by the order they carry on from.
CREATE INDEX IX_RentOrder_ReNewRentKey ON RentOrder (ReNewRentKey);
