-- The occupancy boards list their goods rows in this order (categories, name,
-- branch, key) and read these columns of them: the index hands them over
-- sorted, with no visit to the goods' rows.
CREATE INDEX IX_Good_Sub_Board_Order ON Good_Sub ((COALESCE(MstCd_1, '')), (COALESCE(MstCd_2, '')),
    (COALESCE(MstCd_3, '')), (COALESCE(GoodNm, '')), (COALESCE(GoodAgentCd, 0)), GoodCd, GoodStatus, GoodMNo, GoodNm,
    SerialNo, BarCode, MstCd_1, MstCd_2, MstCd_3, GoodAgentCd);
