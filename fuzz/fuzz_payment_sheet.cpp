// The payment sheet check's path beyond the workbook readers (fuzzed on their
// own): a sheet as they hand it over, and the payment rows taken from it.
// The input is the sheet: rows end in a line break, cells in a tab, and a
// cell that starts with "=" holds a formula.
#include "billing/PaymentSheet.h"
#include "platform/workbook/WorkbookReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::SheetData sheet;
  const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
  for (int r = 0; r < lines.size() && r < 2000; ++r) {
    const QList<QByteArray> cells = lines[r].split('\t');
    for (int c = 0; c < cells.size() && c < 64; ++c) {
      if (cells[c].isEmpty()) continue;
      sheet.SetText(r + 1, c + 1, QString::fromUtf8(cells[c]));
      if (cells[c].startsWith('=')) sheet.MarkFormula(r + 1, c + 1);
    }
  }
  QList<QPair<int, int>> formulas;
  sheet.ForEachFormula([&](int row, int col) { formulas.append({row, col}); });
  const paymentsheet::Taken taken = paymentsheet::TakeRows(
      [&](int row, int col) { return sheet.Text(row, col); }, sheet.RowCount(), formulas);
  if (taken.formulaRow > 0 && !taken.rows.isEmpty()) abort();
  if (taken.formulaRow == 1 || taken.formulaRow > sheet.RowCount()) abort();
  for (const QStringList& row : taken.rows)
    if (row.size() != paymentsheet::kColumns || row.first().isEmpty()) abort();
  return 0;
}
