/*
 * Gives list windows their common behaviour: wiring of buttons and search fields, function keys,
 * the loading notice, export and print, saved column flags, the year bar and the branch
 * restriction. The functions work on the widgets, grid and callbacks passed in; the one variable
 * kept here is the record count hook. BuildToolbar and HandleListKey both report a button index,
 * so a single click handler can serve both. The global gBusy marks a running load and blocks keys
 * meanwhile, and gAgentCd decides whether a query is narrowed to one branch.
 */
#include "ListWindow.h"

#include "ErrorTrap.h"
#include "Globals.h"
#include "ModCompareCombo.h"
#include "ModFuncPublic.h"
#include "ModIni.h"
#include "ModSpread.h"
#include "UserAdminView.h"
#include "UserSetMakeEXCEL.h"
#include "frmSpreadPrint.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QPushButton>
#include <utility>

namespace {
// A static inside the function is built on first use, so the hook can be set at any point of the
// program's start. The reference lets SetRecordCountHook replace it in place.
RecordCountHook& CountHook() {
  static RecordCountHook hook;
  return hook;
}
}  // namespace

RecordCountHook SetRecordCountHook(RecordCountHook hook) { return std::exchange(CountHook(), std::move(hook)); }

void ShowRecordCount(const QString& title, qint32 count, qint32 goodsQty) {
  // Calling an empty std::function throws, hence the test first.
  if (CountHook()) CountHook()(title, count, goodsQty);
}

namespace listwindow {

// The buttons are children of `owner`, which deletes them. With a null `into` they are still made
// and connected, but the caller has to place them.
void BuildToolbar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnFunc,
                  const QList<QPair<int, QString>>& buttons, std::function<void(int)> click) {
  for (const auto& [index, caption] : buttons) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QStringLiteral("BtnFunc(%1)").arg(index));
    BtnFunc.Set(index, b);
    if (into) into->addWidget(b);
    // `index` and `click` are captured by value because the connection outlives this call. With
    // `owner` as its context the connection ends when that widget is destroyed.
    QObject::connect(b, &QPushButton::clicked, owner, [click, index] { click(index); });
  }
}

void ConnectSearchBar(QWidget* owner, QPushButton* BtnSerch, QLineEdit* TxtSerch, QComboBox* CbSerch,
                      std::function<void()> search) {
  QObject::connect(BtnSerch, &QPushButton::clicked, owner, [search] { search(); });
  QObject::connect(TxtSerch, &QLineEdit::returnPressed, owner, [search] { search(); });
  // Qt emits activated only for a user's choice, so filling or resetting the combo in code does
  // not pull the focus away.
  QObject::connect(CbSerch, &QComboBox::activated, owner, [TxtSerch] {
    if (gBusy == 0) TxtSerch->setFocus();
  });
}

namespace {

// Keeps the notice in the middle of its owner whenever it shows and
// whenever the owner changes size.
class CentreOverOwner : public QObject {
 public:
  // Being a child of the notice, the filter is deleted along with it and needs no other owner.
  explicit CentreOverOwner(QLabel* notice) : QObject(notice), notice_(notice) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if ((watched == notice_ && e->type() == QEvent::Show) ||
        (watched == notice_->parentWidget() && e->type() == QEvent::Resize))
      Centre();
    // False lets the event go on to the widget, which must still show or resize itself.
    return false;
  }
  // The size is adjusted first because the position depends on it: a notice 300 wide in an owner
  // 400 wide lands at x = 50. Raising it keeps sibling widgets from covering it.
  void Centre() {
    QWidget* owner = notice_->parentWidget();
    if (!owner) return;
    notice_->adjustSize();
    notice_->move((owner->width() - notice_->width()) / 2, (owner->height() - notice_->height()) / 2);
    notice_->raise();
  }

 private:
  QLabel* notice_;
};

}  // namespace

void LoadUnderNotice(QLabel* notice, BusyGuard& busy, const std::function<void()>& load) {
  notice->show();
  // Paints at once; a normal update would wait for the event loop, which `load` holds up until it
  // is done.
  notice->repaint();
  try {
    load();
  } catch (...) {
    // Only the notice is undone on an error. The pointer and `busy` stay as they are for the
    // caller, who receives the exception.
    notice->hide();
    throw;
  }
  SetMousePointer(vbDefault);
  busy.Release();
  notice->hide();
}

void SearchUnderNotice(QLabel* notice, const std::function<void()>& search) {
  notice->show();
  notice->repaint();
  {
    // The block ends the guard before the pointer and the notice are reset. Trap keeps errors from
    // leaving it, so both resets also run after a failed search.
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    Trap(search);
  }
  SetMousePointer(vbDefault);
  notice->hide();
}

