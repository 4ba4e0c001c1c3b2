/*
 * Fills a grid with one item's history of one kind between two dates and exports that grid. The
 * opener sets nGoodCd and nType before loading; Form_Load then sets the dates and lays out an
 * empty grid, and the first activation runs Sp_GetTabDataShow. That method lays the grid out again
 * for the kind, gets the query from goodhistory::HistoryQuery and hands the result to the grid. A
 * changed date takes the same path. The shared gBusy flag keeps loads, layouts and button actions
 * from overlapping.
 */
#include "goods/dlgGoodDetailView.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserSetMakeEXCEL.h"
#include "goods/GoodHistory.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgGoodDetailView);

namespace {

constexpr quint32 C(int r, int g, int b) { return Spread::Rgb(r, g, b); }

// The frozen count includes the hidden key column: 3 for repairs holds the key, the status and the
// receipt date in place.
struct Layout {
  int frozen;
  QList<GridColumn> cols;  // from column 2; column 1 is the row's key
};

// The kind is 1 to 4 and picks entry kind - 1, so 1 gives the repairs. There is no range check
// here; the caller must have passed the kind through goodhistory::IsKind.
const Layout& KindLayout(int kind) {
  static const Layout layouts[] = {
      {3,
       {{"상태", 7, true, false, 0, 0},
        {"접수일시", 10, true, false, C(243, 245, 246), 0},
        {"고객성명", 12, false, false, C(255, 255, 214), 0},
        {"접수항목", 20, false, false, C(255, 255, 214), 0},
        {"처리일시", 10, true, false, C(248, 240, 213), 0},
        {"처리항목", 25, false, false, C(232, 236, 243), 0},
        {"영업소", 10, true, false, 0, 0},
        {"수리비용", 9, false, true, C(247, 252, 241), 0},
        {"입금금액", 9, false, true, C(228, 234, 244), C(0, 0, 255)},
        {"미수금액", 9, false, true, C(253, 241, 227), C(255, 0, 0)}}},
      {2,
       {{"처리일시", 10, true, false, 0, 0},
        {"처리항목", 12, false, false, C(252, 250, 243), 0},
        {"주기", 6.5, true, false, 0, 0},
        {"다음예정일", 10, true, false, 0, 0},
        {"처리비용", 9, false, true, 0, 0},
        {"처리결과", 70, false, false, 0, 0}}},
      {2,
       {{"납입일시", 10, true, false, C(255, 255, 214), 0},
        {"할부회사", 10, false, false, 0, 0},
        {"납입방법", 9.5, false, false, 0, 0},
        {"납입회차", 7, true, false, C(255, 255, 214), 0},
        {"납입금액", 9, false, true, C(255, 255, 214), 0},
        {"영업소", 10, true, false, 0, 0},
        {"비고사항", 55, false, false, 0, 0},
        {"", 0, false, false, 0, 0}}},
      {2,
       {{"상태", 8, true, false, C(255, 255, 214), 0},
        {"대여기간", 17, true, false, C(241, 243, 250), 0},
        {"고객명", 14, false, false, 0, 0},
        {"총정산금액", 9, false, true, 0, 0},
        {"미수금액", 8, false, true, 0, 0}}},
  };
  return layouts[kind - 1];
}

}  // namespace

dlgGoodDetailView::dlgGoodDetailView() : Form(QStringLiteral("dlgGoodDetailView")) {
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* frame = new QVBoxLayout(Frame1);
  auto* period = new QHBoxLayout;
  Label2 = new QLabel(QStringLiteral("일시검색"), Frame1);
  period->addWidget(Label2);
  for (int i = 0; i < 2; ++i) {
    auto* dtp = new DTPicker(Frame1);
    dtp->setObjectName(QStringLiteral("DtpDt(%1)").arg(i));
    DtpDt.Set(i, dtp);
    // The "~" label is added just before the second picker, which places it between the two.
    if (i == 1) {
      Label1 = new QLabel(QStringLiteral("~"), Frame1);
      period->addWidget(Label1);
    }
    period->addWidget(dtp);
    // A calendar drop-down reloads once, when it closes; a typed date reloads at once.
    connect(dtp, &DTPicker::DropDown, this, [this, i] { dropped_[i] = true; });
    // The flag is cleared before the reload, so that a date typed afterwards counts as typed
    // again.
    connect(dtp, &DTPicker::CloseUp, this, [this, i] {
      dropped_[i] = false;
      DtpDt_CloseUp(i);
    });
    // While the calendar is open its changes are passed over, otherwise one pick would load twice.
    connect(dtp, &DTPicker::Change, this, [this, i] {
      if (!dropped_[i]) DtpDt_Change(i);
    });
  }
  period->addStretch();
  frame->addLayout(period);
  fpSpread = new Spread(Frame1);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  frame->addWidget(fpSpread, 1);
  root->addWidget(Frame1, 1);

  Panel2 = new QFrame(this);
  auto* buttons = new QHBoxLayout(Panel2);
  buttons->addStretch();
  listwindow::BuildToolbar(Panel2, buttons, BtnFunc, {{0, "엑셀(F6)"}, {1, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  root->addWidget(Panel2);
  resize(900, 520);
}

void dlgGoodDetailView::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    // The two previous calendar years and the current one.
    const QDate today = appclock::Today();
    // On 2025-06-15 this gives 2023-01-01 to 2025-12-31.
    DtpDt(0)->SetDate(QDate(today.year() - 2, 1, 1));
    DtpDt(1)->SetDate(QDate(today.year(), 12, 31));
  });
  // InitDetailGrid returns at once while gBusy is set, so the guard has to be let go before the
  // call.
  busy.Release();
  // The kind's empty grid until the first activation fills it.
  InitDetailGrid();
}

