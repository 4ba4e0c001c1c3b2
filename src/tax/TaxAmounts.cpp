/*
 * Splits a whole amount into the digit cells of the form and reads the editor's money texts back
 * into whole numbers.
 */
#include "tax/TaxAmounts.h"

#include "core/DecimalText.h"

namespace tax {

QStringList DigitCells(qint64 amount, int cells) {
  QString text = QString::number(amount);
  if (text.size() > cells) text = text.right(cells);
  QStringList out;
  for (int i = 0; i < cells - text.size(); ++i) out << QString();
  for (QChar c : text) out << QString(c);
  return out;
}

int BlankCount(qint64 amount, int cells) { return qMax(0, cells - int(QString::number(amount).size())); }

qint64 ReadWhole(const QString& text) {
  if (text.trimmed().isEmpty()) return 0;
  decimal::Decimal d;
  if (!decimal::Decimal::Parse(text, d)) decimal::ThrowTypeMismatch();
  qint64 out = 0;
  // "2.5" gives 2 and "3.5" gives 4. A number too large for 64 bits throws the same error as a
  // text that is no number.
  if (!d.Rounded(0, decimal::Rounding::HalfEven).ToInt64(out)) decimal::ThrowTypeMismatch();
  return out;
}

}  // namespace tax
