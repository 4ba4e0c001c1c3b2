/*
 * Works out a claim in whole-number arithmetic from the texts of a grid row. Read strips the marks
 * a column may carry and Parse turns the rest into a mantissa and a scale; Compute multiplies
 * mantissas and leaves the one division to RoundHalfEven. Empty fields end the computation early,
 * while unreadable ones throw NotANumber.
 */
#include "rental_lists/ClaimComputation.h"

#include <QStringList>

namespace claims {
namespace {

// An exact decimal: value = mantissa / 10^scale.
struct Decimal {
  __int128 mantissa = 0;
  int scale = 0;
};

__int128 Pow10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Takes an optional sign, digits and at most one point; ".5" and "5." pass, "." alone does not.
// `out` is written only on success. "12.5" gives mantissa 125 and scale 1.
bool Parse(QString text, Decimal* out) {
  text = text.trimmed();
  bool negative = false;
  if (text.startsWith(u'-')) {
    negative = true;
    text = text.mid(1);
  } else if (text.startsWith(u'+')) {
    text = text.mid(1);
  }
  if (text.isEmpty()) return false;
  const QStringList parts = text.split(u'.');
  if (parts.size() > 2 || parts[0].size() + (parts.size() > 1 ? parts[1].size() : 0) == 0) return false;
  const QString digits = parts[0] + (parts.size() > 1 ? parts[1] : QString());
  // Fifteen significant digits hold every amount the grid shows.
  if (digits.size() > 18) return false;
  __int128 m = 0;
  for (QChar c : digits) {
    // isDigit also accepts the digits of other scripts, so the upper bound keeps the input to 0 to
    // 9.
    if (!c.isDigit() || c.unicode() > '9') return false;
    m = m * 10 + (c.unicode() - '0');
  }
  out->mantissa = negative ? -m : m;
  out->scale = parts.size() > 1 ? int(parts[1].size()) : 0;
  return true;
}

// num / den rounded to the nearest whole number, halves to the even one.
qint64 RoundHalfEven(__int128 num, __int128 den) {
  if (den < 0) num = -num, den = -den;
  __int128 q = num / den, r = num % den;
  // Division in C++ truncates toward zero, so a negative remainder is moved up to make the tie
  // test work: -5/2 gives -3 with remainder 1, a tie on an odd number, and ends at -2.
  if (r < 0) q -= 1, r += den;  // floor division
  const __int128 twice = 2 * r;
  if (twice > den || (twice == den && (q % 2 != 0))) q += 1;
  return qint64(q);
}

Decimal Read(const QString& field, const QString& text, bool separators, bool percent) {
  QString t = text;
  if (separators) t.remove(u',');
  if (percent) t.remove(u'%');
  Decimal d;
  // The error carries the text as it was before the marks were removed.
  if (!Parse(t, &d)) throw NotANumber{field, text};
  return d;
}

}  // namespace

Amounts Compute(const Inputs& in) {
  Amounts a;
  const QString rentText = in.rent.trimmed(), feeText = in.fee.trimmed();
  // Returns before the days are read, so an unreadable day count raises no error here.
  if (rentText.isEmpty() || feeText.isEmpty()) return a;
  const Decimal rent = Read(QStringLiteral("월임대료"), rentText, true, false);
  const Decimal fee = Read(QStringLiteral("수수료"), feeText, false, true);
  const __int128 limit = Pow10(15);
  // Rent 100,100 at 12.5% is 100100 x 125 / 1000 = 12512.5, a tie that goes to the even 12512. The
  // factor 100 turns the percentage into a fraction.
  a.month = RoundHalfEven(rent.mantissa * fee.mantissa, Pow10(rent.scale + fee.scale) * 100);
  if (a.month > limit || a.month < -limit) throw NotANumber{QStringLiteral("임대액(월)"), QString::number(a.month)};
  a.day = RoundHalfEven(a.month, 30);
  a.computed = true;

  const QString daysText = in.days.trimmed();
  if (daysText.isEmpty()) return a;
  const Decimal days = Read(QStringLiteral("사용일"), daysText, false, false);
  a.claimed = true;
  // Both sides are scaled alike, so part days count: 30.5 days compare as 305 > 300 and claim the
  // month.
  if (days.mantissa > 30 * Pow10(days.scale)) {
    a.claim = a.month;
  } else if (in.item.trimmed() == QStringLiteral("전동침대")) {
    a.claim = 50000;
  } else {
    // For a month of 12512 and 10 days, 125120 / 30 = 4170.67 gives 4171.
    a.claim = qMin(a.month, RoundHalfEven(__int128(a.month) * days.mantissa, 30 * Pow10(days.scale)));
  }
  return a;
}

}  // namespace claims
