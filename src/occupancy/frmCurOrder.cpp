/*
 * Gives the shared occupancy board its daily form: the choice of how many days to show, the first
 * date, the steps of the move buttons and the day headers. The base class owns the grid and calls
 * these overrides; Units and BaseDate hand back the current choice to the layout.
 */
#include "occupancy/frmCurOrder.h"

#include "core/ModFuncPublic.h"
#include "core/ErrorTrap.h"
#include "core/ListWindow.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>

FORM_FACTORY(frmCurOrder);

frmCurOrder::frmCurOrder() : OccupancyBoard(QStringLiteral("frmCurOrder"), QStringLiteral("일별 대여현황"), kDayUnitsHelp) {}

void frmCurOrder::FillUnits(int* selected) {
  const struct {
    const char* text;
    int days;
  } units[] = {{"단위", 30}, {"30일", 30}, {"20일", 20}, {"10일", 10}, {"05일", 5}, {"03일", 3}};
  // Each entry carries its number of days as data. The heading entry "단위" carries 30 too, so
  // picking it still gives a usable range; index 1, "30일", is selected at first.
  for (const auto& u : units) CbUnit->addItem(QString::fromUtf8(u.text), u.days);
  *selected = 1;
}

// Today is the sixth day of the first view.
QDate frmCurOrder::InitialBase() const { return appclock::Today().addDays(-5); }

QDate frmCurOrder::MovedBase(int index, const QDate& base) const {
  switch (index) {
    case 0: return base.addDays(-1);
    case 1: return base.addDays(1);
    case 2: return base.addMonths(-1);  // a missing day lands on the month's last
    default: return base.addMonths(1);
  }
}

void frmCurOrder::LayoutTimeColumns() {
  Spread* s = fpSpread;
  const QDate base = BaseDate(), today = appclock::Today();
  const int days = Units();
  for (int i = 1; i <= days; ++i) {
    // Columns before this day: 0 for the first, 24 for the second, so the second day's mark runs
    // from 28 to 53.
    const int b = 24 * (i - 1);
    const QDate day = base.addDays(i - 1);
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    s->AddCellSpan(b + kFirstTimeCol, Spread::SpreadHeader, 24, 1);
    s->AddCellSpan(b + kFirstTimeCol, Spread::SpreadHeader2, 24, 1);
    s->SetText(b + kFirstTimeCol, Spread::SpreadHeader, GetWeekdayNm2(text).left(1));
    s->SetText(b + kFirstTimeCol, Spread::SpreadHeader2, text.right(2));
    MarkDay(b + 4, b + 29, day == today);
  }
}
