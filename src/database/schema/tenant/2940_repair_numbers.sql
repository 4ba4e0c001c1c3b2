-- The lock row that a new repair case holds while it takes the next number
-- of the day.
INSERT INTO DocumentNoLock (DocTable) VALUES ('Good_AS');
