-- Every licensee reads and checks the whole list, but a row is changed only
-- by the licensee who registered it: its business registration number,
-- digits only. Rows written before this column have none and stay as they
-- are, read-only.
ALTER TABLE Blacklist ADD COLUMN OwnRegNo VARCHAR(10);
