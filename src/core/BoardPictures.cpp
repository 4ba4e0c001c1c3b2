/*
 * Paints the small board pictures in code, so no image files are needed, and reckons the age of a
 * post in whole hours.
 */
#include "core/BoardPictures.h"

#include "platform/clock/AppClock.h"

#include <QColor>
#include <QDateTime>
#include <QPainter>
#include <QPen>
#include <QPointF>

QList<QList<QPixmap>> BoardPictures() {
  auto newMark = [](bool lit) {
    QPixmap pm(11, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? QColor(230, 60, 40) : QColor(250, 170, 150));
    p.drawRect(0, 0, 11, 11);
    p.setPen(QPen(Qt::white, 1.4));
    p.drawLine(QPointF(3, 8.5), QPointF(3, 2.5));
    p.drawLine(QPointF(3, 2.5), QPointF(8, 8.5));
    p.drawLine(QPointF(8, 8.5), QPointF(8, 2.5));
    return pm;
  };
  QPixmap dot(3, 4);
  dot.fill(Qt::transparent);
  {
    // The block ends the painter before the finished pixmap is copied into the result.
    QPainter p(&dot);
    p.fillRect(0, 1, 3, 2, QColor(150, 150, 150));
  }
  QPixmap arrow(8, 7);
  arrow.fill(Qt::transparent);
  {
    QPainter p(&arrow);
    p.setPen(QColor(120, 120, 120));
    p.drawLine(1, 0, 1, 4);
    p.drawLine(1, 4, 7, 4);
    p.drawLine(5, 2, 7, 4);
    p.drawLine(5, 6, 7, 4);
  }
  return {{newMark(true), newMark(false)}, {dot}, {arrow}, {}};
}

QString AgeInHours(const QString& regDt) {
  const QString text = regDt.trimmed();
  // The whole text must read as a date-time: a date followed by words is no time to reckon with.
  QDateTime at;
  for (const char* format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
    at = QDateTime::fromString(text, QString::fromLatin1(format));
    if (at.isValid()) break;
  }
  if (!at.isValid()) return QString();
  auto hourOf = [](QDateTime t) {
    // Both times are cut to the full hour before subtracting, so boundaries are counted and not
    // elapsed time: 10:59 to 11:01 gives 1, while 10:01 to 10:59 gives 0. A post dated in a later
    // hour gives a negative number.
    t.setTime(QTime(t.time().hour(), 0));
    return t;
  };
  return QString::number(hourOf(at).secsTo(hourOf(appclock::Now())) / 3600);
}
