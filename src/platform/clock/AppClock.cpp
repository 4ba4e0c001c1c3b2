#include "AppClock.h"

#include <QMap>
#include <QMutex>

#include <cstdio>

namespace appclock {
namespace {

QMutex& Lock() {
  static QMutex m;
  return m;
}
QDateTime& Fixed() {
  static QDateTime fixed;
  return fixed;
}
QMap<int, std::function<void()>>& Listeners() {
  static QMap<int, std::function<void()>> l;
  return l;
}

void Notify() {
  QMap<int, std::function<void()>> copy;
  {
    QMutexLocker lock(&Lock());
    copy = Listeners();
  }
  for (const auto& f : copy) f();
}

}  // namespace

QDateTime Now() {
  {
    QMutexLocker lock(&Lock());
    if (Fixed().isValid()) return Fixed();
  }
  QDateTime now = QDateTime::currentDateTime();
  // Whole seconds, as the stored texts carry them.
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  return now;
}

QDate Today() { return Now().date(); }

// Written with the C library's formatter: getdate() asks for it on every
// statement that stamps a row, and Qt's format writers cost more than the
// rest of such a call.
QString NowText() {
  QDate d;
  QTime t;
  {
    QMutexLocker lock(&Lock());
    if (Fixed().isValid()) {
      d = Fixed().date();
      t = Fixed().time();
    }
  }
  if (!d.isValid()) {
    // The seconds are cut below: no whole-second QDateTime is built.
    const QDateTime now = QDateTime::currentDateTime();
    d = now.date();
    t = now.time();
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                t.second());
  return QString::fromLatin1(text);
}

void SetFixed(const QDateTime& when) {
  {
    QMutexLocker lock(&Lock());
    QDateTime w = when;
    w.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
    Fixed() = w;
  }
  Notify();
}

void Clear() {
  {
    QMutexLocker lock(&Lock());
    Fixed() = QDateTime();
  }
  Notify();
}

bool IsFixed() {
  QMutexLocker lock(&Lock());
  return Fixed().isValid();
}

QString FixedText() {
  QMutexLocker lock(&Lock());
  return Fixed().isValid() ? Fixed().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

int OnChange(std::function<void()> listener) {
  QMutexLocker lock(&Lock());
  static int next = 0;
  const int id = ++next;
  Listeners().insert(id, std::move(listener));
  return id;
}

void RemoveOnChange(int id) {
  QMutexLocker lock(&Lock());
  Listeners().remove(id);
}

}  // namespace appclock