QLabel* LoadingNotice(QWidget* owner) {
  auto* notice = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), owner);
  notice->setAlignment(Qt::AlignCenter);
  notice->setAutoFillBackground(true);
  notice->setFrameShape(QFrame::Box);
  notice->setMargin(12);
  auto* centre = new CentreOverOwner(notice);
  // One filter watches two widgets: the notice for its Show and the owner for its Resize.
  notice->installEventFilter(centre);
  if (owner) owner->installEventFilter(centre);
  // An explicit hide is needed, because Qt shows a child that was never hidden together with its
  // parent.
  notice->hide();
  return notice;
}

bool HandleListKey(Form* form, int key, const FunctionKeys& keys, const std::function<void(int)>& click,
                   const std::function<void()>& refresh) {
  // Comes before the switch so that Esc cannot unload the window, nor F5 start a second load,
  // while one is running.
  if (gBusy != 0) return true;
  int button = -1;
  switch (key) {
    case Qt::Key_F1:
      // Unlike the other function keys, an unassigned F1 is reported as not handled, so the caller
      // can pass it on.
      if (keys.f1 < 0) return false;
      button = keys.f1;
      break;
    case Qt::Key_F2: button = keys.f2; break;
    case Qt::Key_F3: button = keys.f3; break;
    case Qt::Key_F4: button = keys.f4; break;
    case Qt::Key_F6: button = keys.f6; break;
    case Qt::Key_F7: button = keys.f7; break;
    case Qt::Key_F5:
      if (refresh) refresh();
      return true;
    case Qt::Key_Escape:
      if (form) form->Unload();
      return true;
    default: return false;
  }
  // A key set to -1 presses nothing but still counts as handled.
  if (button >= 0 && click) click(button);
  return true;
}

void ExportGrid(Spread* spd, QWidget* owner, const QString& module, const QString& title, int headFlag) {
  if (!CheckRightPrint(module)) return;
  Trap([&] { SpreadToExcel(spd, owner, title, headFlag); });
}

void PrintGrid(Spread* spd, const QString& module, bool nMonth) {
  if (!CheckRightPrint(module)) return;
  Trap([&] {
    // Fetched inside the trap, so an error while the preview form is made is reported like one
    // from printing. The grid has to be handed over before the form is shown.
    auto& preview = forms::Get<frmSpreadPrint>();
    preview.SetPreviewPrint(spd, nMonth);
    preview.ShowModal();
  });
}

// Takes no module and checks no print right, unlike ExportGrid; that is left to the caller.
void ExportWithStatusText(Spread* spd, QWidget* owner, const QString& title, int pictureCol, int textCol) {
  Trap([&] {
    HideCol(spd, pictureCol);
    spd->SetCol(textCol);
    spd->SetColHidden(false);
    SpreadToExcel(spd, owner, title, 0);
  });
  // Outside the trap on purpose: the picture column comes back and the text column is hidden again
  // even when the export failed.
  spd->SetCol(pictureCol);
  spd->SetColHidden(false);
  HideCol(spd, textCol);
}

void CloseWindow(Form* form) {
  form->Hide();
  form->Unload();
  // Called by name, so this code needs no header of the main window, and last, when the form is
  // already unloaded.
  forms::CallIfLoaded(QStringLiteral("MDIForm1"), "GetMDIChild");
}

QString ColumnViewFlags(const QString& key) {
  if (!QFileInfo::exists(RurEzezIni())) return QString();
  return ReadIni(QStringLiteral("VIEW"), key, RurEzezIni()).trimmed();
}

void UseColView(Spread* spd, const QString& key, const QList<int>& keepAsLaidOut) {
  const QString flags = ColumnViewFlags(key);
  if (flags.isEmpty() || !spd) return;
  // SetCol moves the grid's current column, so the loop's changes are undone at the end.
  const int keepCol = spd->Col();
  for (int k = 1; k <= spd->MaxCols(); ++k) {
    if (keepAsLaidOut.contains(k)) continue;
    // The length test guards the index as well as showing the columns beyond the text: "110" on
    // six columns hides column 3 alone.
    const bool hidden = k <= flags.size() && flags.at(k - 1) == u'0';
    spd->SetCol(k);
    spd->SetColHidden(hidden);
  }
  spd->SetCol(keepCol);
}

bool SaveColumnView(const QString& key, const QString& flags) {
  if (!QFileInfo::exists(RurEzezIni())) return false;
  WriteIni(QStringLiteral("VIEW"), key, flags, RurEzezIni());
  return true;
}

