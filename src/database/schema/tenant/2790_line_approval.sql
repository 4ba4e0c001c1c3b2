-- The client firm approves each reservation line by the branch that holds
-- its item: the approving branch (NULL for the head office) and when it
-- approved. GoodAmt and RSerialNo stay the line's rent and serial number.
ALTER TABLE RentOrderSub ADD COLUMN ApproveAgentCd INTEGER;
ALTER TABLE RentOrderSub ADD COLUMN LineApproveDt VARCHAR(20);
