-- Names of the repair-case states (ASStatus), system code group 25.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('25', '0', '접수', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('25', '1', '진행중', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('25', '2', '완료', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('25', '3', '보류', 4) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('25', '4', '취소', 5) ON CONFLICT DO NOTHING;
