/*
 * Builds a list window from its Description and runs its life from load to close. Form_Load lays
 * out the grid and the fixed choices, Form_FirstActivate opens the connection, fills the combos
 * and loads the list, and later searches come through BtnSerch_Click. Buttons, keys and the double
 * click meet in BtnFunc_Click, which checks before it runs a command. Loading goes through
 * LoadList to SearchList, and the FillRows overloads put the result into the grid. The connection
 * is closed after a unit of work, and gBusy keeps a second action from starting inside the first.
 */
#include "core/ListFrame.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ListColumns.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <stdexcept>

using namespace vb;

ListFrame::ListFrame(const Description& d) : Form(d.name), module_(d.module), d_(d) {
  SetCaption(d.title);
  EnterToNext = false;
  root_ = new QVBoxLayout(this);
  topBar_ = new QHBoxLayout;
  Panel1 = new QLabel(d.title, this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  topBar_->addWidget(Panel1);
  if (!d.help.isEmpty()) topBar_->addWidget(new QLabel(d.help, this));
  topBar_->addStretch();
  root_->addLayout(topBar_);

  toolbar_ = new QHBoxLayout;
  listwindow::BuildCommandBar(this, toolbar_, BtnFunc, d.commands, [this](int i) { BtnFunc_Click(i); });
  // AddCommands counts on this stretch being the last item of the toolbar.
  toolbar_->addStretch();
  root_->addLayout(toolbar_);
  underToolbar_ = new QVBoxLayout;
  root_->addLayout(underToolbar_);

  // The counters share the title's row unless the description asks for a row of their own.
  QHBoxLayout* counters = topBar_;
  if (d.countersBelow) {
    counters = new QHBoxLayout;
    root_->addLayout(counters);
  }
  for (int i = 0; i < d.counters.size(); ++i) {
    PlMain.Set(i, new QLabel(d.counters[i], this));
    PlMain(i)->setObjectName(forms::ControlName("PlMain", i));
    counters->addWidget(PlMain(i));
  }
  if (d.countersBelow) counters->addStretch();

  searchBar_ = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  if (d.searchLength > 0) TxtSerch->setMaxLength(d.searchLength);
  SetInputMode(TxtSerch, InputMode::Korean);
  searchBar_->addWidget(CbSerch);
  searchBar_->addWidget(TxtSerch, 1);
  // Without a date range neither CbDays nor the two pickers are made, so code that uses them has
  // to test for that first.
  if (d.dateRange) {
    CbDays = new QComboBox(this);
    searchBar_->addWidget(CbDays);
    for (int i : {0, 1}) {
      DtpDt.Set(i, new PeriodPicker(this));
      searchBar_->addWidget(DtpDt(i));
      if (i == 0) searchBar_->addWidget(new QLabel(QStringLiteral("~"), this));
    }
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  searchBar_->addWidget(BtnSerch);
  root_->addLayout(searchBar_);
  underSearchBar_ = new QVBoxLayout;
  root_->addLayout(underSearchBar_);

  if (d.tabs) {
    // The member has the same name as the class and hides it, hence the leading `::`.
    TabControl = new ::TabControl(this);
    root_->addWidget(TabControl);
    connect(TabControl, &::TabControl::Click, this, [this](int) { TabControl_Click(); });
  }
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  gridRow_ = new QHBoxLayout;
  gridRow_->addWidget(fpSpread, 1);
  root_->addLayout(gridRow_, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  // Goes through BtnFunc_Click, so a double click passes the same busy, row and right checks as
  // the button.
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(d_.doubleClick); });
}

QComboBox* ListFrame::AddFilter(bool refreshes) {
  auto* combo = new QComboBox(this);
  AddToSearchBar(combo, SearchSlot::Filters);
  // `activated` comes from the user's choice and not from setting the index in code, so filling
  // the combo starts no search.
  if (refreshes) connect(combo, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  return combo;
}

void ListFrame::AddToTitleBar(QWidget* control) { topBar_->addWidget(control); }

void ListFrame::LeadToolbar(const QList<QWidget*>& controls, int gap) {
  // Inserting at 0, 1 and so on keeps the given order in front of the buttons; with two controls
  // the gap then goes in at position 2.
  for (int i = 0; i < controls.size(); ++i) toolbar_->insertWidget(i, controls[i]);
  toolbar_->insertSpacing(int(controls.size()), gap);
}

void ListFrame::AddUnderToolbar(QWidget* line) { underToolbar_->addWidget(line); }
void ListFrame::AddUnderToolbar(QLayout* line) { underToolbar_->addLayout(line); }

// Positions are looked up from the widgets already in the bar, so controls can be added in several
// calls. Start moves its index on with each control and so keeps their order, and BeforeDates
// falls back to the place before the search button when there is no date box.
void ListFrame::AddToSearchBar(QWidget* control, SearchSlot slot) {
  switch (slot) {
    case SearchSlot::Start: searchBar_->insertWidget(searchStart_++, control); return;
    case SearchSlot::BeforeDates:
      searchBar_->insertWidget(CbDays ? searchBar_->indexOf(CbDays) : searchBar_->indexOf(BtnSerch), control);
      return;
    case SearchSlot::Filters: searchBar_->insertWidget(searchBar_->indexOf(BtnSerch), control); return;
    case SearchSlot::End: searchBar_->addWidget(control); return;
  }
}

void ListFrame::AddUnderSearchBar(QWidget* line) { underSearchBar_->addWidget(line); }
// Looked up at the time of the call, so several lines added one after another stand in the order
// they were added.
void ListFrame::AddAboveGrid(QWidget* line) { root_->insertWidget(root_->indexOf(gridRow_), line); }
void ListFrame::SetSidePanel(QWidget* panel) { gridRow_->addWidget(panel); }
void ListFrame::AddBelowGrid(QWidget* line) { root_->addWidget(line); }
void ListFrame::AddBelowGrid(QLayout* line) { root_->addLayout(line); }

QComboBox* ListFrame::AddBranchFilter(const QString& title, bool refreshes) {
  CbAgent = AddFilter(refreshes);
  // A title that is not empty is the sign for Form_Load and Form_FirstActivate to fill CbAgent.
  branchTitle_ = title;
  return CbAgent;
}

// Needs AddBranchFilter to have made CbAgent. The condition and its value are added as a pair,
// because the "?" marks are matched to `args` by position. The condition for the user's own branch
// is added as well, whatever was chosen in the box.
void ListFrame::AddBranchConditions(QStringList& conds, QVariantList& args, const QString& column) const {
  const QString cond = column + QStringLiteral(" = ?");
  if (qint64 chosen = 0; Chosen(CbAgent, &chosen)) {
    conds << cond;
    args << chosen;
  }
  listwindow::AddOwnBranch(conds, args, column);
}

void ListFrame::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    LayoutGrid();
    // The pickers exist only with dateRange, so the loop's condition tests it before touching
    // them.
    for (int i = 0; d_.dateRange && i < 2; ++i) DtpDt(i)->SetDate(appclock::Today());
    if (const QStringList fields = listcolumns::Captions(d_.columns, listcolumns::Search); !fields.isEmpty())
      SetChoices(CbSerch, fields, 0);
    // The title takes index 0 and the date kinds follow from 1, so with two kinds the indexes run
    // from 0 to 2.
    if (const QStringList kinds = listcolumns::Captions(d_.columns, listcolumns::DateKind); CbDays && !kinds.isEmpty())
      SetChoices(CbDays, QStringList{d_.daysTitle} + kinds, d_.daysChosen);
    LoadFilters();
    // Until the first activation fills the box from the database it shows its title alone.
    if (!branchTitle_.isEmpty()) TitleOnly(CbAgent, branchTitle_);
  });
}

