-- Customers: persons and businesses. Empty fields are stored as NULL.
CREATE TABLE Customer (
  CustCd {{identity}},
  CustStatus CHAR(1) NOT NULL DEFAULT '0',
  CustType CHAR(1) NOT NULL DEFAULT '0',
  CorpType CHAR(1),
  CustNm VARCHAR(50) NOT NULL,
  -- resident number of a person, business number of a firm
  JuminNo VARCHAR(14),
  CorpNm VARCHAR(50),
  RePreNm VARCHAR(50),
  TelNo VARCHAR(15),
  HPhoneNo VARCHAR(15),
  FaxNo VARCHAR(15),
  -- BasicCode group 15; 53 monthly flat-rate, 54 coupon customers
  CustLevel INTEGER,
  ZipCode VARCHAR(8),
  Address1 VARCHAR(80),
  Address2 VARCHAR(80),
  MailAddr VARCHAR(80),
  UpTae VARCHAR(50),
  JongMok VARCHAR(50),
  JoinPath INTEGER,
  -- NULL: the head office
  AgentCd INTEGER,
  BirthDt VARCHAR(10),
  MarryDt VARCHAR(10),
  -- guarantor
  BCustNm VARCHAR(50),
  BJuminNo VARCHAR(50),
  BTelNo VARCHAR(50),
  BHPhoneNo VARCHAR(50),
  PayDt INTEGER,
  TaxType CHAR(1),
  TPoint INTEGER,
  OK_SMS CHAR(1) NOT NULL DEFAULT '0',
  OK_Mail CHAR(1) NOT NULL DEFAULT '0',
  OK_Point CHAR(1) NOT NULL DEFAULT '0',
  ConStartDt VARCHAR(10),
  ConEndDt VARCHAR(10),
  Coupon INTEGER,
  TCpCnt INTEGER,
  CurCpCnt INTEGER,
  PayAmt BIGINT,
  PayHarCnt INTEGER,
  CurHarCnt INTEGER,
  PayType CHAR(1),
  BankCd INTEGER,
  DepositNm VARCHAR(50),
  PayJuminNo VARCHAR(20),
  AccountNo VARCHAR(30),
  C_Card_Year VARCHAR(4),
  C_Card_Month VARCHAR(2),
  LoginID VARCHAR(20),
  -- a hash when set, never the password itself
  LoginPwd VARCHAR(128),
  Img_Path VARCHAR(255),
  Remark VARCHAR(255),
  AdminCd INTEGER,
  UpdateAdminCd INTEGER,
  RegDt VARCHAR(19),
  EditDt VARCHAR(19),
  -- kept by the order and payment procedures, never by the customer editor
  RENT_CNT INTEGER NOT NULL DEFAULT 0,
  RENT_AMT BIGINT NOT NULL DEFAULT 0,
  T_DelayAmt BIGINT NOT NULL DEFAULT 0,
  UsePoint INTEGER NOT NULL DEFAULT 0,
  -- last day of the customer's licence; filled from outside, no screen writes it
  LicenLimitDt VARCHAR(10)
);

CREATE INDEX IX_Customer_Name ON Customer (CustNm);
CREATE INDEX IX_Customer_Tel ON Customer (TelNo);
CREATE INDEX IX_Customer_HPhone ON Customer (HPhoneNo);
CREATE INDEX IX_Customer_Corp ON Customer (CorpNm);
CREATE INDEX IX_Customer_Jumin ON Customer (JuminNo);
CREATE INDEX IX_Customer_Level ON Customer (CustLevel, CustStatus);
CREATE INDEX IX_Customer_Agent ON Customer (AgentCd);

-- Sub-persons of a customer (staff of a firm, possible guarantors).
CREATE TABLE CustomerSub (
  CustSub {{identity}},
  CustCd INTEGER NOT NULL,
  SubNm VARCHAR(50),
  SubBuSe VARCHAR(50),
  SubJuminNo VARCHAR(14),
  SubTelNo1 VARCHAR(15),
  SubTelNo2 VARCHAR(15),
  SubRemark VARCHAR(150),
  RegDt VARCHAR(19),
  EditDt VARCHAR(19)
);

CREATE INDEX IX_CustomerSub_Cust ON CustomerSub (CustCd, SubNm);
