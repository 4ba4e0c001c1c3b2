-- The order that an extension continues: the goods it carries on are held by
-- that order until they come back, so its lines are no clash for them.
ALTER TABLE RentOrder ADD COLUMN ReNewRentKey INTEGER;
