-- The cash-book row (an expense) each instalment payment is booked with.
ALTER TABLE Good_HarSub ADD COLUMN CashCd INTEGER;
CREATE INDEX IX_Good_HarSub_CashCd ON Good_HarSub (CashCd);
