#include "statistics/frmRentSum.h"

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

FORM_FACTORY(frmRentSum);

namespace {
const QString kRentSumCategoryTitle = QStringLiteral("    -  대분류  -");
const char* const kRentSumBases[] = {"대여일 기준", "반납일 기준", "정산월 기준", "예약일 기준"};
const statistics::DateBasis kRentSumBasisOf[] = {statistics::DateBasis::RentStart, statistics::DateBasis::Return,
                                                statistics::DateBasis::Settlement,
                                                statistics::DateBasis::Reservation};

QString RentSumMonthTab(int month) {
  const QString m = month < 10 ? QString::number(month) + u' ' : QString::number(month);
  return QStringLiteral("    ") + m + QStringLiteral("월    ");
}
}  // namespace

frmRentSum::frmRentSum() : Form(QStringLiteral("frmRentSum")) {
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
  BtnMoveMonth.Set(0, new QPushButton(QStringLiteral("◀"), this));
  PlMonth = new QLabel(this);
  PlMonth->setAlignment(Qt::AlignCenter);
  BtnMoveMonth.Set(1, new QPushButton(QStringLiteral("▶"), this));
  search->addWidget(BtnMoveMonth(0));
  search->addWidget(PlMonth);
  search->addWidget(BtnMoveMonth(1));
  root->addLayout(search);
  for (int i = 0; i < 2; ++i)
    connect(BtnMoveMonth(i), &QPushButton::clicked, this, [this, i] { BtnMoveMonth_Click(i); });

  TabControl = new QTabBar(this);
  TabControl->addTab(QString(7, u' ') + QStringLiteral("전 체") + QString(7, u' '));
  for (int m = 1; m <= 12; ++m) TabControl->addTab(RentSumMonthTab(m));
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

void frmRentSum::SetYear(int year) {
  PlMonth->setText(QString::number(year) + QStringLiteral("년"));
  PlMonth->setProperty("Tag", QString::number(year));
}

void frmRentSum::Form_Load() {
  SetBusy(-1, this);
  const QDate today = appclock::Today();
  SetYear(today.year());
  CbType->clear();
  for (const char* b : kRentSumBases) CbType->addItem(QString::fromUtf8(b));
  CbType->setCurrentIndex(1);
  TitleOnly(CbGood, kRentSumCategoryTitle);
  TabControl->setCurrentIndex(today.month());
  Trap([this] { InitStatisticsGrid(); });
  activateCnt_ = 0;
  SetBusy(0, this);
}

void frmRentSum::Form_Activate() {
  if (activateCnt_ == 0) {
    // Refused, the next activation asks again.
    if (!CheckRightRead(rightModuleCd_)) return;
    SetMousePointer(vbHourglass);
    gBusy = -1;
    DataLoading->show();
    DataLoading->repaint();
    Trap([this] {
      DBOpenConnectionWithRetry();
      SetComboGoodClass(CbGood, 1, QString(), kRentSumCategoryTitle, QString(), QStringLiteral("1"));
      LoadStatistics();
      DBCloseAll();
    });
    gBusy = 0;
    SetMousePointer(vbDefault);
    commands_->ReadColumnGroups();
    DataLoading->hide();
  }
  ++activateCnt_;
}

void frmRentSum::Form_Unload(bool&) {
  DBCloseAll();
  gBusy = 0;
}

statistics::GridRequest frmRentSum::Request() const {
  statistics::GridRequest r;
  r.window = const_cast<frmRentSum*>(this);
  r.grid = fpSpread;
  r.gType = gType;
  r.search = TxtSerch->text().trimmed();
  r.category = goodcat::ChosenCode(CbGood);
  const int year = PlMonth->property("Tag").toInt();
  const int tab = qMax(0, TabControl->currentIndex());
  r.scope.basis = kRentSumBasisOf[qBound(0, CbType->currentIndex(), 3)];
  r.scope.from = QDate(year, tab == 0 ? 1 : tab, 1);
  r.scope.to = tab == 0 ? r.scope.from.addYears(1) : r.scope.from.addMonths(1);
  r.scope.agentCd = gAgentCd;
  return r;
}

void frmRentSum::InitStatisticsGrid() {
  const statistics::GridTitle t = statistics::InitStatisticsGrid(Request());
  commands_->ApplyView();
  if (t.rightModuleCd.isEmpty()) return;  // no such group: the layout alone
  rightModuleCd_ = t.rightModuleCd;
  SetCaption(t.title);
  Panel1->setText(t.title);
}

void frmRentSum::LoadStatistics() {
  QList<QLabel*> panels;
  for (QLabel* p : PlMain) panels << p;
  statistics::LoadGroupFigures(fpSpread, Request(), Caption(), panels);
  DataLoading->hide();
}

void frmRentSum::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(rightModuleCd_)) return;
  DataLoading->show();
  DataLoading->repaint();
  Trap([this] {
    fpSpread->SetReDraw(false);
    InitStatisticsGrid();
    fpSpread->SetReDraw(true);
    DBOpenConnectionWithRetry();
    LoadStatistics();
    DBCloseAll();
  });
  fpSpread->SetReDraw(true);
  DataLoading->hide();
}

void frmRentSum::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  gBusy = -1;
  const int year = PlMonth->property("Tag").toInt() + (index == 0 ? -1 : 1);
  SetYear(year);
  TabControl->setTabText(0, QStringLiteral("    ") + QString::number(year) + QStringLiteral("년도    "));
  gBusy = 0;
  SetMousePointer(vbDefault);
  BtnSerch_Click();
}

void frmRentSum::CheckView_Click(int n) { commands_->CheckView_Click(n); }

void frmRentSum::ChkRate_Click() { commands_->ChkRate_Click(); }

void frmRentSum::fpSpread_DblClick(int, int row) {
  statistics::GroupRowDetail(fpSpread, Request(), rightModuleCd_, row, true);
}

void frmRentSum::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: statistics::GroupRowDetail(fpSpread, Request(), rightModuleCd_, fpSpread->ActiveRow(), true); break;
    case 3: commands_->Export(); break;
    case 4: commands_->Print(); break;
    case 5: listwindow::CloseWindow(this); break;
    default: break;
  }
}

bool frmRentSum::Form_KeyDown(int key, Qt::KeyboardModifiers) { return commands_->KeyDown(key); }
