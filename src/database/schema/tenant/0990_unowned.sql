-- Tables that screens read but no screen writes: their rows come from the
-- database side or from outside the programs. The columns are those the
-- readers use.

-- Vehicles, their models, periodic inspections and consumables.
CREATE TABLE Car (
  CarID {{identity}},
  CarNo VARCHAR(20),
  CarLongNo VARCHAR(30),
  CarColor VARCHAR(20),
  CarYear VARCHAR(10),
  CarSubID INTEGER,
  AgentCd INTEGER,
  InSuCorp INTEGER,
  InSuEDt VARCHAR(10),
  InSuAmt BIGINT,
  InSuRemark VARCHAR(255)
);

CREATE TABLE CarCode (
  CarSubID {{identity}},
  CarSubNm VARCHAR(50)
);

CREATE TABLE CarRepair1 (
  CarID INTEGER NOT NULL,
  RpType CHAR(1),
  RpEDt VARCHAR(10)
);

CREATE INDEX IX_CarRepair1_CarID ON CarRepair1 (CarID);
CREATE INDEX IX_CarRepair1_RpEDt ON CarRepair1 (RpEDt);

CREATE TABLE CarRepair2 (
  CarID INTEGER NOT NULL,
  RpTypeCd INTEGER,
  RpStatus CHAR(1),
  Mile INTEGER,
  RpECnt INTEGER
);

CREATE INDEX IX_CarRepair2_CarID ON CarRepair2 (CarID);

-- Customers' point entries: PType "0" earned, "1" used.
CREATE TABLE RentPoint (
  PointKey {{identity}},
  CustCd INTEGER NOT NULL,
  PType CHAR(1),
  PointDt VARCHAR(19),
  PContent VARCHAR(200),
  PPoint INTEGER,
  PRegDt VARCHAR(19)
);

CREATE INDEX IX_RentPoint_CustCd ON RentPoint (CustCd);
CREATE INDEX IX_RentPoint_PointDt ON RentPoint (PointDt);

-- Postcodes, for the client variant that searches them in the tenant
-- database instead of the hosted address database.
CREATE TABLE ZIPCODE (
  SEQ {{identity}},
  ZIPCODE VARCHAR(7) NOT NULL,
  SIDO VARCHAR(20),
  GUGUN VARCHAR(40),
  DONG VARCHAR(60),
  ri VARCHAR(60),
  BUNJI VARCHAR(60),
  AREACODE VARCHAR(4)
);

CREATE INDEX IX_ZIPCODE_DONG ON ZIPCODE (DONG);
