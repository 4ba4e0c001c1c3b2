// The money of a tax invoice: the rounding of its lines' VAT and the digit
// cells of the paper form. Whole won in 64-bit integers; the VAT rules are
// core's.
#pragma once
#include "core/DecimalText.h"

#include <QString>
#include <QStringList>

namespace tax {

// The largest value a stored line column holds (quantity, price, supply, VAT).
constexpr qint64 kLineLimit = 2147483647;

// The tax invoice's lines round VAT halves to the even won (25 gives 2, 35
// gives 4); core's VAT pair is called with it.
constexpr decimal::Rounding kInvoiceRounding = decimal::Rounding::HalfEven;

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
