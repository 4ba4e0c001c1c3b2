-- One row that an order save locks while it gives out a contract number or
-- checks a typed one, so that two workstations never take the same number.
CREATE TABLE RentOrderNoLock (
    LockId INTEGER NOT NULL PRIMARY KEY
);

INSERT INTO RentOrderNoLock (LockId) VALUES (1);
