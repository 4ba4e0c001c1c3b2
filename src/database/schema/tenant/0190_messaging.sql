-- E-mail template categories and templates of the compose window.

-- GroupCd 1 is the catch-all category; it comes with the database.
CREATE TABLE MailGroupMst (
  GroupCd {{identity}},
  GroupNm VARCHAR(40)
);

CREATE TABLE MailGroupSub (
  GSubCd {{identity}},
  GroupCd INTEGER,
  GSubNm VARCHAR(200),
  GBody TEXT
);

CREATE INDEX IX_MailGroupSub_GroupCd ON MailGroupSub (GroupCd);
CREATE INDEX IX_MailGroupSub_GSubNm ON MailGroupSub (GSubNm);
