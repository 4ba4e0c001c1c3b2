-- The cash book's balances and the cash report's sums of a period are read
-- off this index alone, without visiting each entry's row: over a year of
-- entries those visits were most of their time.
CREATE INDEX IX_CashPayment_CashDt_Sums ON CashPayment (CashDt, CashPayType, CashTypeCd, AgentCd, CashIAmt, CashOAmt, TaxAmt);
