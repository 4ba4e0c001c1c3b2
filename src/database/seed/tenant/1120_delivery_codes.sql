-- Hand-over methods of an order at dispatch and return (InShip, OutShip).
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('23', '0', '당사방문', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('23', '1', '택배배송', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('23', '2', '퀵서비스', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('23', '3', '자체운반', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('23', '4', '화물운송', 4) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('23', '5', '기타', 5) ON CONFLICT DO NOTHING;
