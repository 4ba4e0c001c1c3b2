// The payment sheet's rows: what the payment sheet check takes of a sheet as
// read (heading row included), apart from the screen, so that the rule can be
// tried on any sheet a file may hold.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace paymentsheet {

// Billing month, customer number, name, registration number, payment type, amount.
constexpr int kColumns = 6;

struct Taken {
  QList<QStringList> rows;  // the payment rows, kColumns texts each
  int formulaRow = 0;       // the first payment row whose amount is a formula (then no rows)
};

// `cell(row, col)` gives a cell's text (1-based, sheet row 1 the heading) of a
// sheet of `rowCount` rows. The payments end at the first row without a
// billing month. An amount that is a formula leaves nothing to take: an .xls
// gives no value for it, so it would read as blank.
Taken TakeRows(const std::function<QString(int row, int col)>& cell, int rowCount,
               const QList<QPair<int, int>>& formulas);

}  // namespace paymentsheet
