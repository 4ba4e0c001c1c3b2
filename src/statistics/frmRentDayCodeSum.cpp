#include "statistics/frmRentDayCodeSum.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/UserAdminView.h"
#include "goods/GoodCategory.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "statistics/StatisticsCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

FORM_FACTORY(frmRentDayCodeSum);

namespace {
const QString kRentDayCategoryTitle = QStringLiteral("   -  대분류  -");
// The third basis is the paid date: a settlement month has no day.
const char* const kRentDayBases[] = {"대여일 기준", "반납일 기준", "입금일 기준", "예약일 기준"};
const statistics::DateBasis kRentDayBasisOf[] = {statistics::DateBasis::RentStart, statistics::DateBasis::Return,
                                                statistics::DateBasis::PaidDate,
                                                statistics::DateBasis::Reservation};
}  // namespace

frmRentDayCodeSum::frmRentDayCodeSum() : Form(QStringLiteral("frmRentDayCodeSum")) {
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(this);
  root->addWidget(Panel1);
  auto* bar = new QHBoxLayout;
  listwindow::BuildToolbar(this, bar, BtnFunc,
                           {{0, QStringLiteral("상세보기")}, {3, QStringLiteral("엑셀(F6)")},
                            {4, QStringLiteral("인쇄(F7)")}, {5, QStringLiteral("닫기(&E)")}},
                           [this](int i) { BtnFunc_Click(i); });
  bar->addStretch();
  root->addLayout(bar);

  auto* search = new QHBoxLayout;
  CbType = new QComboBox(this);
  CbGood = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(CbType);
  search->addWidget(CbGood);
  search->addWidget(TxtSerch, 1);
  search->addWidget(BtnSerch);
  const char* steps[] = {"◀", "▶", "◀◀", "▶▶"};
  for (int i = 0; i < 4; ++i) {
    BtnMoveMonth.Set(i, new QPushButton(QString::fromUtf8(steps[i]), this));
    connect(BtnMoveMonth(i), &QPushButton::clicked, this, [this, i] { BtnMoveMonth_Click(i); });
  }
  PlMonth = new QLabel(this);
  PlMonth->setAlignment(Qt::AlignCenter);
  for (QWidget* w : {static_cast<QWidget*>(BtnMoveMonth(2)), static_cast<QWidget*>(BtnMoveMonth(0)),
                     static_cast<QWidget*>(PlMonth), static_cast<QWidget*>(BtnMoveMonth(1)),
                     static_cast<QWidget*>(BtnMoveMonth(3))})
    search->addWidget(w);
  root->addLayout(search);

  TabControl = new QTabBar(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  commands_ = new statistics::StatisticsCommands(
      this, fpSpread, [this] { return rightModuleCd_; }, [this] { BtnSerch_Click(); });
  auto* views = new QHBoxLayout;
  commands_->BuildViewBoxes(views, CheckView, ChkRate);
  views->addStretch();
  root->addLayout(views);
  root->addWidget(fpSpread, 1);
  auto* sums = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    PlMain.Set(i, new QLabel(this));
    sums->addWidget(PlMain(i));
  }
  root->addLayout(sums);
  DataLoading = listwindow::LoadingNotice(this);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  connect(CbType, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(CbGood, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0) BtnSerch_Click();
  });
  connect(fpSpread, &Spread::DblClick, this, [this](int col, int row) { fpSpread_DblClick(col, row); });
}

