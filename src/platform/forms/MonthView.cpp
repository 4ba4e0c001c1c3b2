/*
 * A calendar that opens on the application clock's date and relays Qt's clicked signal as
 * DateClick, which setting the date from code does not emit.
 */
#include "MonthView.h"

#include "platform/clock/AppClock.h"

MonthView::MonthView(QWidget* parent) : QCalendarWidget(parent) {
  setGridVisible(true);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setSelectedDate(appclock::Today());
  connect(this, &QCalendarWidget::clicked, this, &MonthView::DateClick);
  // As a child it stays hidden until PopUpBelow.
  if (parent) hide();
}

void MonthView::SetValue(const QDate& d) {
  setSelectedDate(d);
  setCurrentPage(d.year(), d.month());
}

void MonthView::PopUpBelow(QWidget* anchor) {
  if (anchor && parentWidget()) {
    // Needs `anchor` to be a descendant of the parent.
    const QPoint at = anchor->mapTo(parentWidget(), QPoint(0, anchor->height()));
    adjustSize();
    move(at);
  }
  show();
  raise();
}

void MonthView::ClickDate(const QDate& d) {
  if (!isEnabled()) return;
  SetValue(d);
  emit clicked(d);
}
