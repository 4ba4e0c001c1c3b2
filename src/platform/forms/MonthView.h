// The month calendar of the classic forms, used by the editors as a popup
// panel beside a date field.
//
//   auto* mv = new MonthView(this);
//   mv->PopUpBelow(txtRentDt);        // shows it under the field, today's month of appclock
//   connect(mv, &MonthView::DateClick, this, [this](const QDate& d) { ... mv->hide(); });
//
// DateClick fires when the user clicks a day (not for SetValue from code).
// Tests act as the user with ClickDate(d).
#pragma once
#include <QCalendarWidget>
#include <QDate>

class MonthView : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit MonthView(QWidget* parent = nullptr);

  QDate Value() const { return selectedDate(); }
  void SetValue(const QDate& d);

  // Shows the panel just below `anchor` (raised above its siblings).
  void PopUpBelow(QWidget* anchor);

  // Test hook: the user clicks day `d`.
  void ClickDate(const QDate& d);

 signals:
  void DateClick(const QDate& dateClicked);
};
