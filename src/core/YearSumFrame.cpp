/*
 * Builds the window of a year's summary and runs its reading. The first activation and every
 * refresh open the connection, pass through LoadSummary to the summary's own SearchList and close
 * the connection again. The chosen year is kept in the Tag of PlMonth and the month in the tab.
 * Toolbar buttons and keys share one command table and end in BtnFunc_Click, where the busy flag
 * and the rights are checked.
 */
#include "core/YearSumFrame.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

YearSumFrame::YearSumFrame(const Description& d) : Form(d.name), module_(d.module) {
  SetCaption(d.title);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(d.title, this);
  root->addWidget(Panel1);

  bar_ = new QHBoxLayout;
  PlMonth = listwindow::BuildYearBar(this, bar_, BtnMoveMonth, [this](int i) { BtnMoveMonth_Click(i); });
  for (int i = 0; i < d.groupings.size(); ++i) {
    OptType.Set(i, new QRadioButton(d.groupings[i], this));
    bar_->addWidget(OptType(i));
    // clicked comes from the user's click and not from setChecked, so checking the first grouping
    // in Form_Load starts no refresh.
    connect(OptType(i), &QRadioButton::clicked, this, [this] { BtnSerch_Click(); });
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  bar_->addWidget(BtnSerch);
  using listwindow::Right;
  // The actions read fpSpread and exportHeadFlag_ when they run. The grid may therefore be created
  // further down, and a summary may set its flag after this constructor.
  commands_ = {{kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print,
                [this] { listwindow::ExportGrid(fpSpread, this, module_, Caption(), exportHeadFlag_); }},
               {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print,
                [this] { listwindow::PrintGrid(fpSpread, module_); }},
               {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None,
                [this] { Trap([this] { listwindow::CloseWindow(this); }); }}};
  listwindow::BuildCommandBar(this, bar_, BtnFunc, commands_, [this](int i) { BtnFunc_Click(i); });
  bar_->addStretch();
  root->addLayout(bar_);

  auto* totals = new QHBoxLayout;
  for (int i = 0; i < d.totals; ++i) {
    PlMain.Set(i, new QLabel(this));
    PlMain(i)->setFrameShape(QFrame::Box);
    totals->addWidget(PlMain(i));
  }
  totals->addStretch();
  root->addLayout(totals);

  // The member has the same name as its class, so the class needs the leading "::".
  TabControl = new ::TabControl(this);
  listwindow::AddMonthTabs(TabControl);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  resize(1000, 600);
}

// The button's place is looked up at each call, so several controls stand in the order they were
// added.
void YearSumFrame::AddToBar(QWidget* control) { bar_->insertWidget(bar_->indexOf(BtnSerch), control); }

void YearSumFrame::ShowYearOf(int year, bool stepped) { listwindow::ShowYear(PlMonth, TabControl, year, stepped); }

void YearSumFrame::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    const QDate today = appclock::Today();
    ShowYearOf(today.year(), false);
    if (OptType.Count() > 0) OptType(0)->setChecked(true);
    LoadFilters();
    LayoutGrid();
    // Tab 0 is the year, so the month's number is its tab: March is tab 3.
    TabControl->SetTab(today.month());
    ActivateCount = 0;
  });
}

void YearSumFrame::Form_Activate() {
  // Counted before the read, so a further activation during it does not start a second one.
  if (ActivateCount++ != 0) return;
  SetMousePointer(vbHourglass);
  // No connection, no summary: the open has said why.
  bool open = false;
  {
    BusyGuard busy;
    Trap([&open] { open = DBOpenConnectionWithRetry(); });
  }
  if (open) LoadSummary();
  // Runs after a failed opening too, and an error while closing is not shown.
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void YearSumFrame::BtnSerch_Click() {
  if (gBusy != 0) return;
  // Checked before LayoutGrid, so a refusal leaves the grid as it was. LoadSummary checks again
  // because Form_Activate comes to it without a check.
  if (!CheckRightRead(module_)) return;
  Trap([this] {
    LayoutGrid();
    if (DBOpenConnectionWithRetry()) LoadSummary();
  });
  TrapSilently([] { DBCloseAll(); });
}

void YearSumFrame::LoadSummary() {
  if (!CheckRightRead(module_)) return;
  listwindow::SearchUnderNotice(DataLoading, [this] { SearchList(); });
}

void YearSumFrame::BtnMoveMonth_Click(int index) {
  // While busy the refresh below would return at once, and the panel would show a year that the
  // grid does not.
  if (gBusy != 0) return;
  const int year = PlMonth->property("Tag").toString().toInt();
  ShowYearOf(index == 0 ? year - 1 : year + 1, true);
  BtnSerch_Click();
}

void YearSumFrame::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  const listwindow::Command* c = listwindow::FindCommand(commands_, index);
  if (c && listwindow::MayRun(*c, module_)) c->run();
}

bool YearSumFrame::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleCommandKey(this, key, commands_, [this](int i) { BtnFunc_Click(i); },
                                      [this] { BtnSerch_Click(); });
}
