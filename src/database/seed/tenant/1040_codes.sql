-- The two customer levels that screens test by key.
INSERT INTO BasicCode (BasicCd, BasicType, Value1, Value2, IsUse, OrderKey, RegDt) VALUES (53, '15', '월정액제', NULL, '1', 0, '2000-01-01 00:00:00') ON CONFLICT DO NOTHING;
INSERT INTO BasicCode (BasicCd, BasicType, Value1, Value2, IsUse, OrderKey, RegDt) VALUES (54, '15', '쿠폰제 고객', NULL, '1', 0, '2000-01-01 00:00:00') ON CONFLICT DO NOTHING;

-- Weekday names by weekday number, Sunday first.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '1', '일요일', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '2', '월요일', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '3', '화요일', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '4', '수요일', 4) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '5', '목요일', 5) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '6', '금요일', 6) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '7', '토요일', 7) ON CONFLICT DO NOTHING;