void ListFrame::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  // No connection, no list: the open has said why.
  bool open = false;
  {
    // Covers the opening and the filling of the combos, and ends with this block, before the list
    // is loaded.
    BusyGuard busy;
    Trap([&] {
      // Set before the combos are filled, so an error trapped while filling them still lets the
      // list load.
      open = OpenConnection();
      if (!open) return;
      FillCombos();
      if (!branchTitle_.isEmpty()) listwindow::FillBranches(CbAgent, branchTitle_);
    });
  }
  if (open) Trap([this] { LoadList(); });
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

bool ListFrame::MayList() const { return module_.isEmpty() || CheckRightRead(module_); }

bool ListFrame::OpenConnection() { return DBOpenConnectionWithRetry(); }

void ListFrame::LoadList() {
  if (!MayList()) {
    // Without the read right no search runs that could take the notice away, so it is hidden here.
    DataLoading->hide();
    return;
  }
  listwindow::SearchUnderNotice(DataLoading, [this] { SearchList(); });
}

void ListFrame::BtnSerch_Click() {
  if (gBusy != 0) return;
  // Asked before a connection is opened. LoadList asks again through MayList, because the first
  // activation comes to it without passing here.
  if (!module_.isEmpty() && !CheckRightRead(module_)) return;
  // A failed query leaves the rows shown before.
  Trap([this] {
    // LayoutGrid sets the row count to 0, so with this flag the old rows are gone before the query
    // runs.
    if (layoutOnRefresh) LayoutGrid();
    if (OpenConnection()) LoadList();
  });
  TrapSilently([] { DBCloseAll(); });
  // Runs after a failed search too, so it has to work with whatever rows the grid holds then.
  AfterRefresh();
}

