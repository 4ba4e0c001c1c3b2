-- The licensee's own code lists, one group per BasicType. Keys are unique over
-- the whole table; levels 53 and 54 of group 15 are fixed rows.
CREATE TABLE BasicCode (
  BasicCd {{identity}},
  BasicType CHAR(2) NOT NULL,
  Value1 VARCHAR(40) NOT NULL,
  -- group 21 keeps a web address here, group 06 a number
  Value2 VARCHAR(255),
  IsUse CHAR(1) NOT NULL DEFAULT '1',
  OrderKey SMALLINT,
  RegDt VARCHAR(19)
);

CREATE INDEX IX_BasicCode_Type ON BasicCode (BasicType, IsUse, Value1);
CREATE INDEX IX_BasicCode_Order ON BasicCode (BasicType, OrderKey);

-- One holiday name per date.
CREATE TABLE Holiday (
  HolidayDt VARCHAR(10) NOT NULL PRIMARY KEY,
  HolidayNm VARCHAR(40) NOT NULL
);

-- Coupon kinds offered to coupon customers.
CREATE TABLE BasicCoupon (
  CpCd {{identity}},
  CpNm VARCHAR(100) NOT NULL,
  CpAmt BIGINT,
  CpCnt INTEGER,
  IsUse CHAR(1) NOT NULL DEFAULT '1',
  RegDt VARCHAR(19)
);

CREATE INDEX IX_BasicCoupon_Use ON BasicCoupon (IsUse, CpCnt);

-- Discount rates by customer level; released rows stay as history.
CREATE TABLE RentCharge_CustLevel (
  CustLevelKey {{identity}},
  RStatus CHAR(1) NOT NULL DEFAULT '1',
  CustLevel INTEGER NOT NULL,
  LevelRate NUMERIC(7,2),
  OrderKey INTEGER,
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_RentCharge_CustLevel_Level ON RentCharge_CustLevel (CustLevel, RStatus);

-- Discount rates by period, both days included; released rows stay as history.
CREATE TABLE RentCharge_Discount (
  RDiscountKey {{identity}},
  RDStatus CHAR(1) NOT NULL DEFAULT '1',
  DisSDt VARCHAR(10) NOT NULL,
  DisEDt VARCHAR(10) NOT NULL,
  DiscountRate NUMERIC(7,2),
  Remark VARCHAR(100),
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_RentCharge_Discount_Period ON RentCharge_Discount (RDStatus, DisSDt, DisEDt);

-- One-way fee per pair of branches; one row serves both directions.
CREATE TABLE RentCharge_Oneway (
  OnewayKey {{identity}},
  SAgentCd INTEGER NOT NULL,
  EAgentCd INTEGER NOT NULL,
  OnewayAmt BIGINT NOT NULL DEFAULT 0,
  ApplyDt VARCHAR(19),
  UNIQUE (SAgentCd, EAgentCd)
);
