-- The vendor's notices, read through the notice procedure after login and in
-- the notice window. FolderNm names the notice's page; blank means none.

CREATE TABLE VendorNotice (
  idx {{identity}},
  -- product code: "00" concerns every product, "13" this one
  ServiceType VARCHAR(2) NOT NULL,
  Subject VARCHAR(200),
  -- identifies the notice for the popup's "shown already" record
  StarDt VARCHAR(19) NOT NULL,
  RegDt VARCHAR(19),
  FolderNm VARCHAR(100),
  -- notices taken down stay in the table with "0"
  IsUse CHAR(1) NOT NULL DEFAULT '1'
);

CREATE INDEX IX_VendorNotice_Service ON VendorNotice (ServiceType, StarDt);
