// The planned period of the order forms (the rental order form and the
// client firm's reservation form): six boxes, a date, an hour and a minute
// for the start and the end. What they accept while typed, where Enter and a
// full box lead, the check of the whole period and the re-check of the goods
// lines after it moved.
#pragma once
#include <QDateTime>
#include <QString>

class QLineEdit;
class QWidget;
class Spread;

namespace orders {

struct OrderHeader;

struct PeriodBoxes {
  QLineEdit* start[3];  // txtSDt(0..2): date, hour, minute
  QLineEdit* end[3];    // txtEDt(0..2)
  QLineEdit* Box(bool isStart, int index) const { return isStart ? start[index] : end[index]; }
  // Date, hour and minute of one side joined, untrimmed ("2024-03-1014" "00").
  QString Joined(bool isStart) const;
  bool AnyEmpty() const;
  // Minutes from start to end; 0 when either side is incomplete.
  qint64 Minutes() const;
  // The six boxes into the order's period, each trimmed or NULL when blank.
  void WriteTo(OrderHeader& h) const;
};

// "YYYY-MM-DD", "HH", "MM" as one point of time (blanks and "시"/"분" ignored).
QDateTime PeriodPoint(const QString& date, const QString& hour, const QString& minute);

// A refused entry: its message under `title`, then the box (emptied when
// `empty`) takes the focus with the busy flag held. Returns false.
bool RefusePeriodBox(QLineEdit* box, const QString& title, const QString& message, bool empty);

// Change of a period box while the form is shown and not busy: the length
// limit, the date mask and its check, and the move to the next box once a
// box is full; the end minute leads to `afterEnd`.
void PeriodBoxChanged(const PeriodBoxes& b, bool isStart, int index, QWidget* afterEnd);
// A key in a period box: true when it is dropped. Only "-", ".", "/", the
// digits, Enter, Tab and Backspace pass; Enter moves along the six boxes and
// from the end minute to `afterEnd`. `key` is the classic character code
// (-1 for keys without one).
bool PeriodBoxKey(const PeriodBoxes& b, bool isStart, int index, int key, QWidget* afterEnd);

// How the whole-period check treats its fields.
struct PeriodRules {
  bool requireAll = false;  // the six boxes are required even with goods lines
  // The end must come after the start to the minute. The order form refuses
  // an end at or before the start with one message; the reservation form
  // names a start after the end as a wrong start and an equal end as an
  // empty period.
  bool reservationTexts = false;
};
// The format, order and (with `rules.requireAll` or no lines) presence of
// the six boxes; on false its one message is shown and the box focused.
bool CheckPeriodBoxes(const PeriodBoxes& b, bool hasLines, const PeriodRules& rules);

// The goods lines of `grid` (goods key column 1, name 2, serial or approval
// column 3) that are not free for the boxes' period, leaving the order
// `rentKey` (empty: a new order) out: one "※ 예약불가 상품 : …" line each,
// ending in CR LF. A check that could not run counts as taken. Holds the
// busy flag and opens and closes the tenant connection.
QString PeriodClashes(const PeriodBoxes& b, Spread* grid, const QString& rentKey);
// The head of the message that shows those lines.
extern const QString kPeriodClashHead;

}  // namespace orders
