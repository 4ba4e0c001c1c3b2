-- Consumable items and the replacements done on goods items.

CREATE TABLE Good_Supply (
  SupplyID {{identity}},
  SpStatus CHAR(1) NOT NULL DEFAULT '1',
  SpCategory INTEGER,
  SpNm VARCHAR(50) NOT NULL,
  SpChange INTEGER,
  SpAmt BIGINT,
  Remark VARCHAR(255),
  AgentCd INTEGER,
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  UpdateDt VARCHAR(19)
);

CREATE INDEX IX_Good_Supply_Category ON Good_Supply (SpCategory, SpNm);

-- RSeq 0 is the current replacement of a consumable on an item, 1 an
-- earlier one.
CREATE TABLE Good_Service (
  RpID {{identity}},
  GoodCd INTEGER NOT NULL,
  RSeq SMALLINT NOT NULL DEFAULT 0,
  SpCategory INTEGER,
  SupplyID INTEGER,
  RpSDt VARCHAR(10) NOT NULL,
  RpEDt VARCHAR(10),
  RpCycle INTEGER,
  RpAmt BIGINT,
  Remark VARCHAR(100),
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Good_Service_Good ON Good_Service (GoodCd, SupplyID);
CREATE INDEX IX_Good_Service_SupplyID ON Good_Service (SupplyID);
CREATE INDEX IX_Good_Service_RpEDt ON Good_Service (RpEDt);
CREATE INDEX IX_Good_Service_RpSDt ON Good_Service (RpSDt);
