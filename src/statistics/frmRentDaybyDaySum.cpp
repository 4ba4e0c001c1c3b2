/*
 * Shows sales along a time axis, with one row for each day, week, hour, weekday or year, as pType
 * chooses. Free functions turn that kind and a date into a caption, a key, a step and a list of
 * rows, and the window keeps the current period as a key in PlMonth's Tag. Queries, layout and row
 * conditions all start from that period. The row keys made by PeriodRowsOf() tie results and
 * details to grid rows, so a change of their format must reach RowOfKey() and RowCondition() too.
 */
#include "statistics/frmRentDaybyDaySum.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "goods/GoodCategory.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/StatisticsGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

FORM_FACTORY(frmRentDaybyDaySum);

namespace {
// In the order of the entries that Form_Load() puts into CbType; Query() picks by position, so
// both lists must change together.
const statistics::DateBasis kRentDaybyDayBases[] = {statistics::DateBasis::RentStart, statistics::DateBasis::Return,
                                                    statistics::DateBasis::PaidDate,
                                                    statistics::DateBasis::Reservation};
QString RentDaybyDayIso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// Columns 4 to 36: the total's five, the seven count-and-amount pairs, the
// settlement's five, the other fees' eight, the rate.
const double kRentDaybyDayWidths[] = {6,  9,   9, 9,   9,                               //
                                      6,  8.5, 6, 8.5, 6, 8.5, 6, 8.5, 6, 8.5, 6, 8.5, 6, 8.5,  //
                                      10, 9,   9, 9,   9,                               //
                                      10, 9,   9, 9,   9, 9,   9, 9,                    //
                                      7};
// A width too many or too few stops the build, since LayOutRows() reads the table by column number
// minus 4.
static_assert(std::size(kRentDaybyDayWidths) == statistics::kStatRateCol - 3);
}  // namespace

