-- Purchase and sales tax invoices with up to four item lines.

CREATE TABLE TaxMst (
    TaxCd {{identity}},
    -- '0' purchase, '1' sales
    TMakeType CHAR(1) NOT NULL,
    -- the licensee's number as shown on the form, never NULL
    OwnRegNo VARCHAR(20) NOT NULL DEFAULT '',
    -- at most one of the two holds the other party
    CorpCd INTEGER,
    CustCd INTEGER,
    -- blocks are filled from customers, partners and settings as well as typed,
    -- so the widths cover the widest source
    Self_OwnRegNo VARCHAR(20),
    Self_CorpNm VARCHAR(100),
    Self_RePreNm VARCHAR(50),
    Self_Address VARCHAR(200),
    Self_UpTae VARCHAR(80),
    Self_JongMok VARCHAR(80),
    Tar_OwnRegNo VARCHAR(20),
    Tar_CorpNm VARCHAR(100),
    Tar_RePreNm VARCHAR(50),
    Tar_Address VARCHAR(200),
    Tar_UpTae VARCHAR(80),
    Tar_JongMok VARCHAR(80),
    Tar_StraffNm VARCHAR(50),
    Tar_Email VARCHAR(100),
    Tar_HTelNo VARCHAR(50),
    BookNo VARCHAR(8),
    IndexNo VARCHAR(6) NOT NULL,
    TMakeDt VARCHAR(10),
    TVatType CHAR(1),
    TPutType CHAR(1),
    TTaxType CHAR(1),
    PutAmt BIGINT DEFAULT 0,
    PutVatAmt BIGINT DEFAULT 0,
    PutTAmt BIGINT DEFAULT 0,
    CashAmt1 BIGINT DEFAULT 0,
    CashAmt2 BIGINT DEFAULT 0,
    CashAmt3 BIGINT DEFAULT 0,
    CashAmt4 BIGINT DEFAULT 0,
    -- document number of the electronic invoice
    ETaxNo VARCHAR(40),
    AgentCd INTEGER,
    AdminCd INTEGER NOT NULL DEFAULT 0,
    Remark VARCHAR(500),
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    UpdateDt VARCHAR(19),
    -- written only by the electronic status sync
    E_Tax_Status CHAR(1)
);

-- book number, serial and month identify an invoice for the user
CREATE INDEX IX_TaxMst_Number ON TaxMst (BookNo, IndexNo, TMakeDt);
CREATE INDEX IX_TaxMst_TMakeDt ON TaxMst (TMakeDt);
CREATE INDEX IX_TaxMst_ETaxNo ON TaxMst (ETaxNo);

-- All lines of an invoice are replaced on every save.
CREATE TABLE TaxSub (
    TaxCd INTEGER NOT NULL,
    TaxSortIndex SMALLINT NOT NULL,
    TaxSubDt VARCHAR(10),
    TaxSubDtNm VARCHAR(100),
    TStand VARCHAR(100),
    TUnit VARCHAR(50),
    TCnt INTEGER DEFAULT 0,
    TDAmt BIGINT DEFAULT 0,
    TPAmt BIGINT DEFAULT 0,
    TVAmt BIGINT DEFAULT 0,
    AdminCd INTEGER NOT NULL DEFAULT 0,
    RegDt VARCHAR(19),
    PRIMARY KEY (TaxCd, TaxSortIndex)
);
