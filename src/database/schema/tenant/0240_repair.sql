-- Repair cases of goods and the field-dispatch records of vehicles.

CREATE TABLE Good_AS (
  ASKey {{identity}},
  ASStatus CHAR(1) NOT NULL DEFAULT '0',
  ASNo VARCHAR(20) NOT NULL,
  CustCd INTEGER,
  GoodCd INTEGER,
  S_Dt VARCHAR(10),
  S_Time VARCHAR(5),
  S_SawonCd INTEGER,
  S_AgentCd INTEGER,
  S_ReceiptCd INTEGER,
  S_Receipt VARCHAR(500),
  E_Dt VARCHAR(10),
  E_Time VARCHAR(5),
  E_SawonCd INTEGER,
  E_AgentCd INTEGER,
  E_ResultCd INTEGER,
  E_Result VARCHAR(500),
  ResultAmt BIGINT,
  PayType INTEGER,
  PaidDt VARCHAR(10),
  PaidAmt BIGINT,
  Remark VARCHAR(80),
  AdminCd INTEGER NOT NULL DEFAULT 0,
  RegDt VARCHAR(19) NOT NULL,
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

-- The next case number is read and then inserted in two steps: two saves
-- at the same moment must not both get it.
CREATE UNIQUE INDEX UX_Good_AS_ASNo ON Good_AS (ASNo);
CREATE INDEX IX_Good_AS_GoodCd ON Good_AS (GoodCd);
CREATE INDEX IX_Good_AS_CustCd ON Good_AS (CustCd);
CREATE INDEX IX_Good_AS_Status ON Good_AS (ASStatus, S_AgentCd);
CREATE INDEX IX_Good_AS_S_Dt ON Good_AS (S_Dt);
CREATE INDEX IX_Good_AS_E_Dt ON Good_AS (E_Dt);
CREATE INDEX IX_Good_AS_RegDt ON Good_AS (RegDt);

CREATE TABLE CarRepair4 (
  CarRpID {{identity}},
  CarID INTEGER,
  MoveDt VARCHAR(10) NOT NULL,
  MoveTime VARCHAR(5),
  MoveArea VARCHAR(250),
  Remark VARCHAR(250),
  AgentCd INTEGER,
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_CarRepair4_CarID ON CarRepair4 (CarID);
