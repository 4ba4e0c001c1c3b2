/*
 * Gives the shared occupancy board a scale of months: the overrides supply the unit choices, the
 * base date, the headers, the period and the bar positions. The base date starts on January 1 and
 * moves by whole years, so the code here can use its year alone. LayoutTimeColumns and BarColumns
 * both count months from kFirstTimeCol, twelve to a year, and must stay in step or bars would
 * stand under the wrong headings.
 */
#include "occupancy/frmCurOrderMonth.h"

#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

FORM_FACTORY(frmCurOrderMonth);

namespace {
const QString kMonthlyBoardHelp = QStringLiteral(
    "단위 : 기준연도로 부터 표시되는 연도 ex) 기준연도 : 2010년, 2년 선택시 2011년까지 [표기    : 예약     : 대여]");
constexpr quint32 kMonthlyGrey = Spread::Rgb(192, 192, 192);

// The month of a minute as a count of months; -1 when it is none.
int MonthlyMonthOf(qint64 minute) {
  // The sign is tested before dividing because -1 / 1440 is 0 in integer division, and Julian day
  // 0 is a valid date.
  const QDate d = minute < 0 ? QDate() : QDate::fromJulianDay(minute / 1440);
  return d.isValid() ? d.year() * 12 + d.month() - 1 : -1;
}
}  // namespace

frmCurOrderMonth::frmCurOrderMonth()
    : OccupancyBoard(QStringLiteral("frmCurOrderMonth"), QStringLiteral("월별 대여현황"), kMonthlyBoardHelp) {
  goodsLook_.serialCode = true;
  goodsLook_.codeWidth = 30;  // a serial of up to 16 characters, "/" and a 13-digit bar code
  goodsLook_.defaultWidth = 5;
  // Year moves only.
  BtnMoveMonth(2)->hide();
  BtnMoveMonth(3)->hide();
  PlMonth->setMinimumWidth(80);
}

void frmCurOrderMonth::FillUnits(int* selected) {
  // The title row stands for one year, the board's first choice.
  const struct {
    const char* text;
    int years;
  } units[] = {{"단위", 1}, {"1년", 1}, {"2년", 2}, {"3년", 3}, {"4년", 4}, {"5년", 5}};
  for (const auto& u : units) CbUnit->addItem(QString::fromUtf8(u.text), u.years);
  *selected = 1;
}

QDate frmCurOrderMonth::InitialBase() const { return QDate(appclock::Today().year(), 1, 1); }

QDate frmCurOrderMonth::MovedBase(int index, const QDate& base) const {
  return index == 0 ? base.addYears(-1) : index == 1 ? base.addYears(1) : base;
}

QString frmCurOrderMonth::BaseCaption(const QDate& date) const { return date.toString(QStringLiteral("yyyy년")); }

void frmCurOrderMonth::LayoutTimeColumns() {
  Spread* s = fpSpread;
  const int baseYear = BaseDate().year(), years = Units();
  s->SetCellBorder(4, -1, 4, -1, Spread::BorderTypeRight, kMonthlyGrey, Spread::BorderStyleSolid);
  for (int y = 1; y <= years; ++y) {
    // The second year starts twelve columns after the first, so with a first time column of 5 it
    // begins at 17.
    const int c = kFirstTimeCol + 12 * (y - 1);
    s->AddCellSpan(c, Spread::SpreadHeader, 12, 1);
    s->SetText(c, Spread::SpreadHeader, QStringLiteral("%1년").arg(baseYear + y - 1));
    for (int m = 1; m <= 12; ++m) {
      s->SetText(c + m - 1, Spread::SpreadHeader2, QStringLiteral("%1월").arg(m));
      s->SetCellBorder(c + m - 1, -1, c + m - 1, -1, Spread::BorderTypeRight, kMonthlyGrey, Spread::BorderStyleSolid);
    }
  }
}

// The end is January 1 after the last shown year: base 2024 with three units gives 2024-01-01 to
// 2027-01-01.
void frmCurOrderMonth::ShownPeriod(QString* from, QString* until) const {
  const int baseYear = BaseDate().year();
  *from = QStringLiteral("%1-01-01 00:00").arg(baseYear, 4, 10, QLatin1Char('0'));
  *until = QStringLiteral("%1-01-01 00:00").arg(baseYear + Units(), 4, 10, QLatin1Char('0'));
}

QPair<int, int> frmCurOrderMonth::BarColumns(qint64 start, qint64 end, int baseYear, int years) {
  const int first = MonthlyMonthOf(start), last = MonthlyMonthOf(end), origin = baseYear * 12;
  // An end without a month is -1 and falls below an accepted first month, so the second test
  // catches it too.
  if (first < 0 || last < first) return {0, 0};
  const int months = 12 * years;
  if (last < origin || first >= origin + months) return {0, 0};
  // For March to June 2024 on base 2024 the offsets are 2 and 5, giving columns 7 to 10. A start
  // before the base year is raised to offset 0, and a late end is lowered to the last shown month.
  return {kFirstTimeCol + qMax(first - origin, 0), kFirstTimeCol + qMin(last - origin, months - 1)};
}

QPair<int, int> frmCurOrderMonth::BarColumnsOf(qint64 start, qint64 end) const {
  return BarColumns(start, end, BaseDate().year(), Units());
}

int frmCurOrderMonth::RecordCount(int) const { return fpSpread->MaxRows(); }
