-- Fee types of payments, by the names BasicPayCode starts with; types 3 to 8
-- take the names the settings cache shows for other fees never saved.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '1', '보증금', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '2', '대여료', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '3', '기타요금2', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '4', '기타요금3', 4) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '5', '기타요금4', 5) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '6', '기타요금5', 6) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '7', '기타요금6', 7) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '8', '기타요금7', 8) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('16', '9', '연체료', 9) ON CONFLICT DO NOTHING;

-- Payment statuses; the billing list counts rows by these names.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('18', '0', '수금', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('18', '1', '미수', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('18', '2', '환불', 2) ON CONFLICT DO NOTHING;

-- Payment means that screens use by key: 63 the claim deposit posting,
-- 64 credit card (kept off tax-invoice sources), 65 points.
INSERT INTO BasicCode (BasicCd, BasicType, Value1, Value2, IsUse, OrderKey, RegDt) VALUES (63, '03', '계좌입금', NULL, '1', 1, '2000-01-01 00:00:00') ON CONFLICT DO NOTHING;
INSERT INTO BasicCode (BasicCd, BasicType, Value1, Value2, IsUse, OrderKey, RegDt) VALUES (64, '03', '신용카드', NULL, '1', 2, '2000-01-01 00:00:00') ON CONFLICT DO NOTHING;
INSERT INTO BasicCode (BasicCd, BasicType, Value1, Value2, IsUse, OrderKey, RegDt) VALUES (65, '03', '포인트', NULL, '1', 3, '2000-01-01 00:00:00') ON CONFLICT DO NOTHING;
