/*
 * Checks registration numbers, works out rounding and VAT, and turns dates, amounts and paths into
 * text. The resident and foreigner checks share the digit weights; the double roundings go through
 * Decimal, so that halves are judged on decimal digits; VAT stays in whole-number arithmetic and
 * meets in VatDivide. Bad input is handled in two ways: some helpers throw the type mismatch
 * error, others report it through DBErrorMessage and return 0 or an empty text, so a caller has to
 * know which kind it uses.
 */
#include "ModfuncModule.h"

#include "DBConnect.h"
#include "DecimalText.h"
#include "ModFuncPublic.h"
#include "Globals.h"
#include "platform/clock/AppClock.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

using decimal::Decimal;
using decimal::Rounding;

namespace {

// Weights of the first twelve digits; the thirteenth is the check digit and is not weighted.
constexpr int kWeights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};

// Accepts ASCII digits only and gives -1 for anything else. CheckJuminNo refuses on -1, while
// CheckForeignNo counts it as 0.
int DigitAt(const QString& s, int index) {
  const QChar c = s[index];
  return c >= u'0' && c <= u'9' ? c.unicode() - '0' : -1;
}

// "YYYY-MM-DD" (also with "/" or "."), optionally followed by a time.
QDate ParseDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^(\\d{4})[-/.](\\d{2})[-/.](\\d{2})(?:[ T].*)?$"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return QDate();
  // Parts outside the calendar, such as 2012-13-01, give an invalid QDate, so callers need to test
  // only isValid.
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString WeekdayName(const QDate& date) {
  static const char* const names[7] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
  // Qt counts Monday as 1 to Sunday as 7, and % 7 moves Sunday to the front. An invalid date has
  // day 0 and would come out as Sunday, so callers check the date first.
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

// Rounding to one decimal first keeps noise from costing a whole step: 11400.000000000002 becomes
// 11400 and stays there, where a direct ceiling would give 11500. Ceiling moves towards positive
// infinity, so -150 goes to -100.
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
  // These are upper limits only: month 00, day 00 and 30 February pass.
  if (d[2] * 10 + d[3] > 12) return false;
  if (d[4] * 10 + d[5] > 31) return false;
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += kWeights[i] * d[i];
  // r lies between 1 and 11; 10 becomes 0 and 11 becomes 1. For 850101-1234566 the sum is 137, the
  // remainder 5 and r is 6, the last digit.
  int r = 11 - sum % 11;
  if (r > 9) r %= 10;
  return d[12] == r;
}