void ListFrame::TabControl_Click() { BtnSerch_Click(); }

// StartGrid is given the count without the box-only entries, the same numbering that LayOut uses
// for its columns.
void ListFrame::LayoutGrid() {
  listwindow::StartGrid(fpSpread, int(listcolumns::GridColumns(d_.columns).size()), d_.rowHeight, d_.frozen);
  listcolumns::LayOut(fpSpread, d_.columns);
  fpSpread->SetMaxRows(0);
}

bool ListFrame::FillRows(const QString& sql, const QVariantList& args,
                         const std::function<void(const adodb::Cursor&)>& onRow) {
  // The new rows are plain data; a flag left from the last search would make DataRows one too
  // small.
  totalsRow_ = false;
  // The names are matched to the table when the result is known, and FieldsOf throws if a field of
  // the table is missing from it.
  return DBFillGrid(
      fpSpread, sql, args, [this](const QStringList& names) { return listcolumns::FieldsOf(names, d_.columns); },
      onRow);
}

bool ListFrame::FillRows(const QString& sql, const QVariantList& args,
                         const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make) {
  totalsRow_ = false;
  return DBFillGrid(
      fpSpread, sql, args, [this](const QStringList& names) { return listcolumns::FieldsOf(names, d_.columns); },
      make);
}

// ColumnWith gives 0 for a table without a Key column; the first column then serves as the key.
int ListFrame::KeyColumn() const { return std::max(1, listcolumns::ColumnWith(d_.columns, listcolumns::Key)); }

// Adds one row below the data: with 5 rows the totals go into row 6, and DataRows still answers 5.
// An empty list gets none. `sums` is keyed by field name, and a Totals column without an entry
// there throws.
void ListFrame::AddTotalsRow(const QString& caption, int span, const QHash<QString, qint64>& sums) {
  const qint32 n = fpSpread->MaxRows();
  if (n == 0 || !listcolumns::EndsInTotals(d_.columns)) return;
  const qint32 total = n + 1;
  fpSpread->SetMaxRows(total);
  // Set before the sums are looked up, so that after a throw below the extra row is still not
  // taken for data.
  totalsRow_ = true;
  fpSpread->SetText(1, total, caption);
  fpSpread->AddCellSpan(1, total, span, 1);
  const listcolumns::Columns grid = listcolumns::GridColumns(d_.columns);
  for (int i = 0; i < grid.size(); ++i) {
    if (!grid[i].Is(listcolumns::Totals)) continue;
    const auto sum = sums.constFind(QString::fromUtf8(grid[i].field));
    if (sum == sums.constEnd())
      throw std::logic_error(std::string("the totals row has no sum of ") + grid[i].field);
    fpSpread->SetText(i + 1, total, QString::number(*sum));
  }
  SetCellColor(fpSpread, -1, total, 0xCCFFCC, 0);
}

qint32 ListFrame::DataRows() const {
  const qint32 n = fpSpread->MaxRows();
  return totalsRow_ && n > 0 ? n - 1 : n;
}

// With 5 data rows and a totals row, row 6 is true while 5 and 7 are false. Without a totals row
// DataRows equals MaxRows and no row passes.
bool ListFrame::IsTotalsRow(qint32 row) const { return row > DataRows() && row <= fpSpread->MaxRows(); }


void ListFrame::AfterRefresh() {
  using K = Description::KeepRow;
  if (d_.keepRow == K::ByKeyElseRow) return listwindow::ReselectRow(fpSpread, EditKey, EditRow, KeyColumn());
  if (d_.keepRow == K::ByRow) {
    // If the list has become shorter, say 5 rows with EditRow at 8, the active cell is left where
    // it is.
    if (EditRow >= 1 && EditRow <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, EditRow);
    return;
  }
  // This mode has no fallback to the row number: a key that is no longer listed leaves the active
  // cell alone.
  if (d_.keepRow != K::ByKey || EditKey.isEmpty()) return;
  TrapSilently([this] {
    for (int r = 1; r <= fpSpread->MaxRows(); ++r)
      if (GetCellText(fpSpread, KeyColumn(), r) == EditKey) return fpSpread->SetActiveCell(1, r);
  });
}

bool ListFrame::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleCommandKey(this, key, d_.commands, [this](int i) { BtnFunc_Click(i); },
                                      [this] { BtnSerch_Click(); });
}