namespace statistics {

// Clamps to 0 to 4, so a pType of 7 reads as 4 and -1 as 0, and the switches below meet a known
// kind.
PeriodKind PeriodKindOf(qint16 pType) { return PeriodKind(qBound(0, int(pType), 4)); }

QString PeriodTitle(PeriodKind kind) {
  switch (kind) {
    case PeriodKind::Days: return QStringLiteral("일일 매출현황");
    case PeriodKind::Weeks: return QStringLiteral("주간 매출현황");
    case PeriodKind::Hours: return QStringLiteral("시간별 매출현황");
    case PeriodKind::Weekdays: return QStringLiteral("요일별 매출현황");
    case PeriodKind::Years: return QStringLiteral("년별 매출현황");
  }
  return QString();
}

QString PeriodCaption(PeriodKind kind, const QDate& d) {
  switch (kind) {
    case PeriodKind::Hours: return d.toString(QStringLiteral("yyyy년 MM월 dd일"));
    case PeriodKind::Years: return d.toString(QStringLiteral("yyyy년"));
    default: return d.toString(QStringLiteral("yyyy년 MM월"));
  }
}

// Must stay the inverse of PeriodOfKey(). Parts finer than the period are dropped: 17 March 2024
// becomes "2024-03" for a month view and returns as 1 March.
QString PeriodKey(PeriodKind kind, const QDate& d) {
  switch (kind) {
    case PeriodKind::Hours: return RentDaybyDayIso(d);
    case PeriodKind::Years: return d.toString(QStringLiteral("yyyy"));
    default: return d.toString(QStringLiteral("yyyy-MM"));
  }
}

// Fills up what the key leaves out with the first month or day. A key of another kind fails:
// "2024" read as a month gives an invalid date.
QDate PeriodOfKey(PeriodKind kind, const QString& key) {
  switch (kind) {
    case PeriodKind::Hours: return QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    case PeriodKind::Years: return QDate(key.toInt(), 1, 1);
    default: return QDate::fromString(key + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
  }
}

// Even indexes go back and odd ones forward; 0 and 1 are the small step, 2 and 3 the large one.
QDate PeriodStep(PeriodKind kind, const QDate& d, int index) {
  const bool back = index == 0 || index == 2;
  const int n = back ? -1 : 1;
  // Small and large steps are the same for years: each moves the seven-year span by one year.
  if (kind == PeriodKind::Years) return d.addYears(n);
  // Qt keeps the day of the month, or takes the target month's last day.
  if (kind == PeriodKind::Hours) return index < 2 ? d.addDays(n) : d.addMonths(n);
  return index < 2 ? d.addMonths(n) : d.addYears(n);
}

// Builds labels and keys as parallel lists, where entry i belongs to grid row i + 1. Each kind
// must add to both lists together.
PeriodRows PeriodRowsOf(PeriodKind kind, const QDate& period) {
  PeriodRows rows;
  switch (kind) {
    case PeriodKind::Days: {
      const QDate first(period.year(), period.month(), 1);
      for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QString iso = RentDaybyDayIso(first.addDays(d - 1));
        // LayOutRows() takes the weekday from the character after the bracket to colour weekends,
        // so this form of the label matters.
        rows.labels << QString::number(d) + QStringLiteral("일(") + GetWeekdayNm2(iso).left(1) + u')';
        rows.keys << iso;
      }
      break;
    }
    case PeriodKind::Weeks: {
      // Sunday to Saturday; the key keeps all seven dates, the neighbouring
      // months' included.
      const QList<DayRange> weeks = MonthWeeks(period);
      for (int w = 0; w < weeks.size(); ++w) {
        // Qt numbers Monday 1 to Sunday 7, so the remainder by 7 is the number of days since
        // Sunday. 1 March 2024 is a Friday: 5 days back gives 25 February. Later weeks start on a
        // Sunday and move by 0.
        const QDate sunday = weeks[w].first.addDays(-(weeks[w].first.dayOfWeek() % 7));
        QStringList dates;
        for (int i = 0; i < 7; ++i) dates << RentDaybyDayIso(sunday.addDays(i));
        rows.labels << QString::number(w + 1) + QStringLiteral("주차 ");
        // Blanks separate the dates, and both RowOfKey() and RowCondition() split at them.
        rows.keys << dates.join(u' ');
      }
      break;
    }
    case PeriodKind::Hours:
      for (int h = 0; h < 24; ++h) {
        rows.labels << QStringLiteral("%1시").arg(h, 2, 10, QLatin1Char('0'));
        // The label is padded but the key is not: hour 7 shows as 07시 and has the key "7", the
        // form RowOfKey() looks for.
        rows.keys << QString::number(h);
      }
      break;
    case PeriodKind::Weekdays: {
      const char* const names[] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
      for (int i = 0; i < 7; ++i) {
        rows.labels << QString::fromUtf8(names[i]);
        // Sunday is 1 and Saturday 7, the same numbering that RowOfKey() computes from a date.
        rows.keys << QString::number(i + 1);
      }
      break;
    }
    case PeriodKind::Years:
      // The shown year comes first: 2024 gives rows 2024 to 2030, matching the seven years that
      // Query() asks for.
      for (int i = 0; i < 7; ++i) {
        rows.labels << QString::number(period.year() + i) + QStringLiteral("년");
        rows.keys << QString::number(period.year() + i);
      }
      break;
  }
  return rows;
}

}  // namespace statistics

using statistics::PeriodKind;

frmRentDaybyDaySum::frmRentDaybyDaySum()
    : PeriodStatisticsWindow(QStringLiteral("frmRentDaybyDaySum"), QStringLiteral(" 출고율"), [this](QHBoxLayout* bar) {
        // Left to right: a year (a month) back, a month (a day) back, the
        // period, forward, further forward.
        const QString steps[] = {QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("◀◀"),
                                 QStringLiteral("▶▶")};
        // The button numbers follow PeriodStep(), not the places on the bar, where the order is 2,
        // 0, the label, 1, 3.
        for (int i = 0; i < 4; ++i) {
          BtnMoveMonth.Set(i, new QPushButton(steps[i], this));
          connect(BtnMoveMonth(i), &QPushButton::clicked, this, [this, i] { BtnMoveMonth_Click(i); });
        }
        auto* period = new QLabel(this);
        period->setAlignment(Qt::AlignCenter);
        period->setMinimumWidth(140);
        bar->addWidget(BtnMoveMonth(2));
        bar->addWidget(BtnMoveMonth(0));
        bar->addWidget(period);
        bar->addWidget(BtnMoveMonth(1));
        bar->addWidget(BtnMoveMonth(3));
        return period;
      }) {
  commands_->SetExportHeadingRows(2);
  branchBlanks_[0] = 4;
  branchBlanks_[1] = 3;
}

