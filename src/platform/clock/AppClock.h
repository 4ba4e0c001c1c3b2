// The program's clock: every screen, report and SQL function reads "now" here.
//
//   appclock::Now()      QDateTime, local time, whole seconds
//   appclock::Today()    QDate
//   appclock::NowText()  "yyyy-MM-dd HH:mm:ss", the text getdate() returns
//
// Tests fix it (MarrowbyTest::FixClock) so that badges, lateness, the day's
// lists and counters are checked at one known moment:
//   appclock::SetFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
//   ... appclock::Clear();
//
// SQL getdate() follows this clock. On SQLite it is a C++ function that calls
// NowText(). On PostgreSQL it is created by the migrations and reads the
// session setting `marrowby.now`, falling back to the server's local time when
// that is empty; the database layer (adodb::SetSessionClock, installed by
// database::Install with FixedText()) hands the fixed moment to every
// connection it opens, so a test fixes the clock before it opens the
// connections that must see it. OnChange() tells other listeners of a change.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace appclock {

QDateTime Now();
QDate Today();
QString NowText();

// Fixes the clock at `when` (it does not advance) until Clear().
void SetFixed(const QDateTime& when);
void Clear();
bool IsFixed();
// The fixed moment as "yyyy-MM-dd HH:mm:ss"; empty while the clock runs free.
QString FixedText();

// Called after every SetFixed/Clear (the database layer passes the moment on
// to servers that evaluate getdate() themselves). Returns an id for RemoveOnChange.
int OnChange(std::function<void()> listener);
void RemoveOnChange(int id);

}  // namespace appclock