void dlgGoodDetailView::Form_FirstActivate() { Sp_GetTabDataShow(); }

void dlgGoodDetailView::InitDetailGrid() {
  if (gBusy != 0) return;
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    InitSpread(s);
    s->SetColWidth(0, 3);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 18);
    // Text that is no number becomes 0, which is no kind; the grid then stays without columns of
    // its own.
    const int kind = nType.trimmed().toInt();
    if (goodhistory::IsKind(kind)) {
      const Layout& layout = KindLayout(kind);
      // One more than the listed columns, for the key in column 1: the ten of the repairs make 11.
      s->SetMaxCols(int(layout.cols.size()) + 1);
      s->SetColsFrozen(layout.frozen);
      if (kind == 3) {
        s->SetText(1, 0, QStringLiteral("번호"));
        s->SetColWidth(1, 10);
        SetColAlign(s, 1, 2);
      }
      LayOutColumns(s, layout.cols.constData(), int(layout.cols.size()), 2);
      // The last of the instalments' eight columns, which has no heading and width 0.
      if (kind == 3) HideCol(s, 9);
    }
    s->SetMaxRows(0);
    s->SetScrollBarExtMode(true);
    // Hidden from the user, but its text can still be read from the grid.
    HideCol(s, 1);
    s->SetReDraw(true);
  });
}

// An empty key or an unknown kind returns before anything is touched, so the grid keeps what it
// shows.
void dlgGoodDetailView::Sp_GetTabDataShow() {
  const QString key = nGoodCd.trimmed();
  if (key.isEmpty()) return;
  // A kind that is none of the four has nothing to show.
  const int kind = nType.trimmed().toInt();
  if (!goodhistory::IsKind(kind)) return;
  // One load at a time: a drop-down closed during a load asks for nothing more.
  if (gBusy != 0) return;
  // Comes before the guard, since the layout is skipped while gBusy is set. It also empties the
  // grid, so a failed query leaves headings without rows and not the previous period's rows.
  InitDetailGrid();
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap([&] {
    DBOpenConnectionWithRetry();
    const goodhistory::Query q = goodhistory::HistoryQuery(kind, key.toLongLong(), DtpDt(0)->Date(), DtpDt(1)->Date());
    if (DBOpenRecordset(q.sql, q.params)) fpSpread->SetDataSource(gAdoRs->Data());
  });
  // Stands outside the Trap above, so the connection is closed and the pointer restored after an
  // error too.
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void dlgGoodDetailView::DtpDt_CloseUp(int) {
  // A date set while the form is not yet loaded must not start a query; the first activation does
  // the first load.
  if (!IsLoaded()) return;
  Sp_GetTabDataShow();
}

// A typed date reloads too, so the grid and its export show the period the
// pickers show.
void dlgGoodDetailView::DtpDt_Change(int) {
  if (!IsLoaded()) return;
  Sp_GetTabDataShow();
}

void dlgGoodDetailView::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    // The exported file's name begins with the caption, which the opener sets to the kind's title.
    if (index == 0) SpreadToExcel(fpSpread, this, Caption(), 0);
    else if (index == 1) Unload();
  });
}

bool dlgGoodDetailView::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // F6 is first in the list and so reaches BtnFunc_Click as index 0, the export.
  return HandleDialogKey(key, {Qt::Key_F6}, [this](int i) { BtnFunc_Click(i); });
}
