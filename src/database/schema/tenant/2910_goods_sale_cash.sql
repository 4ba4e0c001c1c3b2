-- A goods sale keeps the cash-book row of its payment, and takes its next
-- number under a lock row of its own.
ALTER TABLE Sale_Mst ADD COLUMN CashCd INTEGER;
INSERT INTO DocumentNoLock (DocTable) VALUES ('Sale_Mst');
