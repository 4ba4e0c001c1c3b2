-- Branches. The head office has no row: a NULL branch code stands for it.
CREATE TABLE Agent (
  AgentCd {{identity}},
  AgentNm VARCHAR(50) NOT NULL,
  RePreNm VARCHAR(40),
  AgStatus CHAR(1) NOT NULL DEFAULT '0',
  TelNo1 VARCHAR(15),
  TelNo2 VARCHAR(15),
  ZipCode VARCHAR(7),
  Address1 VARCHAR(80),
  Address2 VARCHAR(80),
  Email VARCHAR(80),
  Remark VARCHAR(255),
  AreaCd INTEGER,
  RegDt VARCHAR(19),
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Agent_Status ON Agent (AgStatus, AgentNm);

-- Staff and login users. AdminCd 0 is the built-in master login, which has no
-- row; the identity starts at 1.
CREATE TABLE Admin (
  AdminCd {{identity}},
  AdminNm VARCHAR(30) NOT NULL,
  JuminNo VARCHAR(14),
  -- the login looks a user up by ID alone, so it must be unique
  LoginID VARCHAR(20) UNIQUE,
  -- salted argon2id hash string, never the password itself
  Passwd VARCHAR(128),
  Approve CHAR(1) NOT NULL DEFAULT '1',
  UseType CHAR(1) NOT NULL DEFAULT '0',
  Buseo VARCHAR(20),
  Jikwi VARCHAR(20),
  TelNo VARCHAR(15),
  HPhoneNo VARCHAR(15),
  ZipCode VARCHAR(7),
  Address1 VARCHAR(80),
  Address2 VARCHAR(80),
  MailAddr VARCHAR(80),
  Remark VARCHAR(250),
  AgentCd INTEGER,
  RegDt VARCHAR(19),
  EditDt VARCHAR(19),
  -- "0" while a session of this ID is open, "1" after its logout
  LoginChk CHAR(1),
  LoginCnt INTEGER
);

CREATE INDEX IX_Admin_Use ON Admin (UseType, AgentCd);
CREATE INDEX IX_Admin_Name ON Admin (AdminNm);

-- Rights modules; seeded, written by nothing else.
CREATE TABLE AdminModule (
  ModuleCd VARCHAR(5) NOT NULL PRIMARY KEY,
  GroupNm VARCHAR(50),
  SubGroupNm VARCHAR(50)
);

-- Rights of one user in one module: seven "1"/"0" flags.
CREATE TABLE AdminView (
  AdminCd INTEGER NOT NULL,
  ModuleCd VARCHAR(5) NOT NULL,
  IsRead CHAR(1) NOT NULL DEFAULT '0',
  IsReadSum CHAR(1) NOT NULL DEFAULT '0',
  IsInsert CHAR(1) NOT NULL DEFAULT '0',
  IsUpdate CHAR(1) NOT NULL DEFAULT '0',
  IsDelete CHAR(1) NOT NULL DEFAULT '0',
  IsPrint CHAR(1) NOT NULL DEFAULT '0',
  IsEtcService CHAR(1) NOT NULL DEFAULT '0',
  PRIMARY KEY (AdminCd, ModuleCd)
);
