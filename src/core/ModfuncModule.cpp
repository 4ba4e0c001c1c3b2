#include "ModfuncModule.h"

#include "DBConnect.h"
#include "DecimalText.h"
#include "Globals.h"
#include "platform/clock/AppClock.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

using decimal::Decimal;
using decimal::Rounding;

namespace {

constexpr int kWeights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};

int DigitAt(const QString& s, int index) {
  const QChar c = s[index];
  return c >= u'0' && c <= u'9' ? c.unicode() - '0' : -1;
}

// "YYYY-MM-DD" (also with "/" or "."), optionally followed by a time.
QDate ParseDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^(\\d{4})[-/.](\\d{2})[-/.](\\d{2})(?:[ T].*)?$"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return QDate();
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString WeekdayName(const QDate& date) {
  static const char* const names[7] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
  return QString::fromUtf8(names[date.dayOfWeek() % 7]);
}

// The value's decimal digits rounded to one place; false (reported) for NaN.
bool OneDecimal(double value, Decimal& out) {
  Decimal d;
  if (!Decimal::FromDouble(value, d)) {
    DBErrorMessage(adodb::kErrTypeMismatch, decimal::TypeMismatchText());
    return false;
  }
  out = d.Rounded(1, Rounding::HalfAwayFromZero);
  return true;
}

double RoundUpTo(double value, int negativePlaces) {
  Decimal d;
  if (!OneDecimal(value, d)) return 0;
  return d.Rounded(negativePlaces, Rounding::Ceiling).ToDouble();
}

}  // namespace

bool CheckJuminNo(const QString& number) {
  QString s = number;
  s.remove(u'-');
  if (s.size() != 13) return false;
  int d[13];
  for (int i = 0; i < 13; ++i) {
    d[i] = DigitAt(s, i);
    // A letter or blank makes it no resident number; the caller asks the user.
    if (d[i] < 0) return false;
  }
  if (d[6] > 4) return false;
  if (d[2] * 10 + d[3] > 12) return false;
  if (d[4] * 10 + d[5] > 31) return false;
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += kWeights[i] * d[i];
  int r = 11 - sum % 11;
  if (r > 9) r %= 10;
  return d[12] == r;
}

bool CheckForeignNo(const QString& number) {
  QString s = number;
  s.remove(u'-');
  if (s.size() != 13) return false;
  int d[13];
  for (int i = 0; i < 13; ++i) d[i] = std::max(DigitAt(s, i), 0);
  if ((d[7] * 10 + d[8]) % 2 != 0) return false;
  if (d[11] < 6) return false;
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += kWeights[i] * d[i];
  int r = 11 - sum % 11;
  if (r > 9) r -= 10;
  r += 2;
  if (r > 9) r -= 10;
  return d[12] == r;
}

QString GetRightsLabel() {
  if (gApprove == QLatin1String("0")) return QStringLiteral("[관리자 권한]");
  if (gApprove == QLatin1String("1")) return QStringLiteral("[사용자 권한]");
  return QString();
}

QString GetWeekdayNm(const QString& date) {
  const QDate d = ParseDate(date);
  if (!d.isValid()) decimal::ThrowTypeMismatch();
  return WeekdayName(d);
}

QString DateWithWeekday(const QString& isoDate) {
  return isoDate.left(4) + QStringLiteral("년 ") + isoDate.mid(5, 2) + QStringLiteral("월 ") + isoDate.mid(8, 2) +
         QStringLiteral("일 ") + GetWeekdayNm(isoDate);
}

QString GetWeekdayNm2(const QString& date) {
  const QDate d = ParseDate(date);
  if (!d.isValid()) {
    DBErrorMessage(adodb::kErrTypeMismatch, decimal::TypeMismatchText());
    return QString();
  }
  return WeekdayName(d);
}

double Round1(double value) {
  Decimal d;
  return OneDecimal(value, d) ? d.ToDouble() : 0;
}

double RoundUp100(double value) { return RoundUpTo(value, -2); }

double RoundUp10(double value) { return RoundUpTo(value, -1); }

void SplitVatIncluded(qint64 amount, qint64& net, qint64& vat) {
  // net = amount * 10 / 11 in whole won; the remainder decides the rounding.
  const qint64 tenfold = amount * 10;
  net = tenfold / 11;
  const qint64 rem = tenfold % 11;
  const qint64 twice = 2 * (rem < 0 ? -rem : rem);
  if (twice > 11 || (twice == 11 && net % 2 != 0)) net += rem < 0 ? -1 : 1;
  vat = amount - net;
}

qint64 VatOnTop(qint64 amount) {
  const qint64 sign = amount < 0 ? -1 : 1;
  return sign * ((sign * amount + 5) / 10);
}

namespace {

// n / d (d > 0) to the whole number by the rounding.
qint64 DivideRounded(qint64 n, qint64 d, VatRounding rounding) {
  const qint64 sign = n < 0 ? -1 : 1;
  const qint64 a = sign * n;
  qint64 q = a / d;
  const qint64 twice = 2 * (a % d);
  if (twice > d || (twice == d && (rounding == VatRounding::HalfUp || q % 2 != 0))) ++q;
  return sign * q;
}

}  // namespace

VatLine VatLineFor(qint64 quantity, qint64 unitPrice, int mode, VatRounding rounding) {
  VatLine line;
  const qint64 amount = quantity * unitPrice;
  line.supply = mode == 1 ? DivideRounded(10 * amount, 11, rounding) : amount;
  if (mode == 1) line.vat = amount - line.supply;
  else if (mode == 2) line.vat = DivideRounded(amount, 10, rounding);
  line.total = line.supply + line.vat;
  return line;
}

QString FormatElapsed(double seconds) {
  if (!std::isfinite(seconds)) return QString();
  const qint64 n = std::llround(seconds);
  if (n <= 0) return QString();
  const qint64 secs = n % 60, minutes = (n / 60) % 60, hours = (n / 3600) % 24, days = n / 86400;
  QString out;
  if (days > 0) out += QString::number(days) + QStringLiteral("일 ");
  if (hours > 0) out += QString::number(hours) + QStringLiteral("시 ");
  if (minutes > 0) out += QString::number(minutes) + QStringLiteral("분 ");
  if (secs > 0) out += QString::number(secs) + QStringLiteral("초");
  return out;
}

QString FormatAmount(const QString& value, const QString& format) {
  if (value.trimmed().isEmpty() || value == QLatin1String("0")) return QStringLiteral("0");
  Decimal d;
  if (!Decimal::Parse(value, d)) decimal::ThrowTypeMismatch();
  return format.isEmpty() ? d.ToPlain() : d.ToGrouped(true);
}

QString LastDayOfMonth(const QString& month) {
  const QString m = month == QLatin1String("Now") ? appclock::Today().toString(QStringLiteral("yyyy-MM")) : month;
  bool okYear = false, okMonth = false;
  const int year = m.left(4).toInt(&okYear);
  const int mon = m.right(2).toInt(&okMonth);
  if (m.size() < 6 || !okYear || !okMonth || mon < 1 || mon > 12) {
    DBErrorMessage(adodb::kErrTypeMismatch, decimal::TypeMismatchText());
    return QString();
  }
  return QStringLiteral("%1").arg(QDate(year, mon, 1).daysInMonth(), 2, 10, QLatin1Char('0'));
}

QString FileNameOfPath(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return cut < 0 ? path : path.mid(cut + 1);
}
