-- The availability search reads the open orders by status and date, then
-- their lines by order; both indexes carry every column it needs.
CREATE INDEX IX_RentOrder_Open_Period ON RentOrder (RStatus, E_Dt, S_Dt, S_Time, S_Min, E_Time, E_Min, RentKey);
CREATE INDEX IX_RentOrderSub_RentKey_GoodCd ON RentOrderSub (RentKey, GoodCd);
-- A middle or small category alone narrows the goods before their status.
CREATE INDEX IX_Good_Sub_Mst2_Status ON Good_Sub (MstCd_2, GoodStatus);
CREATE INDEX IX_Good_Sub_Mst3_Status ON Good_Sub (MstCd_3, GoodStatus);
