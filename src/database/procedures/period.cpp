#include "database/RentPeriod.h"

#include <QTimeZone>

namespace rentperiod {

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm");
}

QString Point(const QString& date, const QString& time) {
  const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("yyyy-MM-dd"));
  QString t = time;
  t.remove(u' ');
  t.remove(u':');
  if (!d.isValid() || t.size() != 4) return QString();
  for (QChar c : t)
    if (!c.isDigit() || c.unicode() > '9') return QString();
  const int h = t.left(2).toInt(), m = t.mid(2).toInt();
  if (h > 23 || m > 59) return QString();
  return FromDateTime(QDateTime(d, QTime(h, m), Qt::UTC));
}

QString FromStamp(const QString& stamp) {
  const QString s = stamp.trimmed();
  if (s.size() < 16) return QString();
  return Point(s.left(10), s.mid(11, 5));
}

// UTC throughout, so that no daylight-saving shift enters a length.
QDateTime ToDateTime(const QString& point) {
  QDateTime t = QDateTime::fromString(point, kFormat);
  t.setTimeSpec(Qt::UTC);
  return t;
}

QString FromDateTime(const QDateTime& when) { return when.toString(kFormat); }

QString AddMinutes(const QString& point, qint64 minutes) {
  const QDateTime t = ToDateTime(point);
  return t.isValid() ? FromDateTime(t.addSecs(minutes * 60)) : QString();
}

QString Day(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c.isDigit()) digits += c;
  if (digits.size() < 8) return QString();
  const QDate d = QDate::fromString(digits.left(8), QStringLiteral("yyyyMMdd"));
  return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString FilterDay(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c.isDigit()) digits += c;
  if (digits.size() < 8) return text.trimmed();
  return digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6, 2);
}

QString NextDay(const QString& day) {
  const QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void AddDayRange(QStringList& conds, QVariantList& params, const QString& column, const QString& first,
                 const QString& last) {
  const QString a = Day(first), b = Day(last);
  if (!a.isEmpty()) {
    conds << column + QStringLiteral(" >= ?");
    params << a;
  }
  if (!b.isEmpty()) {
    conds << column + QStringLiteral(" < ?");
    params << NextDay(b);
  }
}

qint64 MinutesBetween(const QString& start, const QString& end) {
  return ToDateTime(start).secsTo(ToDateTime(end)) / 60;
}

}  // namespace rentperiod
