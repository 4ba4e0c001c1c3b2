/*
 * Turns the search bar, the tab and the branch choice into a filter, reads counters and rows with
 * it, and hands the chosen row to the editor or to a delete. A search runs the counting query
 * first and then the row query, which is cut short when the count is large. The uncut query stays
 * in search_, so that scrolling, exporting or printing can read the whole of it through FillWhole.
 * partial_ tells whether that reading is still due, and wantWhole_ keeps later searches from being
 * cut.
 */
#include "goods_trade/frmGoodStock.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "core/ScreenValues.h"
#include "goods_trade/GoodsStock.h"
#include "goods_trade/dlgUpdateGoodStock.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/db/Ado.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using namespace vb;

FORM_FACTORY(frmGoodStock);

namespace {

const QString kGoodStockModule = QStringLiteral("B0011");
const QString kGoodStockTitle = QStringLiteral("재고관리");
const QString kGoodStockAgentTitle = QStringLiteral("       --  영업소  --");
// The rows a search shows at once: more than a screen holds.
constexpr int kGoodStockFirstRows = 100;
// A new issue, beside the new receipt of the first button.
constexpr int kGoodStockNewIssue = 6;

}  // namespace

// The export and print commands go through ExportWhole rather than straight to CommonCommand,
// because the grid may still hold a cut list. The new receipt and the new issue share one handler
// and differ by its argument, 0 or 1.
frmGoodStock::frmGoodStock()
    : ListFrame({.name = QStringLiteral("frmGoodStock"),
                 .title = kGoodStockTitle,
                 .module = kGoodStockModule,
                 .commands = {{kCmdAdd, "입고(F1)", Qt::Key_F1, Right::Insert, [this] { NewStock(0); }},
                              {kGoodStockNewIssue, "출고(F2)", Qt::Key_F2, Right::Insert, [this] { NewStock(1); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditChosen(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteChosen(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print, [this] { ExportWhole(kCmdExcel); }},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print, [this] { ExportWhole(kCmdPrint); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = goodsstock::StockListColumns(),
                 .rowHeight = 18,
                 .frozen = 3,
                 .counters = {QStringLiteral("입고건수 : "), QStringLiteral("출고건수 :"), QStringLiteral("입고금액 : "),
                              QStringLiteral("출고금액 :")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByKeyElseRow}) {
  AddBranchFilter(kGoodStockAgentTitle);
  resize(1100, 650);
  QScrollBar* bar = fpSpread->View()->verticalScrollBar();
  // The rest is read one page before the end: with a maximum of 80 and a page step of 20, from
  // value 60 on. FillWhole clears partial_ first, so the scrolling it causes itself does not start
  // it again.
  connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
    // Not while a search fills the grid: the rest is read once it is shown.
    if (partial_ && gBusy == 0 && value >= bar->maximum() - bar->pageStep()) FillWhole();
  });
}

void frmGoodStock::LoadFilters() {
  // The order of the tabs is a rule: the index goes into the filter as it is and also picks the
  // entry of CbDays in TabControl_Click.
  ResetTabs({QStringLiteral("       전 체       "), QStringLiteral("       입 고       "),
             QStringLiteral("       출 고       ")});
  TabControl->SetTab(0);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

goodsstock::StockListFilter frmGoodStock::Filter() const {
  goodsstock::StockListFilter f;
  f.search = SearchChoice();
  f.tab = TabControl->Tab();
  // The first entry and an empty combo both give 0, no branch chosen. The user's own branch goes
  // beside the choice and is not replaced by it, so a branch user who picks another branch finds
  // nothing.
  f.agent = CbAgent->currentIndex() > 0 ? CbAgent->currentData().toLongLong() : 0;
  f.ownAgent = gAgentCd;
  return f;
}

void frmGoodStock::SearchList() {
  BusyGuard busy;
  const goodsstock::StockListFilter f = Filter();
  const listquery::Query counts = goodsstock::StockListCountsQuery(f);
  qint64 count[2] = {}, amount[2] = {};
  // Stays false when the counting query brings no row; the grid, the counters, search_ and
  // partial_ then keep the state of the search before.
  bool counted = false;
  DBReadRows(counts.Text(), counts.args, [&](const adodb::Cursor& row) {
    count[0] = row.Int(row.Column(QStringLiteral("StockInCnt")));
    count[1] = row.Int(row.Column(QStringLiteral("StockOutCnt")));
    amount[0] = row.Int(row.Column(QStringLiteral("StockInAmt")));
    amount[1] = row.Int(row.Column(QStringLiteral("StockOutAmt")));
    counted = true;
  });
  if (counted) {
    busy.Renew();
    // Every row found, the first at once and the rest once the user goes past them.
    search_ = goodsstock::StockListQuery(f);
    // 97 receipts and 33 issues make 130, more than 100, so the list is cut; exactly 100 are read
    // whole. The decision needs the counts, which is why they are read before the rows.
    const qint64 found = count[0] + count[1];
    partial_ = !wantWhole_ && found > kGoodStockFirstRows;
    Spread* s = fpSpread;
    s->SetReDraw(false);
    // The limit is added to a copy of the text. search_ itself stays without it, as FillWhole runs
    // it again for the full list.
    const bool read = partial_ ? FillRows(search_.Text() + QStringLiteral(" LIMIT %1").arg(kGoodStockFirstRows),
                                          search_.args)
                               : FillRows(search_);
    s->SetReDraw(true);
    // After a failed read there is no first part to complete, so scrolling must not start
    // FillWhole.
    if (!read) partial_ = false;
    if (read) {
      busy.Renew();
      PlMain(0)->setText(QStringLiteral("입고건수 : ") + GroupedNumber(count[0]) + QStringLiteral("건"));
      PlMain(2)->setText(QStringLiteral("입고금액 : ") + GroupedNumber(amount[0]) + QStringLiteral("원"));
      PlMain(1)->setText(QStringLiteral("출고건수 : ") + GroupedNumber(count[1]) + QStringLiteral("건"));
      PlMain(3)->setText(QStringLiteral("출고금액 : ") + GroupedNumber(amount[1]) + QStringLiteral("원"));
      // Reports the number found, not the number of rows in the grid: 130 even while 100 are
      // shown.
      ShowRecordCount(kGoodStockTitle, qint32(found), 0);
    }
  }
  busy.Renew();
}

// Reads the whole search again instead of adding rows from the 101st on. Both flags are set before
// the reading, so the handler of the scroll bar finds nothing left to do while the grid is
// refilled.
void frmGoodStock::FillWhole() {
  partial_ = false;
  wantWhole_ = true;
  Spread* s = fpSpread;
  QScrollBar* bar = s->View()->verticalScrollBar();
  // Taken before the refill, which can move both the scroll bar and the active row.
  const int at = bar->value(), row = s->ActiveRow();
  {
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    // The first rows come again in their places: the user stays where he was.
    OnConnection([&] {
      s->SetReDraw(false);
      FillRows(search_);
      // The table may have changed since the first reading; the row is made active again only if
      // the new list still reaches it.
      if (row >= 1 && row <= s->MaxRows()) s->SetActiveCell(s->ActiveCol(), row);
      s->SetReDraw(true);
    });
  }
  bar->setValue(at);
  SetMousePointer(vbDefault);
}

void frmGoodStock::TabControl_Click() {
  if (gBusy != 0) return;
  {
    BusyGuard busy;
    // The index changes while the guard is held, and the one search follows after the block, when
    // the guard is gone. Tab 1 picks the receipt date, but the user can choose another criterion
    // afterwards.
    CbDays->setCurrentIndex(TabControl->Tab());
  }
  BtnSerch_Click();
}

// The row's insert right has been granted.
void frmGoodStock::NewStock(int inOut) {
  // The callback sets the editor up with 0 for a receipt or 1 for an issue, and gives it a search
  // of this list to run as its opener.
  OpenForNew<dlgUpdateGoodStock>([&](dlgUpdateGoodStock& editor) {
    editor.pInOutType = inOut;
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
  });
}

void frmGoodStock::EditChosen() {
  if (!HasRows()) return;
  EditChosenRow(QStringLiteral("입출고 수정"), [this](const QString& key) {
    auto& editor = forms::Get<dlgUpdateGoodStock>();
    editor.pboolAdd = false;
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    // The type comes from the text in the grid, not from the table: whatever is not "입고" opens as
    // an issue.
    editor.pInOutType =
        GetCellText(fpSpread, ColumnOf("Kind"), fpSpread->ActiveRow()) == QStringLiteral("입고") ? 0 : 1;
    editor.Sp_GetStock(key.toInt());
    return Loaded{&editor, key};
  });
}

void frmGoodStock::DeleteChosen() {
  if (!HasRows()) return;
  const qint32 row = fpSpread->ActiveRow();
  // The question is put together from the cells of the active row, so it names the date and kind
  // the user sees there.
  DeleteChosenRow({QStringLiteral("입출고 삭제"),
                   QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("StockDt"), row) +
                       QStringLiteral("일에 ") + GetCellText(fpSpread, ColumnOf("Kind"), row) +
                       QStringLiteral("된 내역을 삭제하시겠습니까.?"),
                   QStringLiteral("입출고 삭제"), QStringLiteral("소모품 삭제 : 정상적으로 입출고 내역이 삭제 되었습니다.")},
                  QString(), [](const QString& key) {
                    // Reports whether a row was changed: if the movement has gone meanwhile, the
                    // no-row message appears in place of the success text.
                    return DBExecuteChanged(QStringLiteral("DELETE FROM Good_Stock WHERE SKey = ?"),
                                            {key.toLongLong()});
                  });
}

// What is exported or printed is every row found.
void frmGoodStock::ExportWhole(int index) {
  // This also sets wantWhole_, so after exporting or printing a cut list the later searches are
  // read whole.
  if (partial_) FillWhole();
  CommonCommand(index);
}
