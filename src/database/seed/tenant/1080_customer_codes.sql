-- Customer kind.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('12', '0', '개인', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('12', '1', '사업자', 1) ON CONFLICT DO NOTHING;

-- Kind of business.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('13', '1', '영세', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('13', '2', '일반', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('13', '3', '법인', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('13', '4', '해외', 4) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('13', '5', '기타', 5) ON CONFLICT DO NOTHING;

-- Tax-invoice mode.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('14', '1', '별도', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('14', '2', '포함', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('14', '3', '면세', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('14', '4', '영세', 4) ON CONFLICT DO NOTHING;

-- Customer status (the customer levels are BasicCode group 15, another list).
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('15', '0', '정상', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('15', '1', '탈퇴', 1) ON CONFLICT DO NOTHING;

-- Standing payment method.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('19', '1', '계좌이체', 1) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('19', '2', '신용카드', 2) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('19', '3', '지로수금', 3) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('19', '4', '방문수금', 4) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('19', '5', '기타청구', 5) ON CONFLICT DO NOTHING;

-- Kind of point entry.
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('26', '0', '적립', 0) ON CONFLICT DO NOTHING;
INSERT INTO SysCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('26', '1', '사용', 1) ON CONFLICT DO NOTHING;
