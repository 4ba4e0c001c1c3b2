#include "DecimalText.h"

#include "platform/db/DbError.h"

#include <QLocale>
#include <cmath>

namespace decimal {
namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Adds one to a string of decimal digits.
QByteArray Increment(QByteArray digits) {
  // Trailing nines turn to 0 and the carry moves left: "199" gives "200", "99" gives "100". An
  // empty string gives "1", which Rounded needs when no digit is kept.
  int i = int(digits.size()) - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i < 0) digits.prepend('1');
  else digits[i] = char(digits[i] + 1);
  return digits;
}

}  // namespace

bool Decimal::Parse(const QString& text, Decimal& out) {
  const QString t = text.trimmed();
  int i = 0;
  const int n = int(t.size());
  // Built apart from `out`, which stays untouched when the text is refused.
  Decimal d;
  if (i < n && (t[i] == u'-' || t[i] == u'+')) d.negative_ = t[i++] == u'-';
  QByteArray digits;
  bool anyDigit = false;
  while (i < n && (IsDigit(t[i]) || (t[i] == u',' && anyDigit))) {
    if (t[i] != u',') {
      digits.append(char(t[i].unicode()));
      anyDigit = true;
    }
    ++i;
  }
  int frac = 0;
  if (i < n && t[i] == u'.') {
    ++i;
    while (i < n && IsDigit(t[i])) {
      digits.append(char(t[i++].unicode()));
      ++frac;
      anyDigit = true;
    }
  }
  // Refuses a lone sign or point, while ".5" and "5." both pass.
  if (!anyDigit) return false;
  int exponent = 0;
  if (i < n && (t[i] == u'e' || t[i] == u'E')) {
    ++i;
    bool negExp = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) negExp = t[i++] == u'-';
    if (i >= n || !IsDigit(t[i])) return false;
    while (i < n && IsDigit(t[i])) {
      exponent = exponent * 10 + (t[i++].unicode() - '0');
      // Stopping here also keeps `exponent` from overflowing and bounds the zeros appended below.
      // Exponents of finite doubles stay under this limit.
      if (exponent > 400) return false;  // far beyond any amount
    }
    if (negExp) exponent = -exponent;
  }
  if (i != n) return false;
  d.digits_ = digits;
  // "1.25e1" has two decimals less exponent 1, so scale 1 and 12.5. "1e3" gives scale -3, which
  // becomes three appended zeros and scale 0.
  d.scale_ = frac - exponent;
  if (d.scale_ < 0) {
    d.digits_.append(QByteArray(-d.scale_, '0'));
    d.scale_ = 0;
  }
  d.Normalize();
  out = d;
  return true;
}

bool Decimal::FromDouble(double value, Decimal& out) {
  if (!std::isfinite(value)) return false;
  // Large and small values come out as "1e+21" or "1e-07", forms that Parse accepts.
  return Parse(QString::number(value, 'g', QLocale::FloatingPointShortest), out);
}

Decimal Decimal::FromInt(qint64 value) {
  Decimal d;
  Parse(QString::number(value), d);
  return d;
}

void Decimal::Normalize() {
  int lead = 0;
  while (lead < digits_.size() && digits_[lead] == '0') ++lead;
  // 0.05 arrives as "005" with scale 2 and becomes "5" with scale 2, so there may be fewer digits
  // than decimals.
  digits_.remove(0, lead);
  // Only zeros behind the point go: 1.50 becomes 1.5, but 1200 keeps its zeros.
  while (scale_ > 0 && !digits_.isEmpty() && digits_.endsWith('0')) {
    digits_.chop(1);
    --scale_;
  }
  // Zero has one form, without sign or scale, so "-0.00" equals a default Decimal.
  if (digits_.isEmpty()) {
    scale_ = 0;
    negative_ = false;
  }
}

