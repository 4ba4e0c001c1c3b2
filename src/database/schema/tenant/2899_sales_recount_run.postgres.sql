-- A bill run recounts the sales sums (2893) of its orders itself, a
-- statement per step for a hundred orders at once, while it holds its row of
-- PaymentSumsHeld (2778): the per-row recount of its bills' inserts and of
-- its orders' billed amounts is left to it. (Numbered after 2893, whose
-- triggers it changes.)
CREATE OR REPLACE FUNCTION sales_recount_row() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF ((TG_OP = 'INSERT' AND lower(TG_TABLE_NAME) = 'orderpayment') OR (TG_OP = 'UPDATE' AND lower(TG_TABLE_NAME) = 'rentorder'))
     AND EXISTS (SELECT 1 FROM PaymentSumsHeld) THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    PERFORM sales_recount(OLD.RentKey);
  END IF;
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.RentKey IS DISTINCT FROM OLD.RentKey) THEN
    PERFORM sales_recount(NEW.RentKey);
  END IF;
  RETURN NULL;
END $$;

-- The number the changes of this transaction go under in SalesDayChange.
CREATE VIEW SalesChangeTxid AS SELECT txid_current() AS Txid;

-- Inserting a row here asks for the changes kept in SalesDayChange to be
-- added to the day sums. Here that is done at the commit, by
-- TR_SalesDayChange_Apply, as for every other write.
CREATE VIEW SalesDayApply AS SELECT CAST(0 AS BIGINT) AS Txid WHERE 1 = 0;

CREATE FUNCTION sales_day_apply_later() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RETURN NULL;
END $$;

CREATE TRIGGER TR_SalesDayApply INSTEAD OF INSERT ON SalesDayApply
  FOR EACH ROW EXECUTE FUNCTION sales_day_apply_later();
