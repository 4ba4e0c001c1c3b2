-- Trade partners and their trades.

CREATE TABLE Company (
    CorpCd {{identity}},
    CorpNm VARCHAR(50) NOT NULL,
    -- '1' trading, '0' stopped (the reverse of Agent.AgStatus)
    CorpStatus CHAR(1) NOT NULL DEFAULT '1',
    CorpType INTEGER,
    OwnRegNo VARCHAR(14),
    RepreNm VARCHAR(40),
    UpTae VARCHAR(40),
    JongMok VARCHAR(40),
    TelNo1 VARCHAR(15),
    TelNo2 VARCHAR(15),
    HPhoneNo VARCHAR(15),
    FaxNo VARCHAR(15),
    ZipCode VARCHAR(7),
    Address1 VARCHAR(80),
    Address2 VARCHAR(80),
    HomePage VARCHAR(80),
    EMail VARCHAR(80),
    OpenDt VARCHAR(10),
    LeaveDt VARCHAR(10),
    staffNm VARCHAR(40),
    staffLevel INTEGER,
    staffPart INTEGER,
    staffTelNo VARCHAR(15),
    staffHPhoneNo VARCHAR(15),
    staffEMail VARCHAR(40),
    BankCd INTEGER,
    AccountNo VARCHAR(20),
    DepJuminNo VARCHAR(14),
    Depositer VARCHAR(30),
    PayDay INTEGER NOT NULL DEFAULT 0,
    PayTax CHAR(1) NOT NULL DEFAULT '0',
    -- level-1 goods categories handled ("G" and nine digits)
    GoodCd1 VARCHAR(10),
    GoodCd2 VARCHAR(10),
    AgentCd INTEGER,
    AdminCd INTEGER,
    Remark VARCHAR(500),
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    UpdateDt VARCHAR(19)
);

CREATE INDEX IX_Company_CorpNm ON Company (CorpNm);
CREATE INDEX IX_Company_OwnRegNo ON Company (OwnRegNo);
CREATE INDEX IX_Company_CorpType ON Company (CorpType);

CREATE TABLE CompanyTrade (
    CTradeCd {{identity}},
    CorpCd INTEGER NOT NULL,
    -- CashCd of the trade's cash-book entry
    CashCode INTEGER,
    -- account item (CashSubCd), not the income/expense flag
    CashType INTEGER,
    -- '0' sale, any other value purchase
    TradeType CHAR(1) NOT NULL DEFAULT '1',
    TradeDt VARCHAR(10),
    TradeCd INTEGER,
    UnitAmt BIGINT,
    TCnt INTEGER,
    TAmt BIGINT,
    TVAmt BIGINT,
    InAmt BIGINT,
    DelayAmt BIGINT,
    TradePayType INTEGER,
    TradeRemark VARCHAR(300),
    TUnit VARCHAR(40),
    TSize VARCHAR(40),
    AgentCd INTEGER,
    AdminCd INTEGER,
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    UpdateDt VARCHAR(19)
);

CREATE INDEX IX_CompanyTrade_CorpCd ON CompanyTrade (CorpCd, TradeDt);
CREATE INDEX IX_CompanyTrade_TradeDt ON CompanyTrade (TradeDt);
