/*
 * Handles the six boxes of a rental period, date, hour and minute for the start and again for the
 * end. Typing runs through PeriodBoxChanged and PeriodBoxKey, which share one box order to move
 * the focus along. CheckPeriodBoxes then judges the whole period and stops at the first fault,
 * reporting it through RefusePeriodBox. PeriodClashes asks the database which goods of a grid are
 * free in that period and returns text about the rest. The boxes themselves hold the state, so
 * each step reads their current text.
 */
#include "orders/PeriodEntry.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "orders/OrderDialogKit.h"
#include "orders/OrderWrite.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QDate>
#include <QLineEdit>

using namespace vb;

namespace orders {

const QString kPeriodClashHead =
    QStringLiteral("대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     ");

void PeriodBoxes::WriteTo(OrderHeader& h) const {
  h.S_Dt = TextOrNull(start[0]->text());
  h.S_Time = TextOrNull(start[1]->text());
  h.S_Min = TextOrNull(start[2]->text());
  h.E_Dt = TextOrNull(end[0]->text());
  h.E_Time = TextOrNull(end[1]->text());
  h.E_Min = TextOrNull(end[2]->text());
}

// Glues the raw texts without trimming or separators, so 2030-03-10, 10 and 00 give
// "2030-03-101000".
QString PeriodBoxes::Joined(bool isStart) const {
  QLineEdit* const* s = isStart ? start : end;
  return s[0]->text() + s[1]->text() + s[2]->text();
}

bool PeriodBoxes::AnyEmpty() const {
  for (int i = 0; i < 3; ++i)
    if (start[i]->text().trimmed().isEmpty() || end[i]->text().trimmed().isEmpty()) return true;
  return false;
}

// The result is signed: 10:00 to 10:00 the next day gives 1440, and an end before the start gives
// a negative number. Zero means either equal points or a date that could not be read, so it
// doesn't prove the period valid.
qint64 PeriodBoxes::Minutes() const {
  const QDateTime s = PeriodPoint(start[0]->text(), start[1]->text(), start[2]->text());
  const QDateTime e = PeriodPoint(end[0]->text(), end[1]->text(), end[2]->text());
  if (!s.isValid() || !e.isValid()) return 0;
  return s.secsTo(e) / 60;
}

// Blanks and the hour and minute suffixes are dropped before the first two characters are read, so
// "9시" gives 9. Text that is no number counts as 0. Only an unreadable date makes the result
// invalid, because QDateTime takes midnight when the time is out of range. UTC keeps daylight
// saving shifts out of the differences.
QDateTime PeriodPoint(const QString& date, const QString& hour, const QString& minute) {
  QString h = hour, m = minute;
  h.remove(u' ').remove(u'시');
  m.remove(u' ').remove(u'분');
  const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("yyyy-MM-dd"));
  const QTime t(h.left(2).toInt(), m.left(2).toInt());
  return QDateTime(d, t, Qt::UTC);
}

// Returns false in every case, so that a check can report and fail in one return statement. The
// guard starts after the message and covers the clearing and the focus change, which can both set
// off the box's own handlers.
bool RefusePeriodBox(QLineEdit* box, const QString& title, const QString& message, bool empty) {
  MsgBox(message, vbCritical, title);
  BusyGuard busy;
  if (empty) box->clear();
  box->setFocus();
  return false;
}

namespace {

// The box after `index` of a side in the order of typing; the end minute
// leads out of the period.
QWidget* NextPeriodBox(const PeriodBoxes& b, bool isStart, int index, QWidget* afterEnd) {
  // Numbers the boxes 0 to 2 for the start and 3 to 5 for the end. The start minute is 2, so its
  // successor 3 becomes end[0].
  const int at = (isStart ? 0 : 3) + index;
  if (at == 5) return afterEnd;
  return at + 1 < 3 ? b.start[at + 1] : b.end[at + 1 - 3];
}

void FocusWhole(QWidget* w) {
  if (!w) return;
  w->setFocus();
  if (auto* line = qobject_cast<QLineEdit*>(w)) SelectAllText(line);
}

}  // namespace

void PeriodBoxChanged(const PeriodBoxes& b, bool isStart, int index, QWidget* afterEnd) {
  QLineEdit* box = b.Box(isStart, index);
  TrapSilently([&] {
    BusyGuard busy;
    if (index == 0) {
      LimitBytes(box, 10);
      // Masking waits for the eighth character, the length of a date typed as bare digits, and the
      // date is judged only once it has ten.
      if (box->text().trimmed().size() > 7) MaskDateInput(box);
      if (box->text().trimmed().size() == 10) {
        if (IsPeriodDate(box->text().trimmed())) {
          QLineEdit* hour = b.Box(isStart, 1);
          if (hour->isVisible()) FocusWhole(hour);
        } else {
          RefuseBadDate(box, QStringLiteral("잘못된 일시"));
        }
      }
    } else {
      LimitBytes(box, 2);
      // A full hour leads to its minute, a full start minute to the end date.
      if (box->text().trimmed().size() == 2) FocusWhole(NextPeriodBox(b, isStart, index, afterEnd));
    }
  });
}

// Returns true when the key is used up here, either refused or spent on Enter's move, and false
// when the box should still get it. Codes 45 to 57 are the digits with '-', '.' and '/'.
bool PeriodBoxKey(const PeriodBoxes& b, bool isStart, int index, int key, QWidget* afterEnd) {
  const bool passes = key < 0 || key == kKeyEnter || key == kKeyBack || key == kKeyTab || (key >= 45 && key <= 57);
  if (!passes) return true;
  if (key != kKeyEnter) return false;
  QWidget* next = NextPeriodBox(b, isStart, index, afterEnd);
  if (next == afterEnd) {
    if (next) next->setFocus();
  } else {
    FocusWhole(next);
  }
  return true;
}

