-- Keep OpenRentLine (0115) in step with the orders and their lines.
CREATE OR REPLACE FUNCTION open_rent_line_of_line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey AND RSeq = OLD.RSeq;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
    SELECT S.RentKey, S.RSeq, S.GoodCd, S.RStatus, S.S_Key, S.E_Key FROM OpenRentLineSource S
    WHERE S.RentKey = NEW.RentKey AND S.RSeq = NEW.RSeq;
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER TR_RentOrderSub_Open AFTER INSERT OR DELETE OR UPDATE OF RentKey, RSeq, GoodCd ON RentOrderSub
  FOR EACH ROW EXECUTE FUNCTION open_rent_line_of_line();

-- Lines written before their order are taken when the order comes.
CREATE OR REPLACE FUNCTION open_rent_line_of_order() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
    SELECT S.RentKey, S.RSeq, S.GoodCd, S.RStatus, S.S_Key, S.E_Key FROM OpenRentLineSource S
    WHERE S.RentKey = NEW.RentKey;
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER TR_RentOrder_Open
  AFTER INSERT OR DELETE OR UPDATE OF RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min ON RentOrder
  FOR EACH ROW EXECUTE FUNCTION open_rent_line_of_order();
