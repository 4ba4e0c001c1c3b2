/*
 * Finds where the payments end, looks for formula amounts among them, and copies the row texts
 * only when there is none.
 */
#include "billing/PaymentSheet.h"

namespace paymentsheet {

Taken TakeRows(const std::function<QString(int, int)>& cell, int rowCount, const QList<QPair<int, int>>& formulas) {
  // Counts the heading too: a heading and two payments give 3.
  int kept = 0;
  while (kept < rowCount && !cell(kept + 1, 1).isEmpty()) ++kept;
  Taken taken;
  // The formula cells may come in any order, so the smallest row wins.
  for (const auto& [row, col] : formulas)
    if (col == kColumns && row >= 2 && row <= kept && (taken.formulaRow == 0 || row < taken.formulaRow))
      taken.formulaRow = row;
  if (taken.formulaRow > 0) return taken;
  for (int r = 2; r <= kept; ++r) {
    QStringList row;
    for (int c = 1; c <= kColumns; ++c) row << cell(r, c);
    taken.rows << row;
  }
  return taken;
}

}  // namespace paymentsheet
