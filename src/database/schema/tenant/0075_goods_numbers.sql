-- One row that a goods registration locks while it gives out management
-- numbers, so that two workstations never take the same number.
CREATE TABLE GoodNoLock (
    LockId INTEGER NOT NULL PRIMARY KEY
);

INSERT INTO GoodNoLock (LockId) VALUES (1);
