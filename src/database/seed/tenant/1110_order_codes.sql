-- Rental types and order statuses of RentOrder.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('10', '0', '일반렌탈', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('10', '1', '월렌탈', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('10', '2', '장기렌탈', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('10', '3', '쿠폰렌탈', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('10', '4', '기타', 4) ON CONFLICT DO NOTHING;

INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('11', '0', '예약', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('11', '1', '출고중', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('11', '2', '반납중', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('11', '3', '완료', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('11', '4', '취소', 4) ON CONFLICT DO NOTHING;
