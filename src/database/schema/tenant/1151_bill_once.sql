-- A rental has at most one unpaid bill per month, so two workstations
-- generating the same month at once cannot both bill it.
CREATE UNIQUE INDEX UX_OrderPayment_MonthBill ON OrderPayment (RentKey, ReqMonth) WHERE PayStatus = '1';
