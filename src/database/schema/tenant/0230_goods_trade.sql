-- Goods sales with their lines, and the stock movements of consumables.

CREATE TABLE Sale_Mst (
  SaleID {{identity}},
  SaleNo VARCHAR(20),
  SaleCustCd INTEGER,
  SaleDt VARCHAR(10),
  SGoodCd INTEGER,
  Vat CHAR(1) NOT NULL DEFAULT '0',
  sCnt INTEGER,
  sAmt BIGINT,
  sVat BIGINT,
  sTotalAmt BIGINT,
  PaidDt VARCHAR(10),
  PaidType INTEGER,
  PaidAmt BIGINT,
  VatStatus CHAR(1) NOT NULL DEFAULT '0',
  SendDt VARCHAR(10),
  SendCorp INTEGER,
  SendAmt BIGINT,
  SendNo VARCHAR(30),
  Remark VARCHAR(255),
  AgentCd INTEGER,
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE UNIQUE INDEX UX_Sale_Mst_SaleNo ON Sale_Mst (SaleNo);
CREATE INDEX IX_Sale_Mst_SaleDt ON Sale_Mst (SaleDt);
CREATE INDEX IX_Sale_Mst_SaleCustCd ON Sale_Mst (SaleCustCd);
CREATE INDEX IX_Sale_Mst_AgentCd ON Sale_Mst (AgentCd, SaleDt);

-- Lines are numbered 1 to n; an edit sends all of them again.
CREATE TABLE Sale_Sub (
  SaleID INTEGER NOT NULL,
  SaleSeq SMALLINT NOT NULL,
  SaleCd INTEGER,
  SCnt INTEGER,
  SUnit BIGINT,
  SAmt BIGINT,
  SVat BIGINT,
  STAmt BIGINT,
  Remark VARCHAR(100),
  PRIMARY KEY (SaleID, SaleSeq)
);

CREATE INDEX IX_Sale_Sub_SaleCd ON Sale_Sub (SaleCd);

-- InOut "0" receipt, "1" issue; the total (amount plus VAT) is not stored.
CREATE TABLE Good_Stock (
  SKey {{identity}},
  InOut CHAR(1) NOT NULL,
  StockDt VARCHAR(10),
  StockCd INTEGER,
  S_CustCd INTEGER,
  SUnit BIGINT,
  SCnt INTEGER,
  SAmt BIGINT,
  VatType CHAR(1),
  SVat BIGINT,
  Remark VARCHAR(255),
  AgentCd INTEGER,
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Good_Stock_StockCd ON Good_Stock (StockCd, InOut);
CREATE INDEX IX_Good_Stock_StockDt ON Good_Stock (StockDt);
CREATE INDEX IX_Good_Stock_S_CustCd ON Good_Stock (S_CustCd);
