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

// The system's local time in whole seconds. Turning the time into local
// time reads the zone file each call, which a loop of queued inserts felt;
// within one second of the epoch the answer is the same.
QDateTime SystemWholeSecond() {
  thread_local qint64 lastSecs = -1;
  thread_local QDateTime last;
  const qint64 secs = QDateTime::currentSecsSinceEpoch();
  if (secs != lastSecs) {
    last = QDateTime::fromSecsSinceEpoch(secs);
    lastSecs = secs;
  }
  return last;
}

}  // namespace

QDateTime Now() {
  {
    QMutexLocker lock(&Lock());
    if (Fixed().isValid()) return Fixed();
  }
  // Whole seconds, as the stored texts carry them.
  return SystemWholeSecond();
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
    const QDateTime now = SystemWholeSecond();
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
