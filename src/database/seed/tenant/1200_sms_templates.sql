-- Message template categories of the SMS sender (no screen writes them) and
-- a first set of templates in each, every text within the 80-byte limit.

INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (1, '기본서식') ON CONFLICT DO NOTHING;
INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (2, '예약/대여') ON CONFLICT DO NOTHING;
INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (3, '반납/연체') ON CONFLICT DO NOTHING;
INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (4, '입금/결제') ON CONFLICT DO NOTHING;
INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (5, '인사/안내') ON CONFLICT DO NOTHING;

-- Template keys come from the database, so a template is recognised by its
-- category and subject.
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 1, '감사인사', '[받는사람]님 항상 [보내는사람]을 이용해 주셔서 감사합니다.'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 1 AND TempLSubNm = '감사인사');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 1, '연락요청', '[받는사람]님 [보내는사람]입니다. [회신번호]로 연락 부탁드립니다.'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 1 AND TempLSubNm = '연락요청');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 2, '예약확인', '[받는사람]님 예약이 접수되었습니다. 감사합니다. -[보내는사람]-'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 2 AND TempLSubNm = '예약확인');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 2, '대여준비', '[받는사람]님 예약하신 상품이 준비되었습니다. -[보내는사람]-'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 2 AND TempLSubNm = '대여준비');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 3, '반납안내', '[받는사람]님 [계약종료일]까지 반납 부탁드립니다. -[보내는사람]-'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 3 AND TempLSubNm = '반납안내');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 3, '연체안내', '[받는사람]님 연체 [연체건수]건 [연체금액]원 확인 바랍니다. [보내는사람]'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 3 AND TempLSubNm = '연체안내');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 4, '출금안내', '[받는사람]님 [월출금일]일 [출금금액]원 출금 예정입니다. [보내는사람]'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 4 AND TempLSubNm = '출금안내');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 4, '입금확인', '[받는사람]님 입금이 확인되었습니다. 감사합니다. -[보내는사람]-'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 4 AND TempLSubNm = '입금확인');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 5, '명절인사', '[받는사람]님 즐거운 명절 보내시고 늘 건강하세요. -[보내는사람]-'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 5 AND TempLSubNm = '명절인사');
INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent)
  SELECT 5, '휴무안내', '[받는사람]님 [보내는사람] 휴무일입니다. 문의 [회신번호]'
  WHERE NOT EXISTS (SELECT 1 FROM SMSTempLSub WHERE TempLCd = 5 AND TempLSubNm = '휴무안내');
