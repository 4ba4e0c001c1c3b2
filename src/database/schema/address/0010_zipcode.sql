-- The postcode table of the hosted address database. It is loaded from the
-- postal data outside the programs, which only read it.

CREATE TABLE ZIPCODE (
  SEQ {{identity}},
  ZIPCODE VARCHAR(7) NOT NULL,
  SIDO VARCHAR(20),
  GUGUN VARCHAR(40),
  DONG VARCHAR(60),
  ri VARCHAR(60),
  BUNJI VARCHAR(60),
  AREACODE VARCHAR(4)
);

CREATE INDEX IX_ZIPCODE_DONG ON ZIPCODE (DONG);
