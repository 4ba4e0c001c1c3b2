-- Care-equipment claims: what the commission-claim list reads beside the
-- order. The order carries the care case (who ordered it, the care recipient
-- and the recipient's long-term-care number, the ordering party's order
-- number); each goods line carries what is claimed for that item (the vendor
-- and its business number, the product code, the fee percentage and the days
-- of use of the claim month). The order form fills them; NULL on orders that
-- are no care case.
ALTER TABLE RentOrder ADD COLUMN SuOrderParty VARCHAR(100);
ALTER TABLE RentOrder ADD COLUMN SuCareNm VARCHAR(50);
ALTER TABLE RentOrder ADD COLUMN SuCareNo VARCHAR(30);
ALTER TABLE RentOrder ADD COLUMN SuOrderNo VARCHAR(30);

ALTER TABLE RentOrderSub ADD COLUMN SuVendorNm VARCHAR(100);
ALTER TABLE RentOrderSub ADD COLUMN SuVendorRegNo VARCHAR(12);
ALTER TABLE RentOrderSub ADD COLUMN SuProductCd VARCHAR(30);
-- percent, such as 15 or 12.5
ALTER TABLE RentOrderSub ADD COLUMN SuFeeRate NUMERIC(5,2);
-- whole days of use; NULL: the days of the rental period
ALTER TABLE RentOrderSub ADD COLUMN SuUseDays INTEGER;

-- The care orders of the claim list.
CREATE INDEX IX_RentOrder_SuCareNo ON RentOrder (SuCareNo);
