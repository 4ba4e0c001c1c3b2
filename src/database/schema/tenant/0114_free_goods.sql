-- The free-goods search reads the goods of one status, or of one category
-- and status, in name order. These indexes carry every column it shows or
-- filters on, so it reads neither the table rows nor sorts them.
CREATE INDEX IX_Good_Sub_Free_Name ON Good_Sub (GoodStatus, (COALESCE(GoodNm, '')), GoodCd, GoodNm, GoodMNo,
  SerialNo, BarCode, GoodType, GoodUnit, GoodEtc1, GoodEtc2, GoodAgentCd, AmtT12, AmtD1, MstCd_1, MstCd_2, MstCd_3);
CREATE INDEX IX_Good_Sub_Mst1_Free ON Good_Sub (MstCd_1, GoodStatus, (COALESCE(GoodNm, '')), GoodCd, GoodNm,
  GoodMNo, SerialNo, BarCode, GoodType, GoodUnit, GoodEtc1, GoodEtc2, GoodAgentCd, AmtT12, AmtD1, MstCd_2, MstCd_3);
DROP INDEX IX_Good_Sub_Mst2_Status;
CREATE INDEX IX_Good_Sub_Mst2_Free ON Good_Sub (MstCd_2, GoodStatus, (COALESCE(GoodNm, '')), GoodCd, GoodNm,
  GoodMNo, SerialNo, BarCode, GoodType, GoodUnit, GoodEtc1, GoodEtc2, GoodAgentCd, AmtT12, AmtD1, MstCd_1, MstCd_3);
DROP INDEX IX_Good_Sub_Mst3_Status;
CREATE INDEX IX_Good_Sub_Mst3_Free ON Good_Sub (MstCd_3, GoodStatus, (COALESCE(GoodNm, '')), GoodCd, GoodNm,
  GoodMNo, SerialNo, BarCode, GoodType, GoodUnit, GoodEtc1, GoodEtc2, GoodAgentCd, AmtT12, AmtD1, MstCd_1, MstCd_2);
