// The money of a tax invoice: a line's supply amount and VAT from its
// quantity and unit price, and the digit cells of the paper form. Whole won
// in 64-bit integers; the VAT rules are core's.
#pragma once
#include <QString>
#include <QStringList>

namespace tax {

// The largest value a stored line column holds (quantity, price, supply, VAT).
constexpr qint64 kLineLimit = 2147483647;

struct LineAmounts {
  qint64 supply = 0;
  qint64 vat = 0;  // 0 also for a tax-exempt line, whose VAT box stays empty
};

// quantity × unit price: tax-exempt has no VAT; "VAT included" splits the
// product into net and VAT; otherwise the VAT is added on top.
LineAmounts LineFor(qint64 quantity, qint64 unitPrice, bool taxExempt, bool vatIncluded);

// The amount right-aligned in `cells` digit cells, one character each (a
// minus sign takes a cell), the units in the last; an amount longer than the
// cells keeps its last digits.
QStringList DigitCells(qint64 amount, int cells);
// How many of those cells stay empty.
int BlankCount(qint64 amount, int cells);

// A money text of the editor as a whole number: empty is 0, thousands
// separators are taken, a fraction is rounded to the even won. A text that is
// no number throws the conversion error (13).
qint64 ReadWhole(const QString& text);

}  // namespace tax
