-- The counters of the customer list and the goods list, each led by an index
-- of its own rather than read off a pass over the whole table.

-- Customers registered on a day; born and married on a month and day (the
-- expression exactly as the counters write it), within the status the list
-- opens on. No index leads with the status: nearly every customer has the
-- one the list opens on, and such an index would draw other searches by
-- status away from a plain pass over the table.
CREATE INDEX IX_Customer_RegDt ON Customer (RegDt);
CREATE INDEX IX_Customer_Birthday ON Customer ((substr(BirthDt, 6, 5)), CustStatus);
CREATE INDEX IX_Customer_Anniversary ON Customer ((substr(MarryDt, 6, 5)), CustStatus);

-- Goods registered in a month.
CREATE INDEX IX_Good_Sub_RegDt ON Good_Sub (RegDt);
