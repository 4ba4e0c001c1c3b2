-- The goods lines of the open orders, reserved ("0") or dispatched ("1"),
-- with the order's start and return as "YYYY-MM-DD HH:MM" texts: the few
-- rows the availability rule reads, out of years of lines. Triggers on
-- RentOrder and RentOrderSub keep it, in the transaction of every write.
CREATE TABLE OpenRentLine (
  RentKey INTEGER NOT NULL,
  RSeq SMALLINT NOT NULL,
  GoodCd INTEGER,
  RStatus CHAR(1) NOT NULL,
  S_Key VARCHAR(16),
  E_Key VARCHAR(16),
  PRIMARY KEY (RentKey, RSeq)
);
CREATE INDEX IX_OpenRentLine_End ON OpenRentLine (E_Key, S_Key, GoodCd, RentKey);
CREATE INDEX IX_OpenRentLine_Status ON OpenRentLine (RStatus, S_Key, GoodCd, RentKey);
CREATE INDEX IX_OpenRentLine_GoodCd ON OpenRentLine (GoodCd, S_Key, E_Key, RStatus, RentKey);

-- What OpenRentLine holds, from the orders and their lines: the initial fill
-- and every trigger take their rows from here.
CREATE VIEW OpenRentLineSource AS
SELECT L.RentKey, L.RSeq, L.GoodCd, O.RStatus,
       O.S_Dt || ' ' || COALESCE(O.S_Time, '00') || ':' || COALESCE(O.S_Min, '00') AS S_Key,
       O.E_Dt || ' ' || COALESCE(O.E_Time, '00') || ':' || COALESCE(O.E_Min, '00') AS E_Key
FROM RentOrder O JOIN RentOrderSub L ON L.RentKey = O.RentKey
WHERE O.RStatus IN ('0', '1');

INSERT INTO OpenRentLine (RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key)
SELECT RentKey, RSeq, GoodCd, RStatus, S_Key, E_Key FROM OpenRentLineSource;
