-- Whether a rental has a bill or a payment for a month is read off one entry
-- of this index (the bill generation's targets and its refusal of a second
-- bill), instead of every payment the rental has had.
CREATE INDEX IX_OrderPayment_RentKey_Month ON OrderPayment (RentKey, ReqMonth, PayStatus);
