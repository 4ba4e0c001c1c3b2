-- The three-level goods category tree. MstCd ("G" and nine digits) is what
-- everything refers to; MstKey only numbers the rows.
CREATE TABLE Good_Mst (
  MstKey {{identity}},
  MstCd VARCHAR(10) NOT NULL UNIQUE,
  MstNm VARCHAR(150),
  MstLevel SMALLINT NOT NULL,
  IsUse CHAR(1) NOT NULL DEFAULT '1',
  OrderKey SMALLINT,
  -- NULL for a large category
  ParentCd VARCHAR(10)
);

CREATE INDEX IX_Good_Mst_Level ON Good_Mst (MstLevel, ParentCd, OrderKey);
