// The frame that the two month calendars share: the title, the month shown
// with its moves, the day grid with today's day number highlighted and the
// month's holidays, and a side column with the selected date, a toolbar,
// the day list and its details. Each calendar adds what it reads.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/MonthGrid.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Spread;

class MonthCalendarForm : public Form {
  Q_OBJECT
 public:
  // Lays out the month shown: day numbers, weekday colours, today's day
  // number highlighted and the holidays of the month.
  void SetDays();

  // The month shown, "YYYY-MM", and the selected date, "YYYY-MM-DD".
  QString MonthShown() const { return month_.toString(QStringLiteral("yyyy-MM")); }
  QString SelectedDate() const { return selected_; }

  void BtnMoveMonth_Click(int index);  // 0 month back, 1 forward, 2 year back, 3 forward
  void BtnDays_Click(int cell);

  QLabel* PLTopTitle;
  QLabel* PlMonth;      // "2026년 12월"
  QLabel* PlNowMonth;   // the month title
  ControlArray<QPushButton> BtnMoveMonth;
  MonthGrid* DayGrid;
  ControlArray<DayButton> BtnDays;
  ControlArray<QLabel> PlWeek;
  ControlArray<QLabel> Panel1;  // 13: the selected date
  ControlArray<QPushButton> BtnFunc;
  Spread* fpSpread;
  QLabel* PlContentSubject;
  ControlArray<QFrame> PlContent;
  ControlArray<QLabel> LblContent;

 protected:
  // `boldHighlight`: whether the day highlight also makes the day bold;
  // `contentPanels`: 2 for content and result, 1 for content alone.
  MonthCalendarForm(const QString& name, const QString& caption, const QString& titleSuffix, bool boldHighlight,
                    int contentPanels);

  // The row under the day grid, before the close button.
  QHBoxLayout* MonthFootRow() const { return monthFoot_; }

  // The toolbar over the day list, then the close button BtnFunc(5) under
  // the month; a click in the day list shows its details, a double click
  // runs command `dblClickCommand`.
  void BuildCommands(const QList<QPair<int, QString>>& toolbar, int dblClickCommand);
  virtual void RunCommand(int index) = 0;
  virtual void ShowDetails() = 0;
  // The window's keys: every key swallowed while busy, a function key of
  // `keys` runs its command, Esc unloads the window.
  bool CalendarKey(int key, const QList<QPair<int, int>>& keys);

  // Month shown and selected date: today.
  void StartOnToday();
  // The month shown and its captions.
  void ShowMonth(const QDate& month);
  // Grid defaults, heights, heads and widths of the day list; hidden columns.
  struct Column {
    const char* head;
    double width;
    bool hidden;
    bool centred;
  };
  void InitDayList(const QList<Column>& columns);

  // What a calendar reads after a month move (SetDays done): its marks of
  // the month shown, when its read right is granted.
  virtual void MarkMonth() = 0;
  // What a day click reads for the selected date.
  virtual void ListDay() = 0;

  // The date of a mark's row matched against the month shown, as the
  // calendars compare it (dashes aside): its day, or 0 when it is no day of
  // that month.
  int DayOfMonthShown(const QString& dateText) const;

 private:
  QDate month_;
  QString selected_;
  QString titleSuffix_;
  bool bold_;
  QHBoxLayout* toolbar_;
  QHBoxLayout* monthFoot_;
};
