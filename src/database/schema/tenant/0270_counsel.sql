-- Customer consultation records. The bad-customer list lives on the
-- vendor's central database.

-- ResultCd NULL: received and not yet handled.
CREATE TABLE Counsel (
  CounKey {{identity}},
  CounDT VARCHAR(10),
  CounTime VARCHAR(5),
  CounAdminCd INTEGER,
  JoinPath INTEGER,
  CustNm VARCHAR(50),
  CorpNm VARCHAR(50),
  TelNo1 VARCHAR(15),
  TelNo2 VARCHAR(15),
  FaxNo VARCHAR(15),
  TaxType VARCHAR(1),
  MailAddr VARCHAR(80),
  S_DT VARCHAR(10),
  S_Time VARCHAR(5),
  E_DT VARCHAR(10),
  E_Time VARCHAR(5),
  Area VARCHAR(80),
  CounCd INTEGER,
  Remark1 VARCHAR(500),
  ResultCd INTEGER,
  Remark2 VARCHAR(500),
  AgentCd INTEGER,
  AdminCd INTEGER,
  RegDt VARCHAR(19),
  UpdateAdminCd INTEGER,
  EditDt VARCHAR(19)
);

CREATE INDEX IX_Counsel_CounDT ON Counsel (CounDT);
CREATE INDEX IX_Counsel_CustNm ON Counsel (CustNm);
CREATE INDEX IX_Counsel_AgentCd ON Counsel (AgentCd, CounDT);
