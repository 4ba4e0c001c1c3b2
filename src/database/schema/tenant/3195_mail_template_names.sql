-- Category names and template subjects are unique, so that two workstations
-- adding the same one at once store it once and the second is refused. A
-- name repeated by an earlier rename keeps its first row; each later row
-- gets its key appended.
UPDATE MailGroupMst SET GroupNm = substr(GroupNm, 1, 30) || ' (' || GroupCd || ')'
  WHERE EXISTS (SELECT 1 FROM MailGroupMst AS M WHERE M.GroupNm = MailGroupMst.GroupNm AND M.GroupCd < MailGroupMst.GroupCd);
UPDATE MailGroupSub SET GSubNm = substr(GSubNm, 1, 185) || ' (' || GSubCd || ')'
  WHERE EXISTS (SELECT 1 FROM MailGroupSub AS S WHERE S.GSubNm = MailGroupSub.GSubNm AND S.GSubCd < MailGroupSub.GSubCd);
DROP INDEX IX_MailGroupSub_GSubNm;
CREATE UNIQUE INDEX UX_MailGroupMst_GroupNm ON MailGroupMst (GroupNm);
CREATE UNIQUE INDEX UX_MailGroupSub_GSubNm ON MailGroupSub (GSubNm);
