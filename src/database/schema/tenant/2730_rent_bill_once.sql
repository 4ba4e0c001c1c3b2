-- A rental has at most one unpaid rent bill (fee type 2) per month, so two
-- workstations generating the same month at once cannot both bill it; an
-- unpaid extra charge of the month may stand beside it.
DROP INDEX IF EXISTS UX_OrderPayment_MonthBill;
CREATE UNIQUE INDEX UX_OrderPayment_MonthRentBill ON OrderPayment (RentKey, ReqMonth) WHERE PayStatus = '1' AND PayType = 2;
