// The one form in which the rental rules compare moments: "YYYY-MM-DD HH:MM".
// Callers pass dates "YYYY-MM-DD" and times "HHMM" or "HH:MM"; everything is
// converted here, at the procedures' door.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace rentperiod {

// The digits of text[at, at + n) as a number; -1 when any is no digit.
int DigitsAt(QStringView text, qsizetype at, int n);
// "YYYY-MM-DD"; invalid for anything else.
QDate DateOf(QStringView text);
// "YYYY-MM-DD HH:MM" from a date and a time ("HHMM", "HH:MM", blanks ignored);
// empty when either is no valid date or time.
QString Point(const QString& date, const QString& time);
// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (seconds dropped); empty when invalid.
QString FromStamp(const QString& stamp);
QDateTime ToDateTime(const QString& point);
QString FromDateTime(const QDateTime& when);
// The point moved by whole minutes (either way).
QString AddMinutes(const QString& point, qint64 minutes);
// "YYYYMMDD", "YYYY-MM-DD" or a stamp, as the day "YYYY-MM-DD" every stored
// date and time starts with; empty when it names no day.
QString Day(const QString& text);
// A list filter's day: eight digits or more as "YYYY-MM-DD", anything shorter
// as typed (trimmed), so that a partial date still compares as a prefix.
QString FilterDay(const QString& text);
// The day after a "YYYY-MM-DD"; empty when it is no day.
QString NextDay(const QString& day);
// A list's period on a stored date or stamp column, both days included: the
// column on or after the first day and before the day after the last. Dates
// and stamps alike start with "YYYY-MM-DD", so one half-open range on the
// column's own text serves both and an index on the column can take it.
// The bounds come as "YYYYMMDD", "YYYY-MM-DD" or a stamp; an end that names
// no day is left open. Appends the conditions and their bound values.
void AddDayRange(QStringList& conds, QVariantList& params, const QString& column, const QString& first,
                 const QString& last);
// Minutes from `start` to `end` (negative when end comes first).
qint64 MinutesBetween(const QString& start, const QString& end);
// Minutes on the Julian day count of a point (what follows its first 16
// characters, such as seconds, is ignored); -1 when it is no moment. Read
// digit by digit, without a time zone: the boards read thousands a refresh.
qint64 MinuteOf(QStringView point);
// A point in the display form of the setting StpType3: "1" "YYYY-MM-DD
// HH:MM", "2" "YY-MM-DD HH:MM", "0" and any other value "YY년 MM월 DD일 HH시
// MM분". A text that is no such point is shown as it is.
QString Shown(const QString& point, const QString& format);

}  // namespace rentperiod
