-- One row per numbered document that a save locks while it gives out the
-- next number, so that two workstations never take the same one.
CREATE TABLE DocumentNoLock (
    DocTable VARCHAR(30) NOT NULL PRIMARY KEY
);

INSERT INTO DocumentNoLock (DocTable) VALUES ('EstimateMst');
INSERT INTO DocumentNoLock (DocTable) VALUES ('QuotationMst');