// The order of the checks counts: a command on a row is dropped on an empty grid before its right
// is asked, so no refusal is shown for something that could not run anyway. A command without a
// handler of its own goes to CommonCommand.
void ListFrame::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  const Command* c = listwindow::FindCommand(d_.commands, index);
  if (!c) return;
  if (c->rowsFirst && !HasRows()) return;
  if (!listwindow::MayRun(*c, RightModule())) return;
  if (c->run) c->run();
  else CommonCommand(index);
}

// Gives the added rows their own module, so that their rights are not asked on the window's. The
// buttons are built without a layout and then inserted one before the last item: in a bar of 5
// buttons and the stretch the first goes to index 5, the next to 6.
void ListFrame::AddCommands(listwindow::Commands commands, const QString& module) {
  for (Command& c : commands)
    if (c.module.isEmpty()) c.module = module;
  listwindow::BuildCommandBar(this, nullptr, BtnFunc, commands, [this](int i) { BtnFunc_Click(i); });
  // Before the bar's closing stretch.
  for (const Command& c : commands)
    if (!c.caption.isEmpty()) toolbar_->insertWidget(toolbar_->count() - 1, BtnFunc(c.id));
  // BtnFunc_Click and the key handler look commands up in this list, so without this step the new
  // buttons would do nothing.
  d_.commands += commands;
}

void ListFrame::SetChoices(QComboBox* combo, const QStringList& items, int index) {
  // Clearing and refilling would otherwise send index changes to whoever listens to the combo.
  const QSignalBlocker hold(combo);
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(index);
}

void ListFrame::ResetTabs(const QStringList& captions) {
  while (TabControl->Tabs() > 0) TabControl->removeTab(0);
  for (const QString& c : captions) TabControl->AddTab(c);
}

void ListFrame::FillTabsFrom(const QString& allCaption, const QString& sql, const QVariantList& args,
                             const QString& dataColumn,
                             const std::function<QString(const adodb::Cursor& row)>& caption) {
  // The first tab gets no data, and TabKey answers 0 for it.
  ResetTabs({allCaption});
  int data = -1;
  DBReadRows(sql, args, [&](const adodb::Cursor& row) {
    // The column's position is looked up at the first row and kept for the others.
    if (data < 0) data = row.Column(dataColumn);
    const int tab = TabControl->AddTab(caption(row));
    TabControl->setTabData(tab, row.Text(data).trimmed());
  });
}

qint64 ListFrame::TabKey() const {
  if (!TabControl || TabControl->Tab() <= 0) return 0;
  // A tab whose data is "17" gives 17; text that is not a number gives 0, the same answer as the
  // first tab.
  return TabControl->tabData(TabControl->Tab()).toString().toLongLong();
}

bool ListFrame::HasRows() const { return fpSpread->MaxRows() > 0; }

listquery::Search ListFrame::SearchChoice() const {
  listquery::Search s{CbSerch->currentIndex(), TxtSerch->text()};
  // Without a date range the day fields keep the defaults of listquery::Search.
  if (CbDays) {
    s.dayKind = CbDays->currentIndex();
    s.from = DtpDt(0)->Date();
    s.to = DtpDt(1)->Date();
  }
  return s;
}

bool ListFrame::FillRows(const listquery::Query& query) {
  if (!query.make) return FillRows(query.Text(), query.args, query.onRow);
  return FillRows(query.Text(), query.args, [&](const adodb::Cursor& row, SpreadFilledRow& made) {
    // `make` builds the row first, then `onRow` sees the same record.
    query.make(row, made);
    if (query.onRow) query.onRow(row);
  });
}

// Runs `work` on an open connection and closes it afterwards only if it was opened here. The
// result says whether there was a connection, not whether `work` succeeded: an error inside it is
// trapped and true still comes back.
bool ListFrame::OnConnection(const std::function<void()>& work) {
  // Inside work that holds the connection (a search, another command), the
  // connection and its running statements stay as they are.
  if (gAdoConn && gAdoConn->State() == adStateOpen) {
    Trap(work);
    return true;
  }
  bool open = false;
  Trap([&] {
    open = OpenConnection();
    if (open) work();
  });
  TrapSilently([] { DBCloseAll(); });
  return open;
}

bool ListFrame::Chosen(const QComboBox* combo, qint64* data) {
  // The first entry is the title and -1 means no selection; the data is tested too, as a title
  // entry may carry the title mark. On false `*data` is left unchanged, so callers give it a start
  // value.
  if (combo->currentIndex() <= 0 || combo->currentData().toInt() == kComboTitleData) return false;
  *data = combo->currentData().toLongLong();
  return true;
}

