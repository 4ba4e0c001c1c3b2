-- The cash book lists a period's entries by day and key with every column
-- it shows. The entries of a day are spread over the whole table (postings
-- come as their payments are made), so reading them through the day's index
-- fetches a table page for nearly every entry; this index holds the list's
-- columns in the list's order, and a month is a few hundred pages read in
-- turn.
CREATE INDEX IX_CashPayment_Day_List ON CashPayment (CashDt, CashCd, CashType, CashTypeCd, CashIAmt, CashOAmt,
  TaxAmt, CashPayType, AgentCd, AdminCd, RegDt, UpdateAdminCd, UpdateDt, RentKey, CashTargetNm, Remark);
