// What the program reads from the .xls helper. The helper runs a library that
// a damaged file can derail, so the program takes its output as outside input:
// any bytes at all must be read whole or refused.
#include "platform/workbook/XlsExtract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::XlsWorkbook book;
  if (!workbook::ReadXlsWorkbook(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), &book))
    return 0;
  for (const workbook::SheetData& s : book.sheets) (void)s.Text(s.RowCount(), s.ColCount());
  return 0;
}
