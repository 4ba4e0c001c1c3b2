/*
 * Builds and runs the window shared by the period statistics, leaving the period, the rows and the
 * query to virtual methods of the derived window. A search passes LayOut and FillFigures to
 * RunStatisticsSearch, whereas the first activation only fills, so the derived window must have
 * laid the grid out before it. Query() reads the tabs and the category list, which is why both are
 * loaded ahead of the first fill. The busy flag gBusy keeps searches, toolbar clicks and double
 * clicks from starting while other work runs.
 */
#include "statistics/PeriodStatisticsWindow.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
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

namespace statistics {

namespace {
// One module code governs the read right in each window built on this frame.
const QString kPeriodWindowModule = QStringLiteral("F0000");
}  // namespace

const QString& PeriodStatisticsWindow::CategoryTitle() {
  static const QString title = QStringLiteral("      -  대분류  -");
  return title;
}

PeriodStatisticsWindow::PeriodStatisticsWindow(const QString& name, const QString& rateCaption,
                                               const std::function<QLabel*(QHBoxLayout*)>& periodBar)
    : Form(name) {
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(this);
  root->addWidget(Panel1);
  BuildStatisticsToolbar(this, root, BtnFunc, [this](int i) { BtnFunc_Click(i); });

  auto* search = new QHBoxLayout;
  CbType = new QComboBox(this);
  CbGood = new QComboBox(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(CbType);
  search->addWidget(CbGood);
  search->addWidget(BtnSerch);
  search->addStretch();
  // The callback runs while the base is still being constructed, so it must not use members of the
  // derived window or count on its overrides.
  PlMonth = periodBar(search);
  root->addLayout(search);

  // The leading :: is needed because the member TabControl hides the class of that name.
  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  commands_ = new StatisticsCommands(
      this, fpSpread, [] { return kPeriodWindowModule; }, [this] { BtnSerch_Click(); });
  // The captions stand in panel order; FillFigures later replaces them by the same index, 0 to 4.
  commands_->LayOutBody(root, CheckView, ChkRate, PlMain, rateCaption, true,
                        {QStringLiteral("매출건수"), QStringLiteral("매출금액"), QStringLiteral("입금금액"),
                         QStringLiteral("미수금액"), QStringLiteral("부가세")});
  DataLoading = listwindow::LoadingNotice(this);

  ConnectSearchStarts(this, BtnSerch, CbType, CbGood, TabControl, [this] { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this](int col, int row) { fpSpread_DblClick(col, row); });
}

void PeriodStatisticsWindow::Form_Activate() {
  if (activateCnt_ == 0) {
    {
      BusyGuard busy;
      SetMousePointer(vbHourglass);
      Trap([this] {
        DBOpenConnectionWithRetry();
        SetBranchTabs(TabControl, branchBlanks_[0], branchBlanks_[1]);
        SetComboGoodClass(CbGood, 1, QString(), CategoryTitle(), QString(), QStringLiteral("1"));
        // On a refusal the tabs and categories are still loaded and the activation counts, so
        // figures then come through a search, which asks the right again.
        if (CheckRightRead(kPeriodWindowModule)) FillFigures();
        DBCloseAll();
      });
    }
    // FillFigures resets the pointer itself, but it doesn't run after a refusal or an earlier
    // error.
    SetMousePointer(vbDefault);
    commands_->ReadColumnGroups();
  }
  ++activateCnt_;
}

void PeriodStatisticsWindow::Form_Unload(bool&) {
  // The column groups are stored under their own trap so that a failure there doesn't keep the
  // connection from being closed; the next first activation reads them.
  TrapSilently([this] { commands_->WriteColumnGroups(); });
  DBCloseAll();
}

void PeriodStatisticsWindow::LayOut() {
  LayOutRows();
  // The view is applied after the rows because a fresh layout knows nothing of the chosen column
  // groups and rate box.
  commands_->ApplyView();
}

void PeriodStatisticsWindow::FillFigures() {
  {
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    DataLoading->show();
    // The notice has to be painted at once, since the query blocks the event loop that would
    // otherwise draw it.
    DataLoading->repaint();
    Trap([this] {
      const int found =
          FillPeriodGrid(fpSpread, Query(), [this](const QString& key) { return RowOfKey(key); }, WithRevenue());
      // This leaves only the trapped function: the count and panels keep their former texts, while
      // the pointer, the notice and the view are still restored below.
      if (found < 0) return;
      // A window laid out narrower than its year's figures widens to them.
      WidenColumnsToFit(fpSpread, 4, kStatRateCol);
      ShowRecordCount(Caption(), found, 0);
      const QStringList texts = PeriodPanelTexts(fpSpread);
      for (int i = 0; i < 5; ++i) PlMain(i)->setText(texts.value(i));
    });
    SetMousePointer(vbDefault);
  }
  DataLoading->hide();
  commands_->ApplyView();
}

void PeriodStatisticsWindow::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kPeriodWindowModule)) return;
  RunStatisticsSearch(fpSpread, [this] { LayOut(); }, [this] { FillFigures(); });
}

void PeriodStatisticsWindow::ShowDetail(int row) {
  if (!CheckRightRead(kPeriodWindowModule)) return;
  // The totals row and a period without orders have no detail.
  if (row < 1 || row >= fpSpread->MaxRows() || GetCellText(fpSpread, 4, row).isEmpty()) return;
  // The condition is built before the refusal test because that test needs its date basis.
  const OrderCondition c = RowCondition(row);
  if (DetailRefused(-1, c.scope.basis)) return;
  OpenRentDetail(c);
}

void PeriodStatisticsWindow::fpSpread_DblClick(int, int row) {
  if (gBusy != 0) return;
  // Testing the row here as well means that a double click on a heading or the totals row doesn't
  // even ask the read right.
  if (row >= 1 && row < fpSpread->MaxRows()) Trap([&] { ShowDetail(row); });
}

void PeriodStatisticsWindow::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    switch (index) {
      case 0: ShowDetail(fpSpread->ActiveRow()); break;
      case 3: commands_->Export(); break;
      case 4: commands_->Print(); break;
      case 5: listwindow::CloseWindow(this); break;
      default: break;
    }
  });
}

void PeriodStatisticsWindow::CheckView_Click(int n) { commands_->CheckView_Click(n); }

void PeriodStatisticsWindow::ChkRate_Click() { commands_->ChkRate_Click(); }

bool PeriodStatisticsWindow::Form_KeyDown(int key, Qt::KeyboardModifiers) { return commands_->KeyDown(key); }

}  // namespace statistics
