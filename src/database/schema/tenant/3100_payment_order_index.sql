-- One index of the payments by order, holding what each of the three it
-- replaces held: whether a rental has a bill or a payment for a month (the
-- bill generation's targets and its refusal of a second bill, now without
-- reading the row for its fee type), the sums of an order's payments, and
-- its first and last paid day. An order has a few payments, so each of
-- those reads the order's entries in turn whatever their order. A new bill
-- lands on one leaf of it rather than on one of each of three.
CREATE INDEX IX_OrderPayment_RentKey_Cover ON OrderPayment (RentKey, ReqMonth, PayStatus, PayType, PaidAmt, PaidDt);
DROP INDEX IX_OrderPayment_RentKey_Sums;
DROP INDEX IX_OrderPayment_RentKey_Month;
DROP INDEX IX_OrderPayment_RentKey_PaidDt;
