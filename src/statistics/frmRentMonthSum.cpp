/*
 * Fits the shared period window to one year shown as twelve month rows and a totals row. The year
 * lives in the Tag of PlMonth: Form_Load and the step buttons set it, and the query, the row
 * lookup and the detail condition read it back. It must therefore be set before any of those run.
 * The detail of a row starts from the same query as the grid, so both keep the same basis, branch
 * and category.
 */
#include "statistics/frmRentMonthSum.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "goods/GoodCategory.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/StatisticsCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(frmRentMonthSum);

namespace {
const QString kRentMonthSumCaption = QStringLiteral("월별 매출현황");
// Indexed by the position in CbType, so the order must match the entries added in Form_Load, and
// the upper bound of 3 in Query must follow the length.
const statistics::DateBasis kRentMonthSumBases[] = {statistics::DateBasis::RentStart, statistics::DateBasis::Return,
                                                    statistics::DateBasis::Settlement,
                                                    statistics::DateBasis::Reservation};
}  // namespace

frmRentMonthSum::frmRentMonthSum()
    : PeriodStatisticsWindow(QStringLiteral("frmRentMonthSum"), QStringLiteral(" 출고율 보기"), [this](QHBoxLayout* bar) {
        return listwindow::BuildYearBar(this, bar, BtnMoveMonth, [this](int i) { BtnMoveMonth_Click(i); });
      }) {
  SetCaption(kRentMonthSumCaption);
  Panel1->setText(kRentMonthSumCaption);
}

void frmRentMonthSum::Form_Load() {
  BusyGuard busy(this);
  listwindow::ShowYear(PlMonth, TabControl, appclock::Today().year(), false);
  CbType->clear();
  CbType->addItems({QStringLiteral("대여일 기준"), QStringLiteral("반납일 기준"), QStringLiteral("정산월 기준"),
                    QStringLiteral("예약일 기준")});
  CbType->setCurrentIndex(1);
  TitleOnly(CbGood, CategoryTitle());
  Trap([this] { LayOut(); });
  activateCnt_ = 0;
}

statistics::MeasureQuery frmRentMonthSum::Query() const {
  statistics::MeasureQuery q;
  q.key = statistics::RowKey::Month;
  // The clamp turns the -1 of a combo box without a selection into 0, which keeps the index inside
  // the array.
  q.basis = kRentMonthSumBases[qBound(0, CbType->currentIndex(), 3)];
  const int year = PlMonth->property("Tag").toInt();
  q.from = QDate(year, 1, 1);
  // The end is the first day after the year: 2024 gives 2024-01-01 to 2025-01-01.
  q.to = q.from.addYears(1);
  q.agentCd = gAgentCd;
  q.category = goodcat::ChosenCode(CbGood);
  q.branchTab = statistics::BranchTabOf(TabControl, TabControl->currentIndex());
  return q;
}

void frmRentMonthSum::LayOutRows() {
  statistics::InitPeriodGrid(fpSpread, statistics::MonthLabels());
  fpSpread->SetRow(-1);  // the whole column: the months and the totals centred
  SetColAlign(fpSpread, 1, Spread::TypeHAlignCenter);
}

// Needs the year as well as the key: with 2024 shown, 2024-03 is row 3 and 2023-03 has no row.
int frmRentMonthSum::RowOfKey(const QString& key) const {
  return statistics::MonthRowOf(key, PlMonth->property("Tag").toInt());
}

void frmRentMonthSum::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  {
    // The block ends the guard before BtnSerch_Click, so the search runs outside it and reads the
    // year just stored.
    BusyGuard busy;
    const int year = PlMonth->property("Tag").toInt() + (index == 0 ? -1 : 1);
    listwindow::ShowYear(PlMonth, TabControl, year, true);
  }
  SetMousePointer(vbDefault);
  BtnSerch_Click();
}

statistics::OrderCondition frmRentMonthSum::RowCondition(int row) const {
  // The month on the basis column, with the tab, the branch and the category.
  statistics::OrderCondition c;
  c.scope = Query();
  // The row number serves as the month, so it must be 1 to 12; the totals row, 13, would give an
  // invalid date. Row 12 of 2024 runs from 2024-12-01 to 2025-01-01.
  c.scope.from = QDate(c.scope.from.year(), row, 1);
  c.scope.to = c.scope.from.addMonths(1);
  return c;
}
