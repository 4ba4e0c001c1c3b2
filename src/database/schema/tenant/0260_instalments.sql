-- Instalment contracts for goods and the payments made on them.

CREATE TABLE Good_HarMst (
  HarMstCd {{identity}},
  HarStatus CHAR(1) NOT NULL DEFAULT '0',
  GoodCd INTEGER,
  HarCorpCd INTEGER,
  HS_DT VARCHAR(10),
  HE_DT VARCHAR(10),
  HarCnt INTEGER,
  HarAmt BIGINT,
  HarRate VARCHAR(5),
  HarSuSu BIGINT,
  HarPayDt INTEGER,
  HarMonthAmt BIGINT,
  Remark VARCHAR(255),
  AgentCd INTEGER,
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Good_HarMst_GoodCd ON Good_HarMst (GoodCd);
CREATE INDEX IX_Good_HarMst_Status ON Good_HarMst (HarStatus, HarPayDt);
CREATE INDEX IX_Good_HarMst_HarCorpCd ON Good_HarMst (HarCorpCd);

-- The paid count of a contract is its number of rows, whatever PaidCount says.
CREATE TABLE Good_HarSub (
  HarSubCd {{identity}},
  HarMstCd INTEGER NOT NULL,
  PaidDt VARCHAR(10),
  PaidCount INTEGER,
  PaidCd INTEGER,
  PaidAmt BIGINT,
  Remark VARCHAR(255),
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Good_HarSub_HarMstCd ON Good_HarSub (HarMstCd);
CREATE INDEX IX_Good_HarSub_PaidDt ON Good_HarSub (PaidDt);
