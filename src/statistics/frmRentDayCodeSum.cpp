/*
 * Shows grouped sales for one month, or for one day or week of it, on top of
 * GroupStatisticsWindow. The month lives in the PlMonth label's Tag as yyyy-MM. Loading and the
 * arrow buttons write it and then rebuild the period tabs from it, and a request turns the
 * selected tab into a date range. The tabs must follow each month change before the next search,
 * or the search would use the old month's dates.
 */
#include "statistics/frmRentDayCodeSum.h"

#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "statistics/StatisticsCommands.h"

#include <QLabel>
#include <QTabBar>

FORM_FACTORY(frmRentDayCodeSum);

// The third basis is the paid date: a settlement month has no day.
frmRentDayCodeSum::frmRentDayCodeSum()
    : GroupStatisticsWindow(QStringLiteral("frmRentDayCodeSum"),
                            {QStringLiteral("   -  대분류  -"),
                             {QStringLiteral("대여일 기준"), QStringLiteral("반납일 기준"), QStringLiteral("입금일 기준"),
                              QStringLiteral("예약일 기준")},
                             {statistics::DateBasis::RentStart, statistics::DateBasis::Return,
                              statistics::DateBasis::PaidDate, statistics::DateBasis::Reservation},
                             false},
                            {2, 0, 1, 3},
                            {QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("◀◀"), QStringLiteral("▶▶")}) {}

// Adds day 01 to the Tag, so "2024-03" gives 1 March 2024; an empty Tag gives an invalid date.
QDate frmRentDayCodeSum::Month() const {
  return QDate::fromString(PlMonth->property("Tag").toString() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

void frmRentDayCodeSum::SetMonth(const QDate& first) {
  PlMonth->setText(first.toString(QStringLiteral("yyyy년 MM월")));
  PlMonth->setProperty("Tag", first.toString(QStringLiteral("yyyy-MM")));
}

void frmRentDayCodeSum::Form_Load() {
  BusyGuard busy(this);
  const QDate today = appclock::Today();
  SetMonth(QDate(today.year(), today.month(), 1));
  statistics::SetPeriodTabs(TabControl, Month(), pDtType == 1, PlMonth->text(), today);
  LoadSearchBar();
  activateCnt_ = 0;
}

statistics::GridRequest frmRentDayCodeSum::Request() const {
  statistics::GridRequest r = BaseRequest();
  r.byDay = true;
  r.pDtType = pDtType;
  r.revenue = false;
  // With no tab selected the index is -1 and counts as tab 0.
  const statistics::DayRange tab = statistics::PeriodTabRange(TabControl, qMax(0, TabControl->currentIndex()));
  if (tab.first.isValid()) {
    r.scope.from = tab.first;
    // The end is exclusive: a week of 3 to 9 March asks up to 10 March.
    r.scope.to = tab.last.addDays(1);
  } else {
    r.scope.from = Month();
    r.scope.to = r.scope.from.addMonths(1);
  }
  return r;
}

void frmRentDayCodeSum::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  {
    // The block ends this guard before BtnSerch_Click() runs.
    BusyGuard busy;
    const int months[] = {-1, 1, -12, 12};
    // Index 2 steps -12 months, so 2024-04 becomes 2023-04.
    SetMonth(Month().addMonths(months[qBound(0, index, 3)]));
    statistics::SetPeriodTabs(TabControl, Month(), pDtType == 1, PlMonth->text(), appclock::Today());
    TabControl->setTabText(0, QStringLiteral("    ") + PlMonth->text());
  }
  SetMousePointer(vbDefault);
  BtnSerch_Click();
}
