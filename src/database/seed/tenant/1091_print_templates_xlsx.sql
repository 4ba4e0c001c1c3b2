-- The default templates are workbooks that the program fills (.xlsx); a
-- database made before keeps its rows and gets the new file names.
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('TAX', '', 'TaxView.xlsx', 'TAX', 'Vintrel')
  ON CONFLICT (DocKind, OwnRegNo) DO UPDATE SET FileNm = 'TaxView.xlsx' WHERE PrintTemplates.FileNm = 'TaxView.xls';
INSERT INTO PrintTemplates (DocKind, OwnRegNo, FileNm, FillLayout, SheetNm) VALUES ('QUOTATION', '', '견적서.xlsx', 'A', 'Vintrel')
  ON CONFLICT (DocKind, OwnRegNo) DO UPDATE SET FileNm = '견적서.xlsx' WHERE PrintTemplates.FileNm = '견적서.xls';
