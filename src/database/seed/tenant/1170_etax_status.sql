-- The states of an electronic tax invoice at the e-tax service, by the code
-- (the first character of the service's status) that the list stores; 9 is
-- also what the list stores when it cancels a document before a delete.
INSERT INTO TaxCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '1', '전송대기', 1) ON CONFLICT DO NOTHING;
INSERT INTO TaxCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '2', '전송중', 2) ON CONFLICT DO NOTHING;
INSERT INTO TaxCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '3', '전송완료', 3) ON CONFLICT DO NOTHING;
INSERT INTO TaxCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '4', '전송실패', 4) ON CONFLICT DO NOTHING;
INSERT INTO TaxCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '9', '발행취소', 9) ON CONFLICT DO NOTHING;
