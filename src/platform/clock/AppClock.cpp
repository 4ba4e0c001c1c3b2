#include "AppClock.h"

#include <QMap>
#include <QMutex>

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

// Written by hand: getdate() asks for it on every statement that stamps a
// row, and Qt's format writer costs more than the rest of such a call.
QString NowText() {
  const QDateTime now = Now();
  const QDate d = now.date();
  const QTime t = now.time();
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                           t.second());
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
