-- The invoice that billed a partner trade, so that a trade carries one
-- invoice and deleting the invoice frees it.
ALTER TABLE CompanyTrade ADD COLUMN TaxCd INTEGER;
CREATE INDEX IX_CompanyTrade_TaxCd ON CompanyTrade (TaxCd);
