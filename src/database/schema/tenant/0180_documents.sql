-- Statements, quotations and the print templates of the documents.

CREATE TABLE EstimateMst (
    EstCd {{identity}},
    EstDt VARCHAR(10),
    -- "제YYYYMM-NNNN호", numbered per month of EstDt
    EstNo VARCHAR(20),
    EstTaxNo VARCHAR(20),
    Remark VARCHAR(250),
    CustCd INTEGER,
    EstCnt INTEGER,
    EstAmt BIGINT,
    EstVat BIGINT,
    EstToTalAmt BIGINT,
    -- the payment history selects statements by order; no screen writes it
    RentKey INTEGER,
    AgentCd INTEGER,
    AdminCd INTEGER,
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    EditDt VARCHAR(19)
);

CREATE INDEX IX_EstimateMst_EstDt ON EstimateMst (EstDt);
CREATE INDEX IX_EstimateMst_CustCd ON EstimateMst (CustCd);
CREATE INDEX IX_EstimateMst_RentKey ON EstimateMst (RentKey);

-- All lines of a statement are replaced on every save.
CREATE TABLE EstimateSub (
    EstCd INTEGER NOT NULL,
    EstSeq INTEGER NOT NULL,
    -- month and day of the line, "MM-DD"
    EstDt VARCHAR(5),
    GoodNm VARCHAR(100),
    GoodUnit VARCHAR(50),
    OCnt INTEGER,
    OUnit BIGINT,
    OAmt BIGINT,
    OVat BIGINT,
    OTAmt BIGINT,
    Remark VARCHAR(50),
    RegDt VARCHAR(19),
    -- read by the payment history; no screen writes them
    CarNo VARCHAR(20),
    CarNm VARCHAR(50),
    EstSDT VARCHAR(19),
    EstEDT VARCHAR(19),
    PRIMARY KEY (EstCd, EstSeq)
);

CREATE TABLE QuotationMst (
    QuoCd {{identity}},
    QuoDt VARCHAR(10),
    -- '0' open, '1' done, '2' on hold, '3' cancelled
    QuoStatus CHAR(1) NOT NULL DEFAULT '0',
    -- "제YYYY-NNNN호", numbered per year of QuoDt
    QuoNo VARCHAR(20),
    CustCd INTEGER,
    QCustNm VARCHAR(50) NOT NULL,
    QOfficeNm VARCHAR(50),
    QTelNo VARCHAR(15),
    Remark VARCHAR(250),
    QuoCnt INTEGER,
    QuoAmt BIGINT,
    QuoVat BIGINT,
    QuoToTalAmt BIGINT,
    MakeDt VARCHAR(30),
    MakeArea VARCHAR(30),
    YuKoDt VARCHAR(30),
    PayNm VARCHAR(30),
    AgentCd INTEGER,
    AdminCd INTEGER,
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    EditDt VARCHAR(19)
);

CREATE INDEX IX_QuotationMst_QuoDt ON QuotationMst (QuoDt);

-- All lines of a quotation are replaced on every save.
CREATE TABLE QuotationSub (
    QuoCd INTEGER NOT NULL,
    QuoSeq INTEGER NOT NULL,
    GoodCd INTEGER,
    GoodNm VARCHAR(100),
    GoodSize VARCHAR(50),
    GoodUnit VARCHAR(50),
    OCnt INTEGER,
    OUnit BIGINT,
    OAmt BIGINT,
    OVat BIGINT,
    Remark VARCHAR(50),
    -- selected by the loader, never written
    OTAmt BIGINT,
    RegDt VARCHAR(19),
    PRIMARY KEY (QuoCd, QuoSeq)
);

-- Which workbook in Reports fills each document; a row with an empty
-- OwnRegNo serves every licensee, a licensee's own row wins over it.
CREATE TABLE PrintTemplates (
    -- 'CONTRACT', 'ORDERSHEET', 'TAX', 'STATEMENT' or 'QUOTATION'
    DocKind VARCHAR(20) NOT NULL,
    -- licensee's registration number, 10 digits without dashes
    OwnRegNo VARCHAR(10) NOT NULL DEFAULT '',
    FileNm VARCHAR(100) NOT NULL,
    -- fill layout of the document, e.g. 'A'; the copy takes the file's extension
    FillLayout VARCHAR(20) NOT NULL,
    SheetNm VARCHAR(30) NOT NULL DEFAULT 'Vintrel',
    PRIMARY KEY (DocKind, OwnRegNo)
);
