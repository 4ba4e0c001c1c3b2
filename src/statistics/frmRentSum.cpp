/*
 * Keeps the period of a grouped sales window: a year, held in the Tag of PlMonth, and a tab that
 * picks the whole year or one month. Form_Load starts on today's month, and BtnMoveMonth_Click
 * steps the year and searches again. Request turns year and tab into the date range of the base
 * window's request.
 */
#include "statistics/frmRentSum.h"

#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"

#include <QLabel>
#include <QTabBar>

FORM_FACTORY(frmRentSum);

namespace {
QString RentSumMonthTab(int month) {
  const QString m = month < 10 ? QString::number(month) + u' ' : QString::number(month);
  return QStringLiteral("    ") + m + QStringLiteral("월    ");
}
}  // namespace

frmRentSum::frmRentSum()
    : GroupStatisticsWindow(QStringLiteral("frmRentSum"),
                            {QStringLiteral("    -  대분류  -"),
                             {QStringLiteral("대여일 기준"), QStringLiteral("반납일 기준"), QStringLiteral("정산월 기준"),
                              QStringLiteral("예약일 기준")},
                             {statistics::DateBasis::RentStart, statistics::DateBasis::Return,
                              statistics::DateBasis::Settlement, statistics::DateBasis::Reservation},
                             true},
                            {0, 1}, {QStringLiteral("◀"), QStringLiteral("▶")}) {
  TabControl->addTab(QString(7, u' ') + QStringLiteral("전 체") + QString(7, u' '));
  // Tab m stands for month m because tab 0 is the whole year; Form_Load and Request rely on this.
  for (int m = 1; m <= 12; ++m) TabControl->addTab(RentSumMonthTab(m));
}

void frmRentSum::SetYear(int year) {
  PlMonth->setText(QString::number(year) + QStringLiteral("년"));
  // Request and BtnMoveMonth_Click read the year from the Tag, since the suffix in the caption
  // would make toInt give 0.
  PlMonth->setProperty("Tag", QString::number(year));
}

void frmRentSum::Form_Load() {
  BusyGuard busy(this);
  const QDate today = appclock::Today();
  SetYear(today.year());
  TabControl->setCurrentIndex(today.month());
  LoadSearchBar();
  activateCnt_ = 0;
}

statistics::GridRequest frmRentSum::Request() const {
  statistics::GridRequest r = BaseRequest();
  const int year = PlMonth->property("Tag").toInt();
  const int tab = qMax(0, TabControl->currentIndex());
  r.scope.from = QDate(year, tab == 0 ? 1 : tab, 1);
  // The end is the first day after the period: tab 3 of 2024 gives 2024-03-01 to 2024-04-01, tab 0
  // gives 2024-01-01 to 2025-01-01.
  r.scope.to = tab == 0 ? r.scope.from.addYears(1) : r.scope.from.addMonths(1);
  return r;
}

void frmRentSum::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  {
    // The guard ends with this block, so BtnSerch_Click below runs without it.
    BusyGuard busy;
    const int year = PlMonth->property("Tag").toInt() + (index == 0 ? -1 : 1);
    SetYear(year);
    TabControl->setTabText(0, QStringLiteral("    ") + QString::number(year) + QStringLiteral("년도    "));
  }
  SetMousePointer(vbDefault);
  BtnSerch_Click();
}
