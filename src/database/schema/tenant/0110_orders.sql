-- Rental orders and their goods lines.

CREATE TABLE RentOrder (
    RentKey {{identity}},
    RStatus CHAR(1) NOT NULL DEFAULT '0',
    RType CHAR(1) NOT NULL DEFAULT '0',
    RentCd VARCHAR(14),
    OrderDt VARCHAR(10),
    S_Dt VARCHAR(10),
    S_Time CHAR(2),
    S_Min CHAR(2),
    E_Dt VARCHAR(10),
    E_Time CHAR(2),
    E_Min CHAR(2),
    RentDateNm VARCHAR(80),
    -- NULL means collected at our premises
    InShip CHAR(1),
    OutShip CHAR(1),
    InAgentCd INTEGER,
    OutAgentCd INTEGER,
    CustCd INTEGER,
    RateCnt NUMERIC(9,2),
    RateAmt BIGINT,
    RateNm VARCHAR(200),
    -- leading item of the order, the first goods line
    RGoodCd INTEGER,
    RentCnt INTEGER,
    RentAmt BIGINT,
    RentToTalAmt BIGINT,
    RTaxType CHAR(1),
    OverTime VARCHAR(80),
    OverMoney BIGINT,
    -- "YYYY-MM-DD HH:MM": lists cut the hour from the right end
    InDt VARCHAR(16),
    OutDt VARCHAR(16),
    InAdminCd INTEGER,
    OutAdminCd INTEGER,
    OrderAddChk0 CHAR(1) NOT NULL DEFAULT '0',
    OrderAddChk1 CHAR(1) NOT NULL DEFAULT '0',
    OrderAddChk2 CHAR(1) NOT NULL DEFAULT '0',
    OrderAddChk3 CHAR(1) NOT NULL DEFAULT '0',
    OrderAddChk4 CHAR(1) NOT NULL DEFAULT '0',
    OrderAddChk5 CHAR(1) NOT NULL DEFAULT '0',
    OrderAddAmt0 BIGINT DEFAULT 0,
    OrderAddAmt1 BIGINT DEFAULT 0,
    OrderAddAmt2 BIGINT DEFAULT 0,
    OrderAddAmt3 BIGINT DEFAULT 0,
    OrderAddAmt4 BIGINT DEFAULT 0,
    OrderAddAmt5 BIGINT DEFAULT 0,
    SendCoprCd INTEGER,
    SendDt VARCHAR(10),
    SendNo VARCHAR(30),
    SendStatus CHAR(1) NOT NULL DEFAULT '0',
    UseRemark1 VARCHAR(80),
    UseRemark2 VARCHAR(80),
    OrderNm VARCHAR(100),
    OrderTelNo VARCHAR(100),
    B_CustNm VARCHAR(50),
    B_TelNo VARCHAR(50),
    -- the remarks box takes 500 bytes, so 255 would cut long remarks
    Remark VARCHAR(500),
    ApproveCd INTEGER,
    ApproveDt VARCHAR(20),
    RAgentCd INTEGER,
    AdminCd INTEGER,
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    EditDt VARCHAR(19),
    CancelAdminCd INTEGER,
    CancelDt VARCHAR(19),
    -- tax invoice number as text (volume, number, serial)
    RTaxNo VARCHAR(30),
    -- promised payment date and arrears reason
    PayDting VARCHAR(10),
    PayDtRemark VARCHAR(100),
    -- vehicle rental columns: read by the rental schedule calendar, no screen writes them
    CarID INTEGER,
    OrderStatus CHAR(1),
    TelNo VARCHAR(20),
    HTelNo VARCHAR(20)
);

CREATE INDEX IX_RentOrder_RentCd ON RentOrder (RentCd);
CREATE INDEX IX_RentOrder_CustCd ON RentOrder (CustCd);
CREATE INDEX IX_RentOrder_Status_SDt ON RentOrder (RStatus, S_Dt);
CREATE INDEX IX_RentOrder_Status_EDt ON RentOrder (RStatus, E_Dt);
CREATE INDEX IX_RentOrder_RGoodCd ON RentOrder (RGoodCd);
CREATE INDEX IX_RentOrder_InAgentCd ON RentOrder (InAgentCd);

-- All lines of an order are replaced on every save.
CREATE TABLE RentOrderSub (
    RentKey INTEGER NOT NULL,
    RSeq SMALLINT NOT NULL,
    GoodCd INTEGER,
    RSerialNo VARCHAR(50),
    RBarCode VARCHAR(50),
    GoodAmt BIGINT DEFAULT 0,
    GoodVat BIGINT DEFAULT 0,
    AdminCd INTEGER,
    PRIMARY KEY (RentKey, RSeq)
);

-- double-booking checks and occupancy boards look lines up by item
CREATE INDEX IX_RentOrderSub_GoodCd ON RentOrderSub (GoodCd);
