// Exact decimal numbers for amounts and shares typed or shown as text.
// Binary doubles turn 0.35 into 0.34999...; money and percentages are rounded
// here on their decimal digits instead.
#pragma once
#include <QString>

namespace decimal {

enum class Rounding {
  HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3 (the display formats)
  HalfEven,          // 2.5 -> 2, 3.5 -> 4 (VAT split)
  Ceiling,           // toward +infinity (rounding amounts up)
};

class Decimal {
 public:
  Decimal() = default;

  // A numeric text: blanks around it, an optional sign, digits with optional
  // thousands separators, an optional fraction and exponent ("1,234.50",
  // "-7", "1e3"). False for anything else, an empty text included.
  static bool Parse(const QString& text, Decimal& out);
  // The shortest decimal that reads back as the same double. False for NaN and infinities.
  static bool FromDouble(double value, Decimal& out);
  static Decimal FromInt(qint64 value);

  bool IsZero() const { return digits_.isEmpty(); }
  bool IsNegative() const { return negative_ && !IsZero(); }

  // Rounded to `places` decimals; a negative count rounds to tens, hundreds ...
  Decimal Rounded(int places, Rounding mode) const;

  // "1234.5": no separators, no trailing zeros, "0" for zero.
  QString ToPlain() const;
  // Rounded half away from zero to a whole number, with thousands separators.
  // `zeroAsEmpty`: the "#,###,###" form, which leaves zero blank; otherwise "#,##0".
  QString ToGrouped(bool zeroAsEmpty) const;
  double ToDouble() const;
  // The whole-number value; false when it has a fraction or does not fit.
  bool ToInt64(qint64& out) const;

 private:
  void Normalize();
  bool negative_ = false;
  QByteArray digits_;  // ASCII digits without leading zeros; empty for zero
  int scale_ = 0;      // digits after the decimal point
};

// A whole number the user typed (blanks around it allowed, thousands
// separators as Parse takes them); false for anything else.
bool ParseWhole(const QString& text, qint64& out);

// The conversion error (13) of a text that is no number or no date.
[[noreturn]] void ThrowTypeMismatch();
QString TypeMismatchText();

}  // namespace decimal
