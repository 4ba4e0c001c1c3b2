-- The repair list's counters sum every case of the table (or of one
-- receiving branch): this index holds every column they read, so the sums
-- read the index alone and not the long case rows.
CREATE INDEX IX_Good_AS_Counters ON Good_AS (S_AgentCd, ASStatus, S_Dt, RegDt, ResultAmt, PaidAmt);
