/*
 * Builds and runs the window shared by the group statistics: toolbar, search bar, grid and panels.
 * InitStatisticsGrid lays the grid out and learns from the result which module's read right
 * applies, so it has to run before the first right check and the first fill. The first activation
 * then fills the category list and the figures over one connection, while a later search hands
 * layout and fill to RunStatisticsSearch. Both paths take their conditions from Request(), which
 * the derived window supplies. Style's yearWindow flag decides where the read right is asked and
 * when the loading notice shows.
 */
#include "statistics/GroupStatisticsWindow.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/UserAdminView.h"
#include "goods/GoodCategory.h"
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

namespace statistics {

GroupStatisticsWindow::GroupStatisticsWindow(const QString& name, Style style, const QList<int>& stepOrder,
                                             const QStringList& stepCaptions)
    : Form(name), style_(std::move(style)) {
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(this);
  root->addWidget(Panel1);
  BuildStatisticsToolbar(this, root, BtnFunc, [this](int i) { BtnFunc_Click(i); });

  auto* search = new QHBoxLayout;
  CbType = new QComboBox(this);
  CbGood = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(CbType);
  search->addWidget(CbGood);
  search->addWidget(TxtSerch, 1);
  search->addWidget(BtnSerch);
  for (int i = 0; i < stepCaptions.size(); ++i) {
    // The index i is the button's place in stepCaptions, not on screen, so BtnMoveMonth_Click gets
    // the same number wherever stepOrder puts the button.
    BtnMoveMonth.Set(i, new QPushButton(stepCaptions[i], this));
    connect(BtnMoveMonth(i), &QPushButton::clicked, this, [this, i] { BtnMoveMonth_Click(i); });
  }
  PlMonth = new QLabel(this);
  PlMonth->setAlignment(Qt::AlignCenter);
  // Integer division puts an odd button on the right: with 4 steps the label follows the second,
  // with 5 it also follows the second and three come after it. Each entry of stepOrder must be an
  // index created in the loop above.
  const int left = int(stepOrder.size()) / 2;
  for (int i = 0; i < stepOrder.size(); ++i) {
    if (i == left) search->addWidget(PlMonth);
    search->addWidget(BtnMoveMonth(stepOrder[i]));
  }
  root->addLayout(search);

  TabControl = new QTabBar(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  // The module code is fetched through a function because rightModuleCd_ is still empty here;
  // InitStatisticsGrid sets it later.
  commands_ = new StatisticsCommands(
      this, fpSpread, [this] { return rightModuleCd_; }, [this] { BtnSerch_Click(); });
  commands_->LayOutBody(root, CheckView, ChkRate, PlMain);
  DataLoading = listwindow::LoadingNotice(this);

  ConnectSearchStarts(this, BtnSerch, CbType, CbGood, TabControl, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this](int col, int row) { fpSpread_DblClick(col, row); });
}

void GroupStatisticsWindow::LoadSearchBar() {
  CbType->clear();
  CbType->addItems(style_.bases);
  CbType->setCurrentIndex(1);
  TitleOnly(CbGood, style_.categoryTitle);
  Trap([this] { InitStatisticsGrid(); });
}

void GroupStatisticsWindow::Form_Activate() {
  if (activateCnt_ == 0) {
    // Refused, the next activation asks again.
    if (style_.yearWindow && !CheckRightRead(rightModuleCd_)) return;
    SetMousePointer(vbHourglass);
    {
      BusyGuard busy;
      if (style_.yearWindow) {
        DataLoading->show();
        DataLoading->repaint();
      }
      Trap([this] {
        DBOpenConnectionWithRetry();
        // The category list must be filled before LoadStatistics, whose request reads the chosen
        // category from it.
        SetComboGoodClass(CbGood, 1, QString(), style_.categoryTitle, QString(), QStringLiteral("1"));
        LoadStatistics();
        DBCloseAll();
      });
    }
    SetMousePointer(vbDefault);
    commands_->ReadColumnGroups();
    DataLoading->hide();
  }
  // When LoadStatistics itself refuses (day window), the activation still counts, so the figures
  // then wait for a search.
  ++activateCnt_;
}

void GroupStatisticsWindow::Form_Unload(bool&) {
  DBCloseAll();
}

GridRequest GroupStatisticsWindow::BaseRequest() const {
  GridRequest r;
  r.window = const_cast<GroupStatisticsWindow*>(this);
  r.grid = fpSpread;
  r.gType = gType;
  r.search = TxtSerch->text().trimmed();
  r.category = goodcat::ChosenCode(CbGood);
  // The index is clamped into basisOf: with two entries, -1 (nothing selected) gives the first and
  // 2 would give the second.
  r.scope.basis = style_.basisOf.value(qBound(0, CbType->currentIndex(), int(style_.basisOf.size()) - 1));
  r.scope.agentCd = gAgentCd;
  return r;
}

void GroupStatisticsWindow::InitStatisticsGrid() {
  // The namespace must be spelled out, since the member of the same name hides the free function.
  const GridTitle t = statistics::InitStatisticsGrid(Request());
  commands_->ApplyView();
  if (t.rightModuleCd.isEmpty()) return;  // no such group: the layout alone
  rightModuleCd_ = t.rightModuleCd;
  SetCaption(t.title);
  Panel1->setText(t.title);
}

void GroupStatisticsWindow::LoadStatistics() {
  // The year window's two callers, Form_Activate and BtnSerch_Click, have already asked the right
  // by now.
  if (!style_.yearWindow && !CheckRightRead(rightModuleCd_)) return;
  QList<QLabel*> panels;
  for (QLabel* p : PlMain) panels << p;
  LoadGroupFigures(fpSpread, Request(), Caption(), panels);
  DataLoading->hide();
}

void GroupStatisticsWindow::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(rightModuleCd_)) return;
  if (style_.yearWindow) {
    DataLoading->show();
    DataLoading->repaint();
  }
  RunStatisticsSearch(fpSpread, [this] { InitStatisticsGrid(); }, [this] { LoadStatistics(); });
  DataLoading->hide();
}

void GroupStatisticsWindow::CheckView_Click(int n) { commands_->CheckView_Click(n); }

void GroupStatisticsWindow::ChkRate_Click() { commands_->ChkRate_Click(); }

void GroupStatisticsWindow::fpSpread_DblClick(int, int row) {
  // The year window opens nothing for a member without orders.
  GroupRowDetail(fpSpread, Request(), rightModuleCd_, row, style_.yearWindow);
}

void GroupStatisticsWindow::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  // An index without a case, such as 1 or 2, does nothing.
  switch (index) {
    case 0: GroupRowDetail(fpSpread, Request(), rightModuleCd_, fpSpread->ActiveRow(), style_.yearWindow); break;
    case 3: commands_->Export(); break;
    case 4: commands_->Print(); break;
    case 5: listwindow::CloseWindow(this); break;
    default: break;
  }
}

bool GroupStatisticsWindow::Form_KeyDown(int key, Qt::KeyboardModifiers) { return commands_->KeyDown(key); }

}  // namespace statistics
