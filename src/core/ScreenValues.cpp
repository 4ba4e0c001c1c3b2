/*
 * Converts between what a field shows and what the program computes or binds. Amounts become
 * grouped text, and keys become values or a typed NULL. The readers of amounts and numbers trim
 * first and settle what a blank means, then leave the rest to FormatAmount.
 */
#include "core/ScreenValues.h"

#include "core/ModfuncModule.h"

#include <QVariant>
#include <cmath>

QString Won(qint64 amount, WonZero zero) {
  if (amount == 0) return zero == WonZero::Blank ? QString() : QStringLiteral("0");
  QString digits = QString::number(amount < 0 ? -amount : amount);
  // Works from the right, so that a comma put in does not shift the places still to come: 1234567
  // gets one at 4, then at 1, giving 1,234,567.
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, u',');
  return amount < 0 ? u'-' + digits : digits;
}

QString GroupedNumber(qint64 n) { return Won(n, WonZero::Shown); }

double ReadAmount(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  return FormatAmount(t, QString()).toDouble();
}

qint64 ReadWon(const QString& text) { return qint64(std::llround(ReadAmount(text))); }

QVariant AmountOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(FormatAmount(t, QString()));
}

namespace {
const QVariant kScreenNoNumber = QVariant(QMetaType::fromType<qint64>());
}  // namespace

QVariant KeyOrNull(qint64 key) { return key == 0 ? kScreenNoNumber : QVariant(key); }

QVariant KeyOrNull(const QString& text) {
  bool ok = false;
  // toLongLong takes no thousands separators, so "1,200" counts as no key here.
  const qint64 v = text.trimmed().toLongLong(&ok);
  return ok ? QVariant(v) : kScreenNoNumber;
}

QVariant NumberOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? kScreenNoNumber : QVariant(FormatAmount(t, QString()).toLongLong());
}

QString TagOf(const QObject* control) { return control->property("Tag").toString(); }

void SetTagOf(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }
