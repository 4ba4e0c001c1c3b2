-- Keep OpenRentLine (0115) in step with the orders and their lines.
CREATE TRIGGER TR_RentOrderSub_Open_Insert AFTER INSERT ON RentOrderSub BEGIN
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT NEW.RentKey, NEW.RSeq, NEW.GoodCd, O.RStatus,
         O.S_Dt || ' ' || COALESCE(O.S_Time, '00') || ':' || COALESCE(O.S_Min, '00'),
         O.E_Dt || ' ' || COALESCE(O.E_Time, '00') || ':' || COALESCE(O.E_Min, '00')
  FROM RentOrder O WHERE O.RentKey = NEW.RentKey AND O.RStatus IN ('0', '1');
END;

CREATE TRIGGER TR_RentOrderSub_Open_Update AFTER UPDATE OF RentKey, RSeq, GoodCd ON RentOrderSub BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey AND RSeq = OLD.RSeq;
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT NEW.RentKey, NEW.RSeq, NEW.GoodCd, O.RStatus,
         O.S_Dt || ' ' || COALESCE(O.S_Time, '00') || ':' || COALESCE(O.S_Min, '00'),
         O.E_Dt || ' ' || COALESCE(O.E_Time, '00') || ':' || COALESCE(O.E_Min, '00')
  FROM RentOrder O WHERE O.RentKey = NEW.RentKey AND O.RStatus IN ('0', '1');
END;

CREATE TRIGGER TR_RentOrderSub_Open_Delete AFTER DELETE ON RentOrderSub BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey AND RSeq = OLD.RSeq;
END;

-- Lines written before their order are taken when the order comes.
CREATE TRIGGER TR_RentOrder_Open_Insert AFTER INSERT ON RentOrder WHEN NEW.RStatus IN ('0', '1') BEGIN
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT L.RentKey, L.RSeq, L.GoodCd, NEW.RStatus,
         NEW.S_Dt || ' ' || COALESCE(NEW.S_Time, '00') || ':' || COALESCE(NEW.S_Min, '00'),
         NEW.E_Dt || ' ' || COALESCE(NEW.E_Time, '00') || ':' || COALESCE(NEW.E_Min, '00')
  FROM RentOrderSub L WHERE L.RentKey = NEW.RentKey;
END;

CREATE TRIGGER TR_RentOrder_Open_Update
AFTER UPDATE OF RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min ON RentOrder BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey;
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT L.RentKey, L.RSeq, L.GoodCd, NEW.RStatus,
         NEW.S_Dt || ' ' || COALESCE(NEW.S_Time, '00') || ':' || COALESCE(NEW.S_Min, '00'),
         NEW.E_Dt || ' ' || COALESCE(NEW.E_Time, '00') || ':' || COALESCE(NEW.E_Min, '00')
  FROM RentOrderSub L WHERE L.RentKey = NEW.RentKey AND NEW.RStatus IN ('0', '1');
END;

CREATE TRIGGER TR_RentOrder_Open_Delete AFTER DELETE ON RentOrder BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey;
END;
