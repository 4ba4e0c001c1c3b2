-- One row that a tax invoice save locks while it tests and writes the book
-- and serial number, so that two workstations never store the same number.
CREATE TABLE TaxNoLock (
    LockId INTEGER NOT NULL PRIMARY KEY
);

INSERT INTO TaxNoLock (LockId) VALUES (1);