bool CheckPeriodBoxes(const PeriodBoxes& b, bool hasLines, const PeriodRules& rules) {
  auto text = [](QLineEdit* box) { return box->text().trimmed(); };
  const auto fail = RefusePeriodBox;
  // A period may stay incomplete only when the goods list has lines and the rules don't demand
  // every box. Boxes that are filled are still checked below.
  if (!hasLines || rules.requireAll) {
    const struct {
      QLineEdit* box;
      const char* title;
    } required[] = {{b.start[0], "대여 예정일"},       {b.end[0], "반납 예정일"},   {b.start[1], "대여 예정시간"},
                    {b.start[2], "대여 예정시간(분)"}, {b.end[1], "반납 예정시간"}, {b.end[2], "반납 예정시간(분)"}};
    for (const auto& r : required)
      if (text(r.box).isEmpty()) {
        const QString title = QString::fromUtf8(r.title);
        return fail(r.box, title, title + QStringLiteral("를 입력하여 주십시오!"), false);
      }
  }
  const QString badStart = QStringLiteral("잘못된 대여 예정일입니다. 다시 입력하여 주십시오!");
  const QString sd = text(b.start[0]), ed = text(b.end[0]);
  if (!sd.isEmpty() && !IsPeriodDate(sd)) return fail(b.start[0], QStringLiteral("대여 예정일"), badStart, true);
  if (!ed.isEmpty() && !IsPeriodDate(ed))
    return fail(b.end[0], QStringLiteral("반납 예정일"), QStringLiteral("잘못된 반납 예정일입니다. 다시 입력하여 주십시오!"), true);
  if (sd.size() == 10 && ed.size() == 10 && sd > ed) return fail(b.start[0], QStringLiteral("대여 예정일"), badStart, true);
  const QString sh = text(b.start[1]), eh = text(b.end[1]), sm = text(b.start[2]), em = text(b.end[2]);
  if (!sh.isEmpty() && !IsHourText(sh))
    return fail(b.start[1], QStringLiteral("대여 예정시간"),
                QStringLiteral("잘못된 대여 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!"), true);
  if (!eh.isEmpty() && !IsHourText(eh))
    return fail(b.end[1], QStringLiteral("반납 예정시간"),
                QStringLiteral("잘못된 반납 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!"), true);
  if (!sm.isEmpty() && !IsMinuteText(sm))
    return fail(b.start[2], QStringLiteral("대여 예정시간(분)"),
                QStringLiteral("잘못된 대여 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!"), true);
  if (!em.isEmpty() && !IsMinuteText(em))
    return fail(b.end[2], QStringLiteral("반납 예정시간(분)"),
                QStringLiteral("잘못된 반납 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!"), true);
  // A return at or before the start books nothing: refused, also on one
  // date with an earlier hour, for new and stored orders alike.
  if (sd.isEmpty() || ed.isEmpty() || sh.isEmpty() || eh.isEmpty() || sm.isEmpty() || em.isEmpty()) return true;
  // Fixed-width parts let plain text comparison follow time: on 2030-03-10, an end of 09:50 gives
  // "2030-03-100950", which sorts before a start of 10:00, "2030-03-101000".
  const QString s = sd + sh + sm, e = ed + eh + em;
  if (e > s) return true;
  if (!rules.reservationTexts)
    return fail(b.end[0], QStringLiteral("대여기간"), QStringLiteral("잘못된 대여기간입니다. 다시 선택하여 주십시오!"), false);
  // With the reservation texts, a reversed period clears the start date, while an equal start and
  // end gets its own message and keeps the boxes as typed.
  if (e < s) return fail(b.start[0], QStringLiteral("대여 예정일"), badStart, true);
  return fail(b.end[0], QStringLiteral("대여기간"),
              QStringLiteral("잘못된 대여기간입니다. 대여기간이 동일합니다. 다시 선택하여 주십시오!"), false);
}

// Builds one text line for each grid row whose goods key is not among the free ones, with the name
// from column 2 and the serial number from column 3. A blank rentKey is handed to the lookup as a
// null value instead of the number 0.
QString PeriodClashes(const PeriodBoxes& b, Spread* grid, const QString& rentKey) {
  QString clashes;
  Trap([&] {
    BusyGuard busy;
    if (!DBOpenConnection()) DBOpenConnection();
    const QString key = rentKey.trimmed();
    // Every line in one check; one that could not run is no pass: each line counts as taken.
    QSet<qint64> free;
    LookUpFreeGoods(GridGoodsKeys(grid), b.start[0]->text().trimmed(),
                    b.start[1]->text().trimmed() + b.start[2]->text().trimmed(), b.end[0]->text().trimmed(),
                    b.end[1]->text().trimmed() + b.end[2]->text().trimmed(),
                    key.isEmpty() ? QVariant() : QVariant(key.toLongLong()), free);
    for (int r = 1; r <= grid->MaxRows(); ++r) {
      // A row without an item books nothing.
      const QString good = GetCellText(grid, 1, r);
      if (good.isEmpty() || free.contains(good.toLongLong())) continue;
      clashes += QStringLiteral("※ 예약불가 상품 : ") + GetCellText(grid, 2, r) + QStringLiteral(", 시리얼넘버 : ") +
                 GetCellText(grid, 3, r) + kCrlf;
    }
    DBCloseAll();
  });
  return clashes;
}

}  // namespace orders
