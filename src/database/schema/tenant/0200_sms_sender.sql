-- The SMS sender's address book and message templates.

-- A member whose GroupCd is NULL belongs to the pseudo group "기타".
CREATE TABLE SMSGroupMst (
  GroupCd {{identity}},
  GroupNm VARCHAR(40)
);

CREATE INDEX IX_SMSGroupMst_GroupNm ON SMSGroupMst (GroupNm);

CREATE TABLE SMSGroupSub (
  GSubCd {{identity}},
  GroupCd INTEGER,
  GSubNm VARCHAR(40),
  GSPhone VARCHAR(15)
);

CREATE INDEX IX_SMSGroupSub_GroupCd ON SMSGroupSub (GroupCd);
CREATE INDEX IX_SMSGroupSub_GSubNm ON SMSGroupSub (GSubNm);

-- No screen writes the categories: they come with the database.
CREATE TABLE SMSTempLMst (
  TempLCd INTEGER NOT NULL PRIMARY KEY,
  TempLNm VARCHAR(50)
);

CREATE TABLE SMSTempLSub (
  TempLSeq {{identity}},
  TempLCd INTEGER,
  TempLSubNm VARCHAR(50),
  TempLContent VARCHAR(160)
);

CREATE INDEX IX_SMSTempLSub_TempLCd ON SMSTempLSub (TempLCd);
