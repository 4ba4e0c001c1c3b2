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
const QString kRentMonthSumModule = QStringLiteral("F0000");
const QString kRentMonthSumCaption = QStringLiteral("월별 매출현황");
const QString kRentMonthSumCategoryTitle = QStringLiteral("      -  대분류  -");
const statistics::DateBasis kRentMonthSumBases[] = {statistics::DateBasis::RentStart, statistics::DateBasis::Return,
                                                    statistics::DateBasis::Settlement,
                                                    statistics::DateBasis::Reservation};
}  // namespace

frmRentMonthSum::frmRentMonthSum() : Form(QStringLiteral("frmRentMonthSum")) {
  EnterToNext = false;
  SetCaption(kRentMonthSumCaption);
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(kRentMonthSumCaption, this);
  root->addWidget(Panel1);
  statistics::BuildStatisticsToolbar(this, root, BtnFunc, [this](int i) { BtnFunc_Click(i); });

  auto* search = new QHBoxLayout;
  CbType = new QComboBox(this);
  CbGood = new QComboBox(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(CbType);
  search->addWidget(CbGood);
  search->addWidget(BtnSerch);
  search->addStretch();
  PlMonth = listwindow::BuildYearBar(this, search, BtnMoveMonth, [this](int i) { BtnMoveMonth_Click(i); });
  root->addLayout(search);

  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  commands_ = new statistics::StatisticsCommands(
      this, fpSpread, [] { return kRentMonthSumModule; }, [this] { BtnSerch_Click(); });
  auto* views = new QHBoxLayout;
  commands_->BuildViewBoxes(views, CheckView, ChkRate, QStringLiteral(" 출고율 보기"));
  views->addStretch();
  root->addLayout(views);
  root->addWidget(fpSpread, 1);
  auto* sums = new QHBoxLayout;
  statistics::BuildSummaryPanels(this, sums, PlMain,
                                 {QStringLiteral("매출건수"), QStringLiteral("매출금액"), QStringLiteral("입금금액"),
                                  QStringLiteral("미수금액"), QStringLiteral("부가세")});
  root->addLayout(sums);
  DataLoading = listwindow::LoadingNotice(this);

  statistics::ConnectSearchStarts(this, BtnSerch, CbType, CbGood, TabControl, [this] { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this](int col, int row) { fpSpread_DblClick(col, row); });
}

void frmRentMonthSum::Form_Load() {
  BusyGuard busy(this);
  listwindow::ShowYear(PlMonth, TabControl, appclock::Today().year(), false);
  CbType->clear();
  CbType->addItems({QStringLiteral("대여일 기준"), QStringLiteral("반납일 기준"), QStringLiteral("정산월 기준"),
                    QStringLiteral("예약일 기준")});
  CbType->setCurrentIndex(1);
  TitleOnly(CbGood, kRentMonthSumCategoryTitle);
  Trap([this] { InitStatisticsGrid(); });
  activateCnt_ = 0;
}

void frmRentMonthSum::Form_Activate() {
  if (activateCnt_ == 0) {
    {
      BusyGuard busy;
      SetMousePointer(vbHourglass);
      Trap([this] {
        DBOpenConnectionWithRetry();
        statistics::SetBranchTabs(TabControl);
        SetComboGoodClass(CbGood, 1, QString(), kRentMonthSumCategoryTitle, QString(), QStringLiteral("1"));
        if (CheckRightRead(kRentMonthSumModule)) LoadStatistics();
        DBCloseAll();
      });
    }
    SetMousePointer(vbDefault);
    commands_->ReadColumnGroups();
  }
  ++activateCnt_;
}

void frmRentMonthSum::Form_Unload(bool&) {
  commands_->WriteColumnGroups();
  DBCloseAll();
  SetBusy(0, this);
}

statistics::MeasureQuery frmRentMonthSum::Query() const {
  statistics::MeasureQuery q;
  q.key = statistics::RowKey::Month;
  q.basis = kRentMonthSumBases[qBound(0, CbType->currentIndex(), 3)];
  const int year = PlMonth->property("Tag").toInt();
  q.from = QDate(year, 1, 1);
  q.to = q.from.addYears(1);
  q.agentCd = gAgentCd;
  q.category = goodcat::ChosenCode(CbGood);
  q.branchTab = statistics::BranchTabOf(TabControl, TabControl->currentIndex());
  return q;
}

void frmRentMonthSum::InitStatisticsGrid() {
  statistics::InitPeriodGrid(fpSpread, statistics::MonthLabels());
  commands_->ApplyView();
}

void frmRentMonthSum::LoadStatistics() {
  {
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    DataLoading->show();
    DataLoading->repaint();
    Trap([this] {
      const int year = PlMonth->property("Tag").toInt();
      const int found = statistics::FillPeriodGrid(fpSpread, Query(), [year](const QString& key) {
        return statistics::MonthRowOf(key, year);
      });
      if (found < 0) return;
      ShowRecordCount(Caption(), found, 0);
      const QStringList texts = statistics::PeriodPanelTexts(fpSpread);
      for (int i = 0; i < 5; ++i) PlMain(i)->setText(texts.value(i));
    });
    SetMousePointer(vbDefault);
  }
  DataLoading->hide();
}

void frmRentMonthSum::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kRentMonthSumModule)) return;
  statistics::RunStatisticsSearch(fpSpread, [this] { InitStatisticsGrid(); }, [this] { LoadStatistics(); });
}

void frmRentMonthSum::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    const int year = PlMonth->property("Tag").toInt() + (index == 0 ? -1 : 1);
    listwindow::ShowYear(PlMonth, TabControl, year, true);
  }
  SetMousePointer(vbDefault);
  BtnSerch_Click();
}

void frmRentMonthSum::ShowDetail(int row) {
  if (!CheckRightRead(kRentMonthSumModule)) return;
  // The totals row and a month without orders have no detail.
  if (row < 1 || row >= fpSpread->MaxRows() || GetCellText(fpSpread, 4, row).isEmpty()) return;
  statistics::OrderCondition c;
  c.scope = Query();
  if (statistics::DetailRefused(-1, c.scope.basis)) return;
  // The month on the basis column, with the tab, the branch and the category.
  c.scope.from = QDate(c.scope.from.year(), row, 1);
  c.scope.to = c.scope.from.addMonths(1);
  statistics::OpenRentDetail(c);
}

void frmRentMonthSum::fpSpread_DblClick(int, int row) {
  if (gBusy != 0) return;
  if (row >= 1 && row < fpSpread->MaxRows()) ShowDetail(row);
}

void frmRentMonthSum::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: ShowDetail(fpSpread->ActiveRow()); break;
    case 3: commands_->Export(); break;
    case 4: commands_->Print(); break;
    case 5: listwindow::CloseWindow(this); break;
    default: break;
  }
}

void frmRentMonthSum::CheckView_Click(int n) { commands_->CheckView_Click(n); }

void frmRentMonthSum::ChkRate_Click() { commands_->ChkRate_Click(); }

bool frmRentMonthSum::Form_KeyDown(int key, Qt::KeyboardModifiers) { return commands_->KeyDown(key); }