bool ListFrame::CommonCommand(int index) {
  switch (index) {
    case kCmdExcel: listwindow::ExportGrid(fpSpread, this, module_, d_.title); return true;
    case kCmdPrint: listwindow::PrintGrid(fpSpread, module_); return true;
    case kCmdClose:
      Trap([this] { listwindow::CloseWindow(this); });
      return true;
    // Tells the caller that the index is not one of the shared commands handled here.
    default: return false;
  }
}

void ListFrame::EditChosenRow(const QString& title, const std::function<Loaded(const QString& key)>& load) {
  // The totals row stands in the grid like a data row but has no record behind it.
  if (IsTotalsRow(fpSpread->ActiveRow())) return;
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          title, vbExclamation, KeyColumn());
  if (key.isEmpty()) return;
  if (d_.keepRow != Description::KeepRow::None) {
    // Kept before the editor opens, so that a refresh during or after the edit can find the row
    // again in AfterRefresh.
    EditKey = key;
    EditRow = fpSpread->ActiveRow();
  }
  Trap([&] {
    const Loaded loaded = load(key);
    // The load may give no editor, and then there is nothing to show or unload.
    if (!loaded.editor) return;
    // A row that another workstation deleted has been reported by the load.
    if (loaded.key != key) {
      loaded.editor->Unload();
      return;
    }
    loaded.editor->ShowModal();
  });
}

// Asks first, then deletes through `remove` if one is given, else by `call` with the key as its
// single number, so a key "12" is passed as 12. A key column used with `call` must therefore hold
// a number.
void ListFrame::DeleteChosenRow(const DeleteTexts& t, const QString& call,
                                const std::function<bool(const QString& key)>& remove) {
  if (IsTotalsRow(fpSpread->ActiveRow())) return;
  const QString key = listwindow::ChosenKey(fpSpread, t.chooseText, t.chooseTitle, vbCritical, KeyColumn());
  if (key.isEmpty()) return;
  const bool yes = MsgBox(t.question, vbYesNo + vbQuestion, t.questionTitle) == vbYes;
  bool deleted = false;
  if (yes) {
    Trap([&] {
      OpenConnection();
      deleted = remove ? remove(key) : DBExecute(call, {key.toLongLong()});
    });
    // Closed before the message box below, so the connection is not held while the user reads it;
    // the refresh opens its own.
    TrapSilently([] { DBCloseAll(); });
  }
  if (!deleted) {
    using R = DeleteTexts::Refresh;
    // Reached after a No or a failed delete. AfterQuestion refreshes in both cases, AfterYes only
    // when the user agreed and nothing was deleted.
    if (t.refresh == R::AfterQuestion || (yes && t.refresh == R::AfterYes)) BtnSerch_Click();
    return;
  }
  MsgBox(t.done, vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
  BtnSerch_Click();
}

void ListFrame::AddPageFooter(listpaging::Buttons buttons) {
  root_->addLayout(listpaging::BuildFooter(this, cbViewCount, cbPage, cmdMovePage, buttons,
                                           {[this] { cbViewCount_Click(); }, [this] { cbPage_Click(); },
                                            [this](int i) { cmdMovePage_Click(i); }}));
}

// A page set by ChoosePage goes before the combo's index; -1 means none was asked for.
int ListFrame::PageAsked() const { return askedPage_ >= 0 ? askedPage_ : cbPage->currentIndex(); }

listpaging::Page ListFrame::ShowPages(qint64 total) {
  return listpaging::ShowPages(cbPage, cmdMovePage, total, listpaging::PageSize(cbViewCount), PageAsked());
}

// Limit first, then offset: the query's last two "?" marks must stand in that order.
QVariantList ListFrame::PageLimits(const listpaging::Page& page) { return {page.Limit(), page.Offset()}; }

void ListFrame::ChoosePage(int asked) {
  // Holds for this one refresh, in which the search reads it through PageAsked. It is then set
  // back to -1, so that the next search follows the combo again.
  askedPage_ = asked;
  BtnSerch_Click();
  askedPage_ = -1;
}

void ListFrame::cbPage_Click() { listpaging::PageComboClicked(cbPage, [this](int p) { ChoosePage(p); }); }
void ListFrame::cbViewCount_Click() { listpaging::PageSizeClicked(cbPage, [this](int p) { ChoosePage(p); }); }
void ListFrame::cmdMovePage_Click(int index) {
  listpaging::MoveClicked(cbPage, index, [this](int p) { ChoosePage(p); });
}
