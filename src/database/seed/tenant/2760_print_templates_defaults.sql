-- Every document kind that ships a template prints out of the box: a default
-- row for contracts, order sheets and statements beside the licensee rows.
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('CONTRACT', '', 'ContractA.xlsx', 'A', 'Vintrel') ON CONFLICT DO NOTHING;
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('ORDERSHEET', '', 'OrderSheetA.xlsx', 'A', 'Vintrel') ON CONFLICT DO NOTHING;
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('STATEMENT', '', 'Statement.xlsx', 'STATEMENT', 'Vintrel') ON CONFLICT DO NOTHING;
