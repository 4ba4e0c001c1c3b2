-- The repair case receipt, a template of ours for every licensee.
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('REPAIR', '', 'RepairReceipt.xlsx', 'REPAIR', 'Vintrel') ON CONFLICT DO NOTHING;
