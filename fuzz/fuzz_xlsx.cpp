// The .xlsx reader: package, workbook, shared strings, styles and sheets.
#include "FuzzFile.h"
#include "platform/workbook/WorkbookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::WorkbookReader r;
  if (!r.Open(FuzzFile(data, size, ".xlsx"))) return 0;
  const QStringList names = r.SheetNames();
  for (int i = 0; i < names.size() && i < 8; ++i) {
    workbook::SheetData s;
    if (r.ReadSheet(i, s)) (void)s.Text(s.RowCount(), s.ColCount());
  }
  return 0;
}
