-- Built-in cash-book accounts. Category 1 and items 1 to 20 can be neither
-- changed nor deleted; seeding all twenty keeps user items at 21 and above.
INSERT INTO CashCodeMst (CashMstCd, CashType, CashMstNm) VALUES (1, '0', '렌탈수입') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeMst (CashMstCd, CashType, CashMstNm) VALUES (2, '1', '운영비용') ON CONFLICT DO NOTHING;

-- Items 1 to 9 are the fee types: a rental payment posts under its PayType.
-- The settings rename items 3 to 8 with the other-fee titles.
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (1, 1, '보증금', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (2, 1, '대여료', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (3, 1, '기타요금2', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (4, 1, '기타요금3', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (5, 1, '기타요금4', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (6, 1, '기타요금5', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (7, 1, '기타요금6', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (8, 1, '기타요금7', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (9, 1, '연체료', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (10, 1, '기타수입', NULL, '1') ON CONFLICT DO NOTHING;

-- Common expenses, so purchases from partners can be posted from the start.
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (11, 2, '상품구매', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (12, 2, '급여', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (13, 2, '임대료', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (14, 2, '운반비', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (15, 2, '수리비', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (16, 2, '소모품비', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (17, 2, '통신비', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (18, 2, '광고선전비', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (19, 2, '세금과공과', NULL, '1') ON CONFLICT DO NOTHING;
INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, Remark, IsUse) VALUES (20, 2, '기타지출', NULL, '1') ON CONFLICT DO NOTHING;
