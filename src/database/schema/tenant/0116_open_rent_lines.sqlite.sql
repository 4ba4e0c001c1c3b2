-- Keep OpenRentLine (0115) in step with the orders and their lines.
CREATE TRIGGER TR_RentOrderSub_Open_Insert AFTER INSERT ON RentOrderSub BEGIN
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key FROM OpenRentLineSource
  WHERE RentKey = NEW.RentKey AND RSeq = NEW.RSeq;
END;

CREATE TRIGGER TR_RentOrderSub_Open_Update AFTER UPDATE OF RentKey, RSeq, GoodCd ON RentOrderSub BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey AND RSeq = OLD.RSeq;
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key FROM OpenRentLineSource
  WHERE RentKey = NEW.RentKey AND RSeq = NEW.RSeq;
END;

CREATE TRIGGER TR_RentOrderSub_Open_Delete AFTER DELETE ON RentOrderSub BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey AND RSeq = OLD.RSeq;
END;

-- Lines written before their order are taken when the order comes.
CREATE TRIGGER TR_RentOrder_Open_Insert AFTER INSERT ON RentOrder BEGIN
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key FROM OpenRentLineSource WHERE RentKey = NEW.RentKey;
END;

CREATE TRIGGER TR_RentOrder_Open_Update
AFTER UPDATE OF RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min ON RentOrder BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey;
  INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
  SELECT RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key FROM OpenRentLineSource WHERE RentKey = NEW.RentKey;
END;

CREATE TRIGGER TR_RentOrder_Open_Delete AFTER DELETE ON RentOrder BEGIN
  DELETE FROM OpenRentLine WHERE RentKey = OLD.RentKey;
END;