PeriodKind frmRentDaybyDaySum::Kind() const { return statistics::PeriodKindOf(pType); }

// Reads the Tag by the current kind, so pType must not change between SetPeriod() and this call.
QDate frmRentDaybyDaySum::Period() const {
  return statistics::PeriodOfKey(Kind(), PlMonth->property("Tag").toString());
}

// The text is for the user only; code reads the period back from the Tag.
void frmRentDaybyDaySum::SetPeriod(const QDate& d) {
  PlMonth->setText(statistics::PeriodCaption(Kind(), d));
  PlMonth->setProperty("Tag", statistics::PeriodKey(Kind(), d));
}

// The period and the combo boxes are filled before LayOut(), because the rows and the query are
// worked out from them.
void frmRentDaybyDaySum::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    const QString title = statistics::PeriodTitle(Kind());
    SetCaption(title);
    Panel1->setText(title);
    SetPeriod(appclock::Today());
    CbType->clear();
    CbType->addItems({QStringLiteral("대여일 기준"), QStringLiteral("반납일 기준")});
    // Only the rental start and the return have an hour.
    if (Kind() != PeriodKind::Hours) CbType->addItems({QStringLiteral("입금일 기준"), QStringLiteral("예약일 기준")});
    // Starts on the return date, a basis that the hour view offers as well.
    CbType->setCurrentIndex(1);
    TitleOnly(CbGood, CategoryTitle());
    LayOut();
  });
  activateCnt_ = 0;
  busy.Release();
  SetMousePointer(vbDefault);
}

// Describes the whole grid as one range whose end is exclusive. The hour view of 17 March runs
// from the 17th to the 18th, a month view of March 2024 from 1 March to 1 April.
statistics::MeasureQuery frmRentDaybyDaySum::Query() const {
  statistics::MeasureQuery q;
  const QDate p = Period();
  switch (Kind()) {
    case PeriodKind::Hours:
      q.key = statistics::RowKey::Hour;
      q.from = p;
      q.to = p.addDays(1);
      break;
    case PeriodKind::Years:
      q.key = statistics::RowKey::Year;
      q.from = QDate(p.year(), 1, 1);
      q.to = q.from.addYears(7);
      break;
    default:
      // Weeks and weekdays add up the month's days.
      q.key = statistics::RowKey::Day;
      q.from = QDate(p.year(), p.month(), 1);
      q.to = q.from.addMonths(1);
      break;
  }
  // The clamp turns -1, no selection, into the rental start.
  q.basis = kRentDaybyDayBases[qBound(0, CbType->currentIndex(), 3)];
  q.agentCd = gAgentCd;
  q.category = goodcat::ChosenCode(CbGood);
  q.branchTab = statistics::BranchTabOf(TabControl, TabControl->currentIndex());
  return q;
}

// Starts from the grid's own query, so basis, category and branch stay the same, and then narrows
// it to what the row stands for.
statistics::OrderCondition frmRentDaybyDaySum::RowCondition(int row) const {
  statistics::OrderCondition c;
  c.scope = Query();
  const QString key = fpSpread->GetText(statistics::kStatKeyCol, row).trimmed();
  switch (Kind()) {
    case PeriodKind::Days:
      c.scope.from = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
      c.scope.to = c.scope.from.addDays(1);
      break;
    case PeriodKind::Weeks: {
      // The week as its row counts it: its dates within the month.
      const QStringList dates = key.split(u' ', Qt::SkipEmptyParts);
      // Without dates in the key the condition keeps the whole month.
      if (dates.isEmpty()) break;
      // Cuts the week to the month. The first week of March 2024 has the key dates 25 February to
      // 2 March and becomes 1 March up to, but not including, 3 March. The last one, 31 March to 6
      // April, ends at 1 April.
      c.scope.from = qMax(c.scope.from, QDate::fromString(dates.first(), QStringLiteral("yyyy-MM-dd")));
      c.scope.to = qMin(c.scope.to, QDate::fromString(dates.last(), QStringLiteral("yyyy-MM-dd")).addDays(1));
      break;
    }
    // The date range stays the whole day here, and the whole month for weekdays; the extra field
    // picks the row's share of it.
    case PeriodKind::Hours: c.scope.hour = key.toInt(); break;
    case PeriodKind::Weekdays: c.scope.weekday = key.toInt(); break;
    case PeriodKind::Years:
      c.scope.from = QDate(key.toInt(), 1, 1);
      c.scope.to = c.scope.from.addYears(1);
      break;
  }
  return c;
}