QDate frmRentDayCodeSum::Month() const {
  return QDate::fromString(PlMonth->property("Tag").toString() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

void frmRentDayCodeSum::SetMonth(const QDate& first) {
  PlMonth->setText(first.toString(QStringLiteral("yyyy년 MM월")));
  PlMonth->setProperty("Tag", first.toString(QStringLiteral("yyyy-MM")));
}

void frmRentDayCodeSum::Form_Load() {
  SetBusy(-1, this);
  const QDate today = appclock::Today();
  SetMonth(QDate(today.year(), today.month(), 1));
  CbType->clear();
  for (const char* b : kRentDayBases) CbType->addItem(QString::fromUtf8(b));
  CbType->setCurrentIndex(1);
  TitleOnly(CbGood, kRentDayCategoryTitle);
  Trap([this] { InitStatisticsGrid(); });
  statistics::SetPeriodTabs(TabControl, Month(), pDtType == 1, PlMonth->text(), today);
  activateCnt_ = 0;
  SetBusy(0, this);
}

void frmRentDayCodeSum::Form_Activate() {
  if (activateCnt_ == 0) {
    SetMousePointer(vbHourglass);
    gBusy = -1;
    Trap([this] {
      DBOpenConnectionWithRetry();
      SetComboGoodClass(CbGood, 1, QString(), kRentDayCategoryTitle, QString(), QStringLiteral("1"));
      LoadStatistics();
      DBCloseAll();
    });
    gBusy = 0;
    SetMousePointer(vbDefault);
    commands_->ReadColumnGroups();
  }
  ++activateCnt_;
}

void frmRentDayCodeSum::Form_Unload(bool&) {
  DBCloseAll();
  gBusy = 0;
}

statistics::GridRequest frmRentDayCodeSum::Request() const {
  statistics::GridRequest r;
  r.window = const_cast<frmRentDayCodeSum*>(this);
  r.grid = fpSpread;
  r.gType = gType;
  r.byDay = true;
  r.pDtType = pDtType;
  r.revenue = false;
  r.search = TxtSerch->text().trimmed();
  r.category = goodcat::ChosenCode(CbGood);
  r.scope.basis = kRentDayBasisOf[qBound(0, CbType->currentIndex(), 3)];
  const statistics::DayRange tab = statistics::PeriodTabRange(TabControl, qMax(0, TabControl->currentIndex()));
  if (tab.first.isValid()) {
    r.scope.from = tab.first;
    r.scope.to = tab.last.addDays(1);
  } else {
    r.scope.from = Month();
    r.scope.to = r.scope.from.addMonths(1);
  }
  r.scope.agentCd = gAgentCd;
  return r;
}

void frmRentDayCodeSum::InitStatisticsGrid() {
  const statistics::GridTitle t = statistics::InitStatisticsGrid(Request());
  commands_->ApplyView();
  if (t.rightModuleCd.isEmpty()) return;  // no such group: the layout alone
  rightModuleCd_ = t.rightModuleCd;
  SetCaption(t.title);
  Panel1->setText(t.title);
}

void frmRentDayCodeSum::LoadStatistics() {
  if (!CheckRightRead(rightModuleCd_)) return;
  QList<QLabel*> panels;
  for (QLabel* p : PlMain) panels << p;
  statistics::LoadGroupFigures(fpSpread, Request(), Caption(), panels);
}

void frmRentDayCodeSum::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(rightModuleCd_)) return;
  Trap([this] {
    fpSpread->SetReDraw(false);
    InitStatisticsGrid();
    fpSpread->SetReDraw(true);
    DBOpenConnectionWithRetry();
    LoadStatistics();
    DBCloseAll();
  });
  fpSpread->SetReDraw(true);
}

void frmRentDayCodeSum::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  gBusy = -1;
  const int months[] = {-1, 1, -12, 12};
  SetMonth(Month().addMonths(months[qBound(0, index, 3)]));
  statistics::SetPeriodTabs(TabControl, Month(), pDtType == 1, PlMonth->text(), appclock::Today());
  TabControl->setTabText(0, QStringLiteral("    ") + PlMonth->text());
  gBusy = 0;
  SetMousePointer(vbDefault);
  BtnSerch_Click();
}

void frmRentDayCodeSum::CheckView_Click(int n) { commands_->CheckView_Click(n); }

void frmRentDayCodeSum::ChkRate_Click() { commands_->ChkRate_Click(); }

void frmRentDayCodeSum::fpSpread_DblClick(int, int row) {
  statistics::GroupRowDetail(fpSpread, Request(), rightModuleCd_, row, false);
}

void frmRentDayCodeSum::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: statistics::GroupRowDetail(fpSpread, Request(), rightModuleCd_, fpSpread->ActiveRow(), false); break;
    case 3: commands_->Export(); break;
    case 4: commands_->Print(); break;
    case 5: listwindow::CloseWindow(this); break;
    default: break;
  }
}

bool frmRentDayCodeSum::Form_KeyDown(int key, Qt::KeyboardModifiers) { return commands_->KeyDown(key); }
