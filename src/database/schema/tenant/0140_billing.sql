-- Bills, payments and refunds of rental orders.

CREATE TABLE OrderPayment (
    OrderPayID {{identity}},
    RentKey INTEGER,
    CustCd INTEGER,
    -- cash-book entry posted for a payment or refund; NULL for an unpaid bill
    CashCd INTEGER,
    -- '0' paid, '1' unpaid bill, '2' refund; PaidAmt is always positive
    PayStatus CHAR(1) NOT NULL DEFAULT '0',
    ReqMonth VARCHAR(6),
    PaidDt VARCHAR(10),
    PayType INTEGER,
    PaidType INTEGER,
    PaidAmt BIGINT NOT NULL DEFAULT 0,
    Remark VARCHAR(255),
    AdminCd INTEGER,
    RegDt VARCHAR(19),
    UpdateAdminCd INTEGER,
    EditDt VARCHAR(19),
    TaxStatus CHAR(1) DEFAULT '0'
);

CREATE INDEX IX_OrderPayment_RentKey ON OrderPayment (RentKey, PayStatus);
CREATE INDEX IX_OrderPayment_ReqMonth ON OrderPayment (ReqMonth);
CREATE INDEX IX_OrderPayment_PaidDt ON OrderPayment (PaidDt);
CREATE INDEX IX_OrderPayment_CustCd ON OrderPayment (CustCd);
CREATE INDEX IX_OrderPayment_CashCd ON OrderPayment (CashCd);
