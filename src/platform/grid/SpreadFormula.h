// The grid's cell formulas: A1-style references (column letters, row number),
// SUM over ranges and references, numbers, + - * / and parentheses.
#pragma once
#include <QString>
#include <functional>

namespace spreadformula {

struct Result {
  bool ok = false;  // false: the formula cannot be read
  double value = 0;
};

// Reads a referenced cell as a number (text that is no number counts 0).
using CellReader = std::function<double(int col, int row)>;

Result Evaluate(const QString& formula, const CellReader& cell);

// Column letters to a column number ("A" 1, "AA" 27); 0 when not letters.
int ColumnNumber(QStringView letters);

// Rewrites the row numbers of references after rows were inserted (delta > 0)
// before row `at`, or -delta rows removed from row `at`. A reference into
// removed rows becomes invalid; a range keeps what remains of it.
QString ShiftRows(const QString& formula, int at, int delta);

}  // namespace spreadformula
