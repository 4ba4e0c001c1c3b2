-- Rental goods: one physical item per row. Whether an item is out on rent
-- follows from the open orders' goods lines, not from this table.
CREATE TABLE Good_Sub (
  GoodCd {{identity}},
  -- "C" and nine digits from func_GetNewCode; not unique
  GoodMNo VARCHAR(20),
  GoodStatus CHAR(1) NOT NULL DEFAULT '0',
  MstCd_1 VARCHAR(10),
  MstCd_2 VARCHAR(10),
  MstCd_3 VARCHAR(10),
  GoodNm VARCHAR(150),
  GoodCnt INTEGER,
  -- wide enough for serials read from Excel sheets
  SerialNo VARCHAR(50),
  BarCode VARCHAR(50),
  -- BasicCode keys of groups 12, 13, 14, 16 and 17
  GoodType INTEGER,
  GoodLevel INTEGER,
  GoodUnit INTEGER,
  GoodEtc1 INTEGER,
  GoodEtc2 INTEGER,
  GoodRemark VARCHAR(50),
  GoodAdminCd INTEGER,
  -- NULL: the head office
  GoodAgentCd INTEGER,
  GRemark1 VARCHAR(250),
  GRemark2 VARCHAR(500),
  BuyDt VARCHAR(10),
  MakeDt VARCHAR(10),
  BuyCorpCd INTEGER,
  BuyAmt BIGINT,
  SaleAmt1 BIGINT,
  SaleAmt2 BIGINT,
  SaleAmt3 BIGINT,
  BuyVat CHAR(1),
  MakeCorp INTEGER,
  OrigCorp INTEGER,
  -- the twenty rental rates; 0 when a rate is not set
  AmtT6 BIGINT DEFAULT 0,
  AmtT12 BIGINT DEFAULT 0,
  AmtT18 BIGINT DEFAULT 0,
  AmtD1 BIGINT DEFAULT 0,
  AmtD2 BIGINT DEFAULT 0,
  AmtD3 BIGINT DEFAULT 0,
  AmtD4 BIGINT DEFAULT 0,
  AmtD5 BIGINT DEFAULT 0,
  AmtD6 BIGINT DEFAULT 0,
  AmtD7 BIGINT DEFAULT 0,
  AmtD10 BIGINT DEFAULT 0,
  AmtD15 BIGINT DEFAULT 0,
  AmtM1 BIGINT DEFAULT 0,
  AmtM3 BIGINT DEFAULT 0,
  AmtM5 BIGINT DEFAULT 0,
  AmtM6 BIGINT DEFAULT 0,
  AmtM10 BIGINT DEFAULT 0,
  AmtY1 BIGINT DEFAULT 0,
  AmtY2 BIGINT DEFAULT 0,
  AmtY3 BIGINT DEFAULT 0,
  Remark VARCHAR(500),
  ImgPath VARCHAR(255),
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Good_Sub_Category ON Good_Sub (MstCd_1, MstCd_2, MstCd_3, GoodNm);
CREATE INDEX IX_Good_Sub_Agent ON Good_Sub (GoodAgentCd, GoodStatus);
CREATE INDEX IX_Good_Sub_Status ON Good_Sub (GoodStatus, GoodNm);
CREATE INDEX IX_Good_Sub_Name ON Good_Sub (GoodNm);
CREATE INDEX IX_Good_Sub_MNo ON Good_Sub (GoodMNo);
CREATE INDEX IX_Good_Sub_Serial ON Good_Sub (SerialNo);
CREATE INDEX IX_Good_Sub_BarCode ON Good_Sub (BarCode);
