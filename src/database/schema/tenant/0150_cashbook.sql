-- Cash book with its two-level account codes.

CREATE TABLE CashPayment (
    CashCd {{identity}},
    CashDt VARCHAR(10),
    -- '0' income (amount in CashIAmt), '1' expense (amount in CashOAmt)
    CashType CHAR(1) NOT NULL DEFAULT '0',
    -- account item: CashSubCd of CashCodeSub
    CashTypeCd INTEGER,
    CashIAmt BIGINT,
    CashOAmt BIGINT,
    TaxAmt BIGINT,
    CashPayType INTEGER,
    CashTargetNm VARCHAR(100),
    -- partner trades post their 300-byte description here
    Remark VARCHAR(300),
    -- set only for the posting of a rental payment
    RentKey INTEGER,
    AgentCd INTEGER,
    AdminCd INTEGER,
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    UpdateDt VARCHAR(19)
);

CREATE INDEX IX_CashPayment_CashDt ON CashPayment (CashDt);
CREATE INDEX IX_CashPayment_CashTypeCd ON CashPayment (CashTypeCd);
CREATE INDEX IX_CashPayment_RentKey ON CashPayment (RentKey);

-- Category 1 and items 1 to 20 are built-in codes (seeded).
CREATE TABLE CashCodeMst (
    CashMstCd {{identity}},
    CashType CHAR(1) NOT NULL,
    CashMstNm VARCHAR(50) NOT NULL
);

CREATE INDEX IX_CashCodeMst_Type ON CashCodeMst (CashType, CashMstNm);

CREATE TABLE CashCodeSub (
    CashSubCd {{identity}},
    CashMstCd INTEGER NOT NULL,
    -- the settings write the extra-charge titles (up to 80) into items 3 to 8
    CashSubNm VARCHAR(80) NOT NULL,
    Remark VARCHAR(100),
    IsUse CHAR(1) NOT NULL DEFAULT '1'
);

CREATE INDEX IX_CashCodeSub_Mst ON CashCodeSub (CashMstCd, CashSubNm);
