-- The catch-all e-mail template category, key 1: it cannot be renamed or
-- deleted, and the templates of a deleted category move to it. The key is
-- assigned by the database, so the row goes in first, while the table is
-- empty, and is recognised by its key afterwards.
INSERT INTO MailGroupMst (GroupNm)
  SELECT '기타분류' WHERE NOT EXISTS (SELECT 1 FROM MailGroupMst WHERE GroupCd = 1);
