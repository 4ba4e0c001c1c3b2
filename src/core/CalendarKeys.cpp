/*
 * Sorts the keys pressed in a calendar panel into pick, close and move, and tells whether an
 * object belongs to the calendar.
 */
#include "core/CalendarKeys.h"

#include "platform/forms/MonthView.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace calendarkeys {

CalendarKey CalendarKeyOf(const QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return CalendarKey::Pick;
  if (key == Qt::Key_Escape) return CalendarKey::Close;
  // Tab keeps moving the focus; it is no character typed.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return CalendarKey::Move;
  // An arrow key carries no text and moves; a letter does and closes. Enter and Tab may carry text
  // too, so they are tested first.
  return e->text().isEmpty() ? CalendarKey::Move : CalendarKey::Close;
}

void WatchCalendarKeys(MonthView* view, QObject* filter) {
  view->installEventFilter(filter);
  for (QAbstractItemView* inner : view->findChildren<QAbstractItemView*>()) inner->installEventFilter(filter);
}

bool IsCalendarPart(const MonthView* view, const QObject* watched) {
  // Climbs the parents, so the calendar itself counts as a part and a null object does not.
  for (const QObject* o = watched; o; o = o->parent())
    if (o == view) return true;
  return false;
}

}  // namespace calendarkeys
