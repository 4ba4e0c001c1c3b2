-- The category delete checks and moves look goods up by their middle and
-- small category codes.
CREATE INDEX IX_Good_Sub_Middle ON Good_Sub (MstCd_2);
CREATE INDEX IX_Good_Sub_Small ON Good_Sub (MstCd_3);
CREATE INDEX IX_Good_Mst_Parent ON Good_Mst (ParentCd);