Decimal Decimal::Rounded(int places, Rounding mode) const {
  // Past this line at least one digit is dropped, so removed[0] exists.
  if (scale_ <= places) return *this;
  const int drop = scale_ - places;
  const int len = int(digits_.size());
  QByteArray kept = len > drop ? digits_.left(len - drop) : QByteArray();
  // Padded on the left to the full dropped width. Rounding 0.05 to 0 places removes "05", so the
  // first dropped digit is 0 and not 5.
  const QByteArray removed =
      len >= drop ? digits_.right(drop) : QByteArray(drop - len, '0') + digits_;
  const char first = removed[0];
  bool restNonZero = false;
  for (int k = 1; k < removed.size(); ++k) restNonZero = restNonZero || removed[k] != '0';
  bool up = false;
  switch (mode) {
    case Rounding::HalfAwayFromZero:
      up = first >= '5';
      break;
    case Rounding::HalfEven: {
      // With nothing kept the whole part is 0 and counts as even, so 0.5 rounds to 0.
      const bool lastOdd = !kept.isEmpty() && ((kept.back() - '0') % 2 == 1);
      up = first > '5' || (first == '5' && (restNonZero || lastOdd));
      break;
    }
    case Rounding::Ceiling:
      // Dropping digits already moves a negative number up: -2.3 becomes -2 without an increment.
      up = !negative_ && (first != '0' || restNonZero);
      break;
  }
  if (up) kept = Increment(kept);
  Decimal r;
  r.negative_ = negative_;
  r.digits_ = kept;
  r.scale_ = places;
  // Puts back the places rounded away: 1250 at -2 keeps "12", rounds up to "13" and becomes 1300.
  if (places < 0) {
    if (!r.digits_.isEmpty()) r.digits_.append(QByteArray(-places, '0'));
    r.scale_ = 0;
  }
  r.Normalize();
  return r;
}

QString Decimal::ToPlain() const {
  if (IsZero()) return QStringLiteral("0");
  QString s;
  if (negative_) s += u'-';
  const int len = int(digits_.size());
  if (scale_ == 0) {
    s += QString::fromLatin1(digits_);
  } else if (len > scale_) {
    s += QString::fromLatin1(digits_.left(len - scale_)) + u'.' + QString::fromLatin1(digits_.right(scale_));
  } else {
    // Fills the gap behind the point: "5" with scale 2 needs one zero and gives "0.05".
    s += QStringLiteral("0.") + QString(scale_ - len, u'0') + QString::fromLatin1(digits_);
  }
  return s;
}

QString Decimal::ToGrouped(bool zeroAsEmpty) const {
  const Decimal r = Rounded(0, Rounding::HalfAwayFromZero);
  if (r.IsZero()) return zeroAsEmpty ? QString() : QStringLiteral("0");
  const QString plain = QString::fromLatin1(r.digits_);
  QString grouped;
  const int len = int(plain.size());
  for (int k = 0; k < len; ++k) {
    // A comma goes where the digits left are a multiple of three: in 1234567 before the 2 and the
    // 5.
    if (k > 0 && (len - k) % 3 == 0) grouped += u',';
    grouped += plain[k];
  }
  return r.negative_ ? u'-' + grouped : grouped;
}

double Decimal::ToDouble() const { return ToPlain().toDouble(); }

bool Decimal::ToInt64(qint64& out) const {
  // A qint64 has at most 19 digits; 19-digit values beyond its range are caught by `ok`.
  if (scale_ != 0 || digits_.size() > 19) return false;
  bool ok = false;
  const qint64 v = ToPlain().toLongLong(&ok);
  if (ok) out = v;
  return ok;
}

QString TypeMismatchText() { return QStringLiteral("형식이 일치하지 않습니다."); }

void ThrowTypeMismatch() { throw adodb::DbError(adodb::kErrTypeMismatch, TypeMismatchText()); }

bool ParseWhole(const QString& text, qint64& out) {
  Decimal d;
  // "1.0" and "1e3" count as whole, since the scale is 0 after parsing.
  return Decimal::Parse(text.trimmed(), d) && d.ToInt64(out);
}

}  // namespace decimal
