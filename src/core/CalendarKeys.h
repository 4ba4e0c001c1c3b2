// The keys of an editor's calendar panel: Enter picks the day shown, any
// other character key (Escape among them) closes the panel and leaves the
// field, and the keys that move through the calendar (arrows, page keys) do so.
//
//   WatchCalendarKeys(MonthView, this);             // in the constructor
//   if (IsCalendarPart(MonthView, watched)) switch (CalendarKeyOf(keyEvent)) ...
#pragma once

class MonthView;
class QKeyEvent;
class QObject;

namespace calendarkeys {

enum class CalendarKey { Pick, Close, Move };

CalendarKey CalendarKeyOf(const QKeyEvent* e);
// Filters the keys of the calendar and of the view inside it that has the focus.
void WatchCalendarKeys(MonthView* view, QObject* filter);
bool IsCalendarPart(const MonthView* view, const QObject* watched);

}  // namespace calendarkeys
