-- The purchase ledger lists a month of goods by purchase date.
CREATE INDEX IX_Good_Sub_BuyDt ON Good_Sub (BuyDt);
