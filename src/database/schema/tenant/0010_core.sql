-- Fixed system codes named by func_GetSysCodeName(group, code).
CREATE TABLE SysCode (
  CodeGroup VARCHAR(4) NOT NULL,
  Code VARCHAR(10) NOT NULL,
  CodeNm VARCHAR(100),
  OrderKey INTEGER,
  PRIMARY KEY (CodeGroup, Code)
);

-- Tax-invoice codes named by func_GetTaxCodeName(group, code).
CREATE TABLE TaxCode (
  CodeGroup VARCHAR(4) NOT NULL,
  Code VARCHAR(10) NOT NULL,
  CodeNm VARCHAR(100),
  OrderKey INTEGER,
  PRIMARY KEY (CodeGroup, Code)
);

-- One row: the vendor notice last recorded and whether it is shown again.
CREATE TABLE PopUpNotice (
  NoticeDt VARCHAR(50),
  ViewCheck CHAR(1)
);

-- Audit of program starts, logins and logouts; only ever appended to.
CREATE TABLE LoginHistory (
  LoginKey {{identity}},
  AdminCd INTEGER NOT NULL DEFAULT 0,
  LType VARCHAR(3) NOT NULL,
  IPAddress VARCHAR(50),
  AppVer VARCHAR(30),
  Remark VARCHAR(255),
  RegDt VARCHAR(19)
);

CREATE INDEX IX_LoginHistory_AdminCd ON LoginHistory (AdminCd, RegDt);
