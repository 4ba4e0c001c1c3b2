-- The bad-customer list shared by all licensees on the vendor's central
-- database. Resident numbers are written masked (first eight characters).

CREATE TABLE Blacklist (
  BlackKey {{identity}},
  -- the trade whose program registered the row; this system writes "11"
  RegType VARCHAR(2) NOT NULL,
  RegDt VARCHAR(19) NOT NULL,
  Bname VARCHAR(50) NOT NULL,
  BJuminNo VARCHAR(14),
  BTelNo VARCHAR(15),
  RegNm VARCHAR(50),
  Remark VARCHAR(250)
);

CREATE INDEX IX_Blacklist_BJuminNo ON Blacklist (BJuminNo);
CREATE INDEX IX_Blacklist_Bname ON Blacklist (Bname);
CREATE INDEX IX_Blacklist_RegDt ON Blacklist (RegDt);
