// The Excel import of SMS recipients: a workbook (an input starting "PK" is
// an .xlsx read by the workbook reader), else a sheet as the readers hand it
// over (rows end in a line break, cells in a tab), and the recipients taken
// from its rows: every row before the first without a name is counted once,
// as taken or refused, and only mobile numbers are taken.
#include "FuzzFile.h"
#include "platform/workbook/WorkbookReader.h"
#include "sms_sender/SmsExcelRows.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::SheetData sheet;
  if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
    workbook::WorkbookReader r;
    if (!r.Open(FuzzFile(data, size, ".xlsx")) || r.SheetNames().isEmpty() || !r.ReadSheet(0, sheet)) return 0;
  } else {
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    for (int r = 0; r < lines.size() && r < 4000; ++r) {
      const QList<QByteArray> cells = lines[r].split('\t');
      for (int c = 0; c < cells.size() && c < 8; ++c)
        if (!cells[c].isEmpty()) sheet.SetText(r + 1, c + 1, QString::fromUtf8(cells[c]));
    }
  }
  const auto cell = [&](int col, int row) { return sheet.Text(row, col); };
  const int rows = SmsExcelNamedRows(cell, sheet.RowCount());
  if (rows < 0 || rows > sheet.RowCount() || (rows < sheet.RowCount() && !cell(1, rows + 1).isEmpty())) abort();
  for (int r = 1; r <= rows; ++r)
    if (cell(1, r).isEmpty()) abort();
  int seen = 0;
  const SmsExcelTaken taken = TakeSmsExcelRows(cell, rows, [&](int i, const SmsExcelTaken&) {
    if (i != ++seen) abort();
  });
  if (seen != rows || int(taken.accepted.size()) + taken.refused != rows) abort();
  if (int(taken.accepted.size()) > kSmsExcelMaxRows || (taken.overLimit && int(taken.accepted.size()) != kSmsExcelMaxRows))
    abort();
  for (const SmsExcelRow& row : taken.accepted)
    if (!SmsExcelMobile(row.phone) || row.name.isEmpty()) abort();
  return 0;
}
