-- Contract numbers are compared without their hyphens: the day's highest
-- number and the duplicate test are read off this index, not off every order.
CREATE INDEX IX_RentOrder_RentCdKey ON RentOrder ((REPLACE(RentCd, '-', '')));