// `into` must not be null here. The label stays blank until ShowYear gives it a year.
QLabel* BuildYearBar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnMoveMonth,
                     std::function<void(int)> move) {
  BtnMoveMonth.Set(0, new QPushButton(QStringLiteral("◀"), owner));
  auto* PlMonth = new QLabel(owner);
  PlMonth->setAlignment(Qt::AlignCenter);
  BtnMoveMonth.Set(1, new QPushButton(QStringLiteral("▶"), owner));
  into->addWidget(BtnMoveMonth(0));
  into->addWidget(PlMonth);
  into->addWidget(BtnMoveMonth(1));
  for (int i : {0, 1}) QObject::connect(BtnMoveMonth(i), &QPushButton::clicked, owner, [move, i] { move(i); });
  return PlMonth;
}

// Expects `tabs` to be empty: the whole year takes tab 0, so that the tab index equals the month,
// which YearPeriod relies on.
void AddMonthTabs(::TabControl* tabs) {
  tabs->AddTab(QStringLiteral("       전 체       "));
  for (int m = 1; m <= 12; ++m)
    tabs->AddTab(m < 10 ? QStringLiteral("    %1 월    ").arg(m) : QStringLiteral("    %1월    ").arg(m));
}

void ShowYear(QLabel* PlMonth, ::TabControl* tabs, int year, bool captionTab0) {
  PlMonth->setText(QString::number(year) + QStringLiteral("년"));
  // The bare number is kept apart from the caption, so YearPeriod need not strip the "년".
  PlMonth->setProperty("Tag", QString::number(year));
  if (captionTab0) tabs->setTabText(0, QStringLiteral("    ") + QString::number(year) + QStringLiteral("년도    "));
}

QString YearPeriod(const QLabel* PlMonth, const ::TabControl* tabs) {
  const QString year = PlMonth->property("Tag").toString().trimmed();
  const int tab = tabs->Tab();
  // With the year 2024, tab 3 gives "2024-03", and tab 0 or no selected tab gives "2024".
  return tab <= 0 ? year : year + u'-' + QStringLiteral("%1").arg(tab, 2, 10, QChar(u'0'));
}

void StartGrid(Spread* spd, int cols, double rowHeight, int frozen) {
  // Comes first, because the defaults it sets would otherwise overwrite the layout below.
  InitSpread(spd);
  spd->SetMaxCols(cols);
  if (frozen > 0) spd->SetColsFrozen(frozen);
  spd->SetRowHeight(0, 18);
  spd->SetRowHeight(-1, rowHeight);
}

void FillBranches(QComboBox* combo, const QString& title) {
  SetComboAgent(combo, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), title);
}

// `sql` must already have a WHERE and `args` the values of all earlier marks, since both are only
// appended to. `column` goes into the statement as text and so has to be a name fixed in code, not
// user input.
void AddOwnBranch(QString& sql, QVariantList& args, const QString& column) {
  if (gAgentCd == 0) return;
  sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
  args << qint64(gAgentCd);
}

// Adds no AND of its own; whoever joins the conditions supplies it, as Query::Text does.
void AddOwnBranch(QStringList& conds, QVariantList& args, const QString& column) {
  if (gAgentCd == 0) return;
  conds << column + QStringLiteral(" = ?");
  args << qint64(gAgentCd);
}

// An n of 0 gives an empty text. PutSearchArguments returns a count that fits here.
QString ParamMarks(int n) {
  QStringList m;
  for (int i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QStringLiteral(", "));
}

QString ChosenKey(Spread* grid, const QString& message, const QString& title, int icon, int keyCol) {
  const QString key = GetCellText(grid, keyCol, grid->ActiveRow());
  if (key.isEmpty()) MsgBox(message, vb::vbOKOnly + icon, title);
  return key;
}

// The first row with the key wins, wherever sorting has moved it. If the key is gone, row 5 of a
// grid that still has 8 rows becomes active, while row 12 changes nothing.
void ReselectRow(Spread* spd, const QString& key, qint32 row, int keyCol) {
  TrapSilently([&] {
    if (row <= 0) return;
    for (qint32 r = 1; r <= spd->MaxRows(); ++r)
      if (GetCellText(spd, keyCol, r) == key) {
        spd->SetActiveCell(1, r);
        // Leaves only the lambda, which is enough to skip the fallback below.
        return;
      }
    if (row <= spd->MaxRows()) spd->SetActiveCell(1, row);
  });
}

}  // namespace listwindow
