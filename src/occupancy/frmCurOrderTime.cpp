/*
 * Gives the shared occupancy board a scale of hours and adds two combo boxes that narrow the hours
 * in view. The constructor creates these combos, FillUnits fills them, and LayoutTimeColumns reads
 * them through StartHour and EndHour. A day keeps its 24 columns whatever range is chosen, because
 * hours outside it are hidden and not removed. Column numbers therefore depend on the base date
 * and the hour alone, and bars need no knowledge of the range.
 */
#include "occupancy/frmCurOrderTime.h"

#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

FORM_FACTORY(frmCurOrderTime);

namespace {
const QString kHourlyBoardHelp1 = QStringLiteral(
    "수정 : 해당 기간의 예약 및 대여내역을 더블클릭 하시면 대여내역에 대한 정보를 수정 및 확인을 하실수가 있습니다.");
constexpr quint32 kHourlyDaySeparator = Spread::Rgb(128, 128, 128);
}  // namespace

frmCurOrderTime::frmCurOrderTime()
    : OccupancyBoard(QStringLiteral("frmCurOrderTime"), QStringLiteral("시간별 대여현황"), kDayUnitsHelp) {
  goodsLook_.serialCode = true;
  goodsLook_.codeWidth = 30;  // a serial of up to 16 characters, "/" and a 13-digit bar code
  goodsLook_.defaultWidth = 3.5;
  goodsLook_.verticalLines = true;
  goodsLook_.statusLabel = QStringLiteral("예약상태 : ");
  PlMain(1)->setText(kHourlyBoardHelp1);
  // Day moves only.
  BtnMoveMonth(2)->hide();
  BtnMoveMonth(3)->hide();
  // The new widgets go directly after the unit combo, in the order start hour, tilde, end hour.
  const int at = searchBar_->indexOf(CbUnit) + 1;
  Label1 = new QLabel(QStringLiteral("~"), this);
  for (int i = 0; i < 2; ++i) {
    CbTime.Set(i, new QComboBox(this));
    // The activated signal comes from a user's choice and not from setCurrentIndex, so FillUnits
    // can preset the hours without starting a search.
    connect(CbTime(i), &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  }
  searchBar_->insertWidget(at, CbTime(0));
  searchBar_->insertWidget(at + 1, Label1);
  searchBar_->insertWidget(at + 2, CbTime(1));
}

// Needs both CbTime combos to exist, so it can run only after the constructor has created them.
void frmCurOrderTime::FillUnits(int* selected) {
  const struct {
    const char* text;
    int days;
  } units[] = {{"단위", 3}, {"3일", 3}, {"2일", 2}, {"1일", 1}};
  for (const auto& u : units) CbUnit->addItem(QString::fromUtf8(u.text), u.days);
  *selected = 1;
  // The hour range: the title rows are ordinary choices.
  for (QComboBox* c : {CbTime(0), CbTime(1)}) {
    const QSignalBlocker block(c);
    c->clear();
  }
  CbTime(0)->addItem(QStringLiteral("시작"), 6);
  for (int h = 6; h <= 10; ++h) CbTime(0)->addItem(QStringLiteral("%1시").arg(h, 2, 10, QLatin1Char('0')), h);
  CbTime(1)->addItem(QStringLiteral("마감"), 18);
  for (int h = 18; h <= 24; ++h) CbTime(1)->addItem(QStringLiteral("%1시").arg(h), h);
  for (QComboBox* c : {CbTime(0), CbTime(1)}) {
    const QSignalBlocker block(c);
    // Index 2 is the second real hour after the title row: 7 in the start combo and 19 in the end
    // combo.
    c->setCurrentIndex(2);
  }
}

// The hour comes from the item data, not the text, so the title row counts as 6 here and as 18 in
// the end combo.
int frmCurOrderTime::StartHour() const { return CbTime(0)->currentData().toInt(); }
int frmCurOrderTime::EndHour() const { return CbTime(1)->currentData().toInt(); }

QDate frmCurOrderTime::InitialBase() const { return appclock::Today(); }

QDate frmCurOrderTime::MovedBase(int index, const QDate& base) const {
  return index == 0 ? base.addDays(-1) : index == 1 ? base.addDays(1) : base;
}

void frmCurOrderTime::LayoutTimeColumns() {
  Spread* s = fpSpread;
  const QDate base = BaseDate();
  const int days = Units(), from = StartHour(), to = EndHour();
  for (int i = 1; i <= days; ++i) {
    // Hour h of day i stands in column kFirstTimeCol + b + h: with a first time column of 5, hour
    // 9 of the second day is 5 + 24 + 9 = 38.
    const int b = 24 * (i - 1);
    const QDate day = base.addDays(i - 1);
    s->AddCellSpan(b + kFirstTimeCol, Spread::SpreadHeader, 24, 1);
    s->SetText(b + kFirstTimeCol, Spread::SpreadHeader,
               // The short date as the program writes it everywhere (the date
               // pickers' form), not in the system's language.
               day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" (") +
                   GetWeekdayNm2(day.toString(QStringLiteral("yyyy-MM-dd"))).left(1) + u')');
    s->SetCellBorder(b + 4, -1, b + 4, -1, Spread::BorderTypeRight, kHourlyDaySeparator, Spread::BorderStyleSolid);
    for (int h = 0; h < 24; ++h) {
      s->SetText(b + kFirstTimeCol + h, Spread::SpreadHeader2, QString::number(h));
      // The end hour itself stays visible, so 7 to 19 leaves 13 columns a day. An end of 24 hides
      // nothing in the evening, as the last column is hour 23. This loop only hides columns and
      // does not bring back one hidden for an earlier range.
      if (h < from || h > to) HideCol(s, b + kFirstTimeCol + h);
    }
  }
}