void frmRentDaybyDaySum::LayOutRows() {
  const statistics::PeriodRows rows = statistics::PeriodRowsOf(Kind(), Period());
  statistics::InitPeriodGrid(fpSpread, rows.labels, rows.keys);
  // This window's own widths of columns 4 to 36, and its labels centred.
  for (int c = 4; c <= statistics::kStatRateCol; ++c) fpSpread->SetColWidth(c, kRentDaybyDayWidths[c - 4]);
  fpSpread->SetRow(-1);  // the whole column
  SetColAlign(fpSpread, 1, 2);
  // Overrides the width of the label column for weeks only.
  if (Kind() == PeriodKind::Weeks) fpSpread->SetColWidth(1, 15);
  if (Kind() == PeriodKind::Days)
    for (int r = 1; r <= rows.labels.size(); ++r) {
      // From a label such as "2일(토)" this takes the "토": Saturdays turn blue, Sundays red.
      const QString day = rows.labels[r - 1].section(u'(', 1).left(1);
      if (day == QStringLiteral("토")) SetCellColor(fpSpread, 1, r, 0, Spread::Rgb(0, 0, 255));
      else if (day == QStringLiteral("일")) SetCellColor(fpSpread, 1, r, 0, Spread::Rgb(255, 0, 0));
    }
}

bool frmRentDaybyDaySum::WithRevenue() const { return Kind() != PeriodKind::Hours; }

// Finds the grid row for a key of the query's result; 0 means that no row takes it.
int frmRentDaybyDaySum::RowOfKey(const QString& key) const {
  // A day or a year as the key column keeps it, an hour "00" to "23" by its
  // number, a day by its weekday (Sunday 1).
  QString token = key;
  if (Kind() == PeriodKind::Hours) {
    bool number = false;
    const int h = key.toInt(&number);
    // Hours must have two characters: "07" passes and becomes "7", while "7" or "ab" finds no row.
    if (key.size() != 2 || !number) return 0;
    token = QString::number(h);
  } else if (Kind() == PeriodKind::Weekdays) {
    const QDate d = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return 0;
    // Sunday, 7 in Qt, becomes 1; Monday becomes 2 and Saturday 7.
    token = QString::number(d.dayOfWeek() % 7 + 1);
  }
  // The last row is left out of the search. Splitting compares whole tokens, so hour "1" can't
  // match "10", and a week row matches each of its seven dates.
  for (int r = 1; r < fpSpread->MaxRows(); ++r)
    if (fpSpread->GetText(statistics::kStatKeyCol, r).split(u' ').contains(token)) return r;
  return 0;
}

void frmRentDaybyDaySum::BtnMoveMonth_Click(int index) {
  // A click during other work is dropped, not queued.
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([&] {
      // Period() is read before SetPeriod() overwrites the Tag, so the step starts from the period
      // on show.
      SetPeriod(statistics::PeriodStep(Kind(), Period(), qBound(0, index, 3)));
      // Tab 0 still means all branches.
      TabControl->setTabText(0, QStringLiteral("    ") + PlMonth->text() + QStringLiteral("    "));
    });
  }
  SetMousePointer(vbDefault);
  // Runs after the block, when this guard has ended and the Tag holds the new period.
  BtnSerch_Click();
}

