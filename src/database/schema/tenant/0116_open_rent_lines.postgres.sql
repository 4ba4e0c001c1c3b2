-- Keep OpenRentLine (0115) in step with the orders and their lines.
CREATE OR REPLACE FUNCTION open_rent_line_of_line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey AND RSeq = OLD.RSeq;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
    SELECT NEW.RentKey, NEW.RSeq, NEW.GoodCd, O.RStatus,
           O.S_Dt || ' ' || COALESCE(O.S_Time, '00') || ':' || COALESCE(O.S_Min, '00'),
           O.E_Dt || ' ' || COALESCE(O.E_Time, '00') || ':' || COALESCE(O.E_Min, '00')
    FROM RentOrder O WHERE O.RentKey = NEW.RentKey AND O.RStatus IN ('0', '1');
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
  IF TG_OP <> 'DELETE' AND NEW.RStatus IN ('0', '1') THEN
    INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
    SELECT L.RentKey, L.RSeq, L.GoodCd, NEW.RStatus,
           NEW.S_Dt || ' ' || COALESCE(NEW.S_Time, '00') || ':' || COALESCE(NEW.S_Min, '00'),
           NEW.E_Dt || ' ' || COALESCE(NEW.E_Time, '00') || ':' || COALESCE(NEW.E_Min, '00')
    FROM RentOrderSub L WHERE L.RentKey = NEW.RentKey;
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER TR_RentOrder_Open
  AFTER INSERT OR DELETE OR UPDATE OF RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min ON RentOrder
  FOR EACH ROW EXECUTE FUNCTION open_rent_line_of_order();
