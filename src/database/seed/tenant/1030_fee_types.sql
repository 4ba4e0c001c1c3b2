-- Fee types of payments. Types 3 to 8 are the six other fees; their names and
-- amounts come from the settings (NULL until first saved there).
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (1, '보증금', NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (2, '대여료', NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (3, NULL, NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (4, NULL, NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (5, NULL, NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (6, NULL, NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (7, NULL, NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (8, NULL, NULL) ON CONFLICT DO NOTHING;
INSERT INTO BasicPayCode (PayType, PayTypeNm, PayAmt) VALUES (9, '연체료', NULL) ON CONFLICT DO NOTHING;
