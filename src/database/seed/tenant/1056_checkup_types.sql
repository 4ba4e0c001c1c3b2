-- Kinds of a vehicle's periodic check-up (CarRepair1.RpType), named by the
-- rental schedule calendar.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('31', '1', '정기점검', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('31', '2', '정기검사', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('31', '3', '종합검사', 3) ON CONFLICT DO NOTHING;
