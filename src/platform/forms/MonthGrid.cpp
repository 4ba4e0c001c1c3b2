/*
 * Draws a month as a fixed grid of buttons and turns a click on any of them into DayClick with its
 * cell number. LayOut comes first: it stores the month that CellOfDay uses to find a day's button,
 * and SetHoliday and AppendLine do nothing for a day CellOfDay cannot place. SetHoliday replaces
 * the caption and AppendLine extends it, so holidays go in before further lines. Each button keeps
 * its full caption and colours, and rebuilds the visible text and style sheet from them.
 */
#include "platform/forms/MonthGrid.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of the usual RGB order: 0xC00000
// gives red 0, green 0, blue 192. The top byte is ignored.
QColor ClassicColor(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Cell 13 is 13 % 7 = 6, a Saturday; cell 14 starts the next week with 0, a Sunday.
quint32 ColumnText(int cell) {
  const int weekday = cell % 7;
  if (weekday == 0) return MonthGrid::kSundayText;
  if (weekday == 6) return MonthGrid::kSaturdayText;
  return MonthGrid::kButtonText;
}

}  // namespace

DayButton::DayButton(QWidget* parent)
    : QPushButton(parent), fore_(MonthGrid::kButtonText), back_(MonthGrid::kDayBack) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(40, 40);
  // Clicking a day leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  Paint();
}

void DayButton::SetCaption(const QString& caption) {
  caption_ = caption;
  ShowCaption();
}

void DayButton::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  // The number of lines and the cut of each depend on the button's size, so the text is rebuilt
  // from the full caption.
  ShowCaption();
}

// The lines that fit the cell, each cut with "…" where too wide; a day with
// more lines than fit shows how many are left, and the whole caption is its
// tooltip.
void DayButton::ShowCaption() {
  QStringList lines = caption_.split(QStringLiteral("\r\n"));
  const QFontMetrics fm(font());
  constexpr int kInside = 10;  // padding and border of the style sheet, both sides
  // At least one line is shown, however low the button is.
  const int room = qMax(1, (height() - kInside) / qMax(1, fm.lineSpacing()));
  if (lines.size() > room) {
    // The last visible line is given up for the count. With room for 3 lines and a caption of 5,
    // two lines stay and left = 5 - 2 = 3, shown as "… +3". With room for one line, only the first
    // appears, without a count.
    const qsizetype left = lines.size() - (room - 1);
    lines = lines.mid(0, qMax(1, room - 1));
    if (room > 1) lines << QStringLiteral("… +%1").arg(left);
  }
  for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, qMax(0, width() - kInside));
  setText(lines.join(u'\n'));
  setToolTip(caption_.contains(QStringLiteral("\r\n")) ? QString(caption_).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                        : QString());
}

void DayButton::SetForeColor(quint32 color) {
  fore_ = color;
  Paint();
}

void DayButton::SetBackColor(quint32 color) {
  back_ = color;
  Paint();
}

void DayButton::SetBold(bool bold) {
  QFont f = font();
  f.setBold(bold);
  setFont(f);
}

void DayButton::Paint() {
  // The system colour stays the style's own button text.
  const QString text = fore_ == MonthGrid::kButtonText ? QString() : QStringLiteral("color: %1;").arg(ClassicColor(fore_).name());
  // Padding and border take 2 x (3 + 1) = 8 pixels in each direction; kInside in ShowCaption has
  // to cover them when these values change.
  setStyleSheet(QStringLiteral("QPushButton { text-align: left top; padding: 3px; border: 1px solid #b0b0b0; "
                               "background: %1; %2 }")
                    .arg(ClassicColor(back_).name(), text));
}

MonthGrid::MonthGrid(QWidget* parent) : QWidget(parent) {
  auto* lay = new QGridLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  static const char* const names[7] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
  for (int d = 0; d < 7; ++d) {
    auto* head = new QLabel(QString::fromUtf8(names[d]), this);
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(22);
    const quint32 fore = d == 0 ? kSundayText : d == 6 ? kSaturdayText : 0x000000;
    head->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid #a0a0a0;")
                            .arg(ClassicColor(kWeekBack).name(), ClassicColor(fore).name()));
    PlWeek.Set(d, head);
    lay->addWidget(head, 0, d);
    lay->setColumnStretch(d, 1);
  }
  for (int cell = 0; cell < kCells; ++cell) {
    auto* b = new DayButton(this);
    b->SetForeColor(ColumnText(cell));
    BtnDays.Set(cell, b);
    lay->addWidget(b, 1 + cell / 7, cell % 7);
    connect(b, &QPushButton::clicked, this, [this, cell] { emit DayClick(cell); });
  }
  // The six week rows share the height equally; the header row has no stretch.
  for (int week = 1; week <= 6; ++week) lay->setRowStretch(week, 1);
}

int MonthGrid::FirstCell(const QDate& month) {
  // Qt counts Monday 1 to Sunday 7, so the remainder turns Sunday into 0 and leaves the other days
  // as they are.
  return QDate(month.year(), month.month(), 1).dayOfWeek() % 7;
}

void MonthGrid::LayOut(const QDate& month, int highlightDay, bool boldHighlight) {
  month_ = QDate(month.year(), month.month(), 1);
  // Clears what the previous month left: captions, tags and the holiday colour, which SetHoliday
  // may have put on a cell that now holds another day or none.
  for (int cell = 0; cell < kCells; ++cell) {
    DayButton* b = BtnDays(cell);
    b->SetCaption(QString());
    b->Tag.clear();
    b->SetForeColor(ColumnText(cell));
  }
  const int first = FirstCell(month_);
  const int last = month_.daysInMonth();
  for (int day = 1; day <= last; ++day) {
    // The latest possible start is cell 6 and the longest month has 31 days, so the highest cell
    // used is 6 + 31 - 1 = 36, within the 42.
    DayButton* b = BtnDays(first + day - 1);
    b->SetCaption(QString::number(day));
    b->Tag = QString::number(day);
    const bool lit = day == highlightDay;
    b->SetBackColor(lit ? kHighlightBack : kDayBack);
    if (boldHighlight) b->SetBold(lit);
  }
}

int MonthGrid::CellOfDay(int day) const {
  // Before the first LayOut month_ is a null date, so every day gives -1.
  if (!month_.isValid() || day < 1 || day > month_.daysInMonth()) return -1;
  return FirstCell(month_) + day - 1;
}

void MonthGrid::SetHoliday(int day, const QString& name) {
  const int cell = CellOfDay(day);
  if (cell < 0) return;
  DayButton* b = BtnDays(cell);
  b->SetCaption(QString::number(day) + u' ' + name);
  b->SetForeColor(kHolidayText);
  b->Tag = QString::number(day);
}

void MonthGrid::AppendLine(int day, const QString& line) {
  const int cell = CellOfDay(day);
  if (cell < 0) return;
  DayButton* b = BtnDays(cell);
  b->SetCaption(b->Caption() + QStringLiteral("\r\n") + line);
}

void MonthGrid::HighlightCell(int cell, bool bold) {
  for (int i = 0; i < kCells; ++i) {
    BtnDays(i)->SetBackColor(i == cell ? kHighlightBack : kDayBack);
    if (bold) BtnDays(i)->SetBold(i == cell);
  }
}
