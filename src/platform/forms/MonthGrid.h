// The day grid of the month calendars: seven weekday headers over 42 day
// buttons, six weeks from Sunday (cell = 7 x week + weekday).
//
//   grid->LayOut(QDate(2026, 2, 1), today.day(), true);   // days, colours, highlight
//   grid->SetHoliday(1, "설날");                            // "1 설날" in red
//   grid->AppendLine(1, "▣ 회의~");                         // one more caption line
//   connect(grid, &MonthGrid::DayClick, this, [this](int cell) { ... });
//
// Colours are the classic colour values 0xBBGGRR; kButtonText is the
// system's button-text colour.
#pragma once
#include "platform/forms/ControlArray.h"

#include <QDate>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QLabel;

// One day button: a caption of lines joined by CR LF, the day number as its
// tag ("" for a cell without a day), text and back colour and a bold flag.
class DayButton : public QPushButton {
  Q_OBJECT
 public:
  explicit DayButton(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QString Tag;

  quint32 ForeColor() const { return fore_; }
  quint32 BackColor() const { return back_; }
  bool Bold() const { return font().bold(); }
  void SetForeColor(quint32 color);
  void SetBackColor(quint32 color);
  void SetBold(bool bold);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Paint();
  void ShowCaption();
  QString caption_;
  quint32 fore_;
  quint32 back_;
};

class MonthGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCells = 42;
  static constexpr quint32 kSundayText = 0x0000FF, kSaturdayText = 0xC00000, kButtonText = 0x80000012,
                           kHolidayText = 0x0000FF, kHighlightBack = 0xC0C0C0, kDayBack = 0xFFFFFF,
                           kWeekBack = 0xC0C0C0;

  explicit MonthGrid(QWidget* parent = nullptr);

  ControlArray<QLabel> PlWeek;       // 0 "일요일" .. 6 "토요일"
  ControlArray<DayButton> BtnDays;   // 0 .. 41

  // The cell of the first day of the month: its weekday, Sunday 0.
  static int FirstCell(const QDate& month);

  // Every cell blank in its column's text colour, then days 1 to the last of
  // `month` with caption and tag. Day number `highlightDay` (the day alone:
  // the same number in every month) gets the highlight, bold when
  // `boldHighlight`; the other days are white in a normal font. Cells
  // without a day keep their back colour and font.
  void LayOut(const QDate& month, int highlightDay, bool boldHighlight);
  // The button cell that holds day `day` of the month laid out, or -1.
  int CellOfDay(int day) const;
  // Caption "day name" in the holiday colour.
  void SetHoliday(int day, const QString& name);
  // Appends CR LF and `line` to the caption of day `day`.
  void AppendLine(int day, const QString& line);
  // The clicked cell highlighted, the 41 others white; the font follows
  // only when `bold` says so.
  void HighlightCell(int cell, bool bold);

 signals:
  void DayClick(int cell);

 private:
  QDate month_;
};