// For 13 or 10 characters both texts are written before the check runs, so the pointers must be
// valid and the return value, not a filled text, tells whether to ask. For other lengths they stay
// untouched.
bool RegistrationNumberValid(const QString& typed, QString* question, QString* title) {
  QString n = typed.trimmed().remove(u'-');
  for (QChar c : QStringLiteral(".,`;/|+()[]^*")) n.remove(c);
  // Removing marks can lay bare blanks at the ends, as in "( 123 )", and these would count towards
  // the length.
  n = n.trimmed();
  if (n.size() == 13) {
    *question = QStringLiteral("주민등록번호 오류 : '주민등록번호'의 값이 잘못 되었습니다. ") + kCrlf + kCrlf +
                QStringLiteral("잘못된 주민등록번호로 계속 등록을 진행하시겠습니까?");
    *title = QStringLiteral("주민등록번호 형식 오류");
    return CheckJuminNo(n) || CheckForeignNo(n);
  }
  if (n.size() == 10) {
    *question = QStringLiteral("사업자번호 오류 : '사업자번호'의 값이 잘못 되었습니다. ") + kCrlf + kCrlf +
                QStringLiteral("잘못된 사업자번호로 계속 등록을 진행하시겠습니까?");
    *title = QStringLiteral("사업자번호 형식 오류");
    return CheckBizRegNo(n);
  }
  return true;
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
  // The same remainder as in CheckJuminNo, then 2 is added and wrapped again. For 0000000000065
  // the sum is 30, so r is 3 and the check digit 5.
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

// The parts are cut by position, so the text must start with the year. GetWeekdayNm throws for a
// text that is no date, so no half-built text is returned.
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

namespace {

// n / d to the whole number by `rounding` (d > 0); Ceiling rounds up.
qint64 VatDivide(qint64 n, qint64 d, decimal::Rounding rounding) {
  qint64 q = n / d, r = n % d;
  // C++ division cuts towards zero; this turns q into the floor and r into 0 to d - 1. For -25 /
  // 10, q goes from -2 to -3 and r from -5 to 5.
  if (r < 0) {
    r += d;
    --q;
  }
  if (r == 0) return q;
  switch (rounding) {
    case decimal::Rounding::Ceiling: return q + 1;
    // A tie moves up only from an odd floor: 25 / 10 stays at 2, 35 / 10 goes from 3 to 4. An odd
    // negative q gives -1 for q % 2, hence the test against 0.
    case decimal::Rounding::HalfEven: return 2 * r > d || (2 * r == d && q % 2 != 0) ? q + 1 : q;
    case decimal::Rounding::HalfAwayFromZero:
      // q is the floor: a half goes up for a positive value, down for a negative one.
      return 2 * r > d || (2 * r == d && n > 0) ? q + 1 : q;
  }
  return q;
}

}  // namespace

// amount * 10 must fit in qint64. For 15, 150 / 11 is 13 remainder 7, so net is 14 and the VAT is
// the 1 left over.
void SplitVatIncluded(qint64 amount, qint64& net, qint64& vat, decimal::Rounding rounding) {
  net = VatDivide(amount * 10, 11, rounding);
  vat = amount - net;
}

qint64 VatOnTop(qint64 amount, decimal::Rounding rounding) { return VatDivide(amount, 10, rounding); }

// Adding 5 before the cutting division rounds halves up; negatives are mirrored so that they round
// away from zero: -12345 gives -(12350 / 10) = -1235. The expression is inserted several times, in
// brackets so that a sum keeps its meaning.
QString VatOnTopSql(const QString& a) {
  return QStringLiteral("(CASE WHEN (%1) < 0 THEN -((5 - (%1)) / 10) ELSE ((%1) + 5) / 10 END)").arg(a);
}

// Subtracts the rounded net from the amount, as SplitVatIncluded does: for 15, 155 / 11 gives 14
// and the VAT is 1.
QString VatIncludedSql(const QString& a) {
  // amount * 10 / 11 never ends in exactly a half, so the helper's ties
  // cannot occur and rounding half away from zero is the same rule.
  return QStringLiteral("((%1) - CASE WHEN (%1) < 0 THEN -((5 - 10 * (%1)) / 11) ELSE (10 * (%1) + 5) / 11 END)")
      .arg(a);
}

VatLine VatLineFor(qint64 quantity, qint64 unitPrice, int mode, decimal::Rounding rounding) {
  VatLine line;
  const qint64 amount = quantity * unitPrice;
  // Stands for mode 2 and for any mode other than 1; SplitVatIncluded overwrites it with the net.
  line.supply = amount;
  if (mode == 1) SplitVatIncluded(amount, line.supply, line.vat, rounding);
  else if (mode == 2) line.vat = VatOnTop(amount, rounding);
  line.total = line.supply + line.vat;
  return line;
}

QString FormatElapsed(double seconds) {
  // llround has no defined result for NaN or infinity, so these end here.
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
  // Just the exact text "0" and blanks are caught here; "0.0" goes on and comes out empty in the
  // grouped form.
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
  // Year and month are read from the two ends, so "201202" works like "2012-02"; the length test
  // keeps the two parts from overlapping.
  if (m.size() < 6 || !okYear || !okMonth || mon < 1 || mon > 12) {
    DBErrorMessage(adodb::kErrTypeMismatch, decimal::TypeMismatchText());
    return QString();
  }
  return QStringLiteral("%1").arg(QDate(year, mon, 1).daysInMonth(), 2, 10, QLatin1Char('0'));
}

QString FileNameOfPath(const QString& path) {
  // Without a separator both searches give -1, so cut is negative and the whole text is returned.
  const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return cut < 0 ? path : path.mid(cut + 1);
}
