-- The due list reads only current replacements (RSeq 0) by their next date;
-- without RSeq in front, every superseded replacement in the past is read
-- and thrown away.
CREATE INDEX IX_Good_Service_Due ON Good_Service (RSeq, RpEDt);
