-- What a tax invoice was made from: the order whose invoice number it set,
-- and on each payment it billed, the invoice, so that deleting the invoice
-- frees the order's number and the payments for the next one.
ALTER TABLE TaxMst ADD COLUMN RentKey INTEGER;
ALTER TABLE OrderPayment ADD COLUMN TaxCd INTEGER;
CREATE INDEX IX_OrderPayment_TaxCd ON OrderPayment (TaxCd);
