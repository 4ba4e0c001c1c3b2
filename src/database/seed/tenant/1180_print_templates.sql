-- Default templates that serve every licensee. Contracts, order sheets and
-- statements have licensee rows only, added with the licensee's workbooks.
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('TAX', '', 'TaxView.xls', 'TAX', 'Vintrel') ON CONFLICT DO NOTHING;
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('QUOTATION', '', '견적서.xls', 'A', 'Vintrel') ON CONFLICT DO NOTHING;
