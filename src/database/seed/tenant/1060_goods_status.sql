-- Goods statuses. Status 5 reads "피팅용" on screens of the fitting business;
-- the code table keeps the general name.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '0', '정상', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '1', '수리', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '2', '매각', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '3', '폐기', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '4', '제외', 4) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '5', '내부용', 5) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '6', '도난', 6) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '7', '파손', 7) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('22', '8', '판매용', 8) ON CONFLICT DO NOTHING;
