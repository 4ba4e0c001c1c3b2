/*
 * Builds, checks, shifts and formats points in time kept as fixed-width text, "YYYY-MM-DD HH:MM",
 * along with plain days for SQL conditions. Point and FromStamp make such texts from stored
 * fields; ToDateTime and FromDateTime carry them into Qt's calendar and back for arithmetic, while
 * MinuteOf gives a bare number for comparing. The zero-padded form makes text order the same as
 * time order, which the day ranges rely on. Unreadable input raises no error but comes back as
 * empty text, an invalid date or -1, so callers have to test for it.
 */
#include "database/RentPeriod.h"

#include <QTimeZone>

namespace rentperiod {

// The rules read these texts by the thousand, and Qt's format parser costs
// more than the rest of a check, so the one fixed form is read here.
int DigitsAt(QStringView text, qsizetype at, int n) {
  int v = 0;
  // No bounds check here: callers make sure of the text's length first. Only ASCII digits count,
  // and -1 can't be mistaken for a value.
  for (qsizetype i = at; i < at + n; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

// "YYYY-MM-DD"; invalid for anything else.
QDate DateOf(QStringView text) {
  if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return {};
  const int y = DigitsAt(text, 0, 4), m = DigitsAt(text, 5, 2), d = DigitsAt(text, 8, 2);
  if (y < 0 || m < 0 || d < 0) return {};
  // QDate itself turns down days the calendar lacks, so "2030-02-30" comes back invalid too.
  return QDate(y, m, d);
}

QString Point(const QString& date, const QString& time) {
  const QStringView day = QStringView(date).trimmed();
  QString t = time;
  t.remove(u' ');
  t.remove(u':');
  // The time may come as "10:00", "10 00" or "1000", but needs both hour digits: "9:00" leaves
  // "900" and gives an empty point.
  if (!DateOf(day).isValid() || t.size() != 4) return QString();
  const int h = DigitsAt(t, 0, 2), m = DigitsAt(t, 2, 2);
  if (h < 0 || m < 0 || h > 23 || m > 59) return QString();
  QString point;
  point.reserve(16);
  point.append(day).append(u' ').append(QStringView(t).left(2)).append(u':').append(QStringView(t).mid(2));
  return point;
}

QString FromStamp(const QString& stamp) {
  const QString s = stamp.trimmed();
  if (s.size() < 16) return QString();
  // Seconds and anything after them are dropped: "2030-03-10 09:00:00" gives "2030-03-10 09:00".
  return Point(s.left(10), s.mid(11, 5));
}

// UTC throughout, so that no daylight-saving shift enters a length.
QDateTime ToDateTime(const QString& point) {
  if (point.size() != 16 || point[10] != u' ' || point[13] != u':') return {};
  const QDate d = DateOf(QStringView(point).left(10));
  const int h = DigitsAt(point, 11, 2), m = DigitsAt(point, 14, 2);
  if (!d.isValid() || h < 0 || h > 23 || m < 0 || m > 59) return {};
  return QDateTime(d, QTime(h, m), Qt::UTC);
}

QString FromDateTime(const QDateTime& when) {
  if (!when.isValid()) return QString();
  const QDate d = when.date();
  const QTime t = when.time();
  if (d.year() < 0 || d.year() > 9999) return QString();
  QString out(16, u'0');
  out[4] = out[7] = u'-';
  out[10] = u' ';
  out[13] = u':';
  const int fields[5][3] = {{d.year(), 0, 4}, {d.month(), 5, 2}, {d.day(), 8, 2}, {t.hour(), 11, 2}, {t.minute(), 14, 2}};
  // Each field is filled from its last digit backwards, so short values get leading zeros: month 3
  // becomes "03".
  for (const auto& f : fields)
    for (int i = f[2] - 1, v = f[0]; i >= 0; --i, v /= 10) out[f[1] + i] = QChar(u'0' + v % 10);
  return out;
}

QString AddMinutes(const QString& point, qint64 minutes) {
  const QDateTime t = ToDateTime(point);
  // A shift of nothing still checks the point, but skips building the text anew. Otherwise the
  // calendar carries over: "2030-03-10 23:30" plus 45 gives "2030-03-11 00:15".
  if (minutes == 0) return t.isValid() ? point : QString();
  return t.isValid() ? FromDateTime(t.addSecs(minutes * 60)) : QString();
}

namespace {

// "YYYY-MM-DD" of a valid day; every list's day range writes two.
QString DayText(const QDate& d) {
  if (d.year() < 1 || d.year() > 9999) return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
  QString out(10, u'-');
  const int fields[3][3] = {{d.year(), 0, 4}, {d.month(), 5, 2}, {d.day(), 8, 2}};
  for (const auto& f : fields)
    for (int i = f[2] - 1, v = f[0]; i >= 0; --i, v /= 10) out[f[1] + i] = QChar(u'0' + v % 10);
  return out;
}

}  // namespace

QString Day(const QString& text) {
  // The first eight digits, whatever stands between them.
  int part[3] = {0, 0, 0}, digits = 0;
  for (QChar c : text) {
    if (!c.isDigit()) continue;
    if (digits == 8) break;
    part[digits < 4 ? 0 : digits < 6 ? 1 : 2] = part[digits < 4 ? 0 : digits < 6 ? 1 : 2] * 10 + c.digitValue();
    ++digits;
  }
  // Fewer than eight digits, or eight that name no real day, give an empty text.
  if (digits < 8) return QString();
  return DayText(QDate(part[0], part[1], part[2]));
}

QString FilterDay(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c.isDigit()) digits += c;
  // Unlike Day, this keeps what it can't read as typed, and doesn't check that eight digits form a
  // real day.
  if (digits.size() < 8) return text.trimmed();
  return digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6, 2);
}

QString NextDay(const QString& day) {
  const QDate d = DateOf(day);
  return d.isValid() ? DayText(d.addDays(1)) : QString();
}

void AddDayRange(QStringList& conds, QVariantList& params, const QString& column, const QString& first,
                 const QString& last) {
  // A bound that Day can't read adds no condition, leaving that side open. Each condition goes in
  // with its parameter, so the placeholders stay in step.
  const QString a = Day(first), b = Day(last);
  if (!a.isEmpty()) {
    conds << column + QStringLiteral(" >= ?");
    params << a;
  }
  if (!b.isEmpty()) {
    conds << column + QStringLiteral(" < ?");
    // The upper bound is the day after, exclusive, so that values with a time on the last day
    // still match: up to "2030-03-31" becomes < "2030-04-01".
    params << NextDay(b);
  }
}

qint64 MinutesBetween(const QString& start, const QString& end) {
  // Negative when the end comes first; 0 also when either point is unreadable, as secsTo gives 0
  // for an invalid time.
  return ToDateTime(start).secsTo(ToDateTime(end)) / 60;
}

qint64 MinuteOf(QStringView point) {
  // Longer texts pass, so a stamp with seconds can be read directly; ToDateTime insists on exactly
  // 16 characters.
  if (point.size() < 16 || point[10] != u' ' || point[13] != u':') return -1;
  const QDate d = DateOf(point.left(10));
  const int h = DigitsAt(point, 11, 2), m = DigitsAt(point, 14, 2);
  if (!d.isValid() || h < 0 || h > 23 || m < 0 || m > 59) return -1;
  return d.toJulianDay() * 1440 + h * 60 + m;
}

QString Shown(const QString& point, const QString& format) {
  // Built in one buffer: the lists format two to four points per row.
  const QStringView p = QStringView(point).trimmed();
  // Text without the shape of a point is shown as it is, only trimmed.
  if (p.size() < 16 || p[4] != u'-' || p[10] != u' ') return p.size() == point.size() ? point : p.toString();
  if (format == QLatin1String("1")) return p.left(16).toString();
  // "2030-03-10 10:00" shows as "30-03-10 10:00" for format "2" and as "30년 03월 10일 10시 00분" for
  // any format other than "1" or "2".
  const bool dashes = format == QLatin1String("2");
  QString out;
  out.reserve(24);
  out.append(p.mid(2, 2)).append(dashes ? QStringView(u"-") : QStringView(u"년 "));
  out.append(p.mid(5, 2)).append(dashes ? QStringView(u"-") : QStringView(u"월 "));
  out.append(p.mid(8, 2)).append(dashes ? QStringView(u" ") : QStringView(u"일 "));
  out.append(p.mid(11, 2)).append(dashes ? QStringView(u":") : QStringView(u"시 "));
  out.append(p.mid(14, 2));
  if (!dashes) out.append(QStringView(u"분"));
  return out;
}

}  // namespace rentperiod
