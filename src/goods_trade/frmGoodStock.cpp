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
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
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
constexpr int kGoodStockListCols = 17;
// The rows a search shows at once: more than a screen holds.
constexpr int kGoodStockFirstRows = 100;

const GridColumn kGoodStockColumns[kGoodStockListCols] = {
    {"번호", 7, true, false, 0, 0},
    {"구분", 8, true, false, Spread::Rgb(255, 255, 214), 0},
    {"처리일시", 10, true, false, Spread::Rgb(247, 252, 241), 0},
    {"품목명", 20, false, false, Spread::Rgb(248, 240, 213), 0},
    {"", 0, false, false, 0, 0},
    {"거래처", 15, false, false, Spread::Rgb(228, 234, 244), 0},
    {"단가", 9, false, true, 0, 0},
    {"수량", 9, false, true, 0, 0},
    {"금액", 10, false, true, 0, 0},
    {"부가세", 10, false, true, 0, 0},
    {"총금액", 10, false, true, Spread::Rgb(248, 240, 213), 0},
    {"영업소", 10, true, false, 0, 0},
    {"비고사항", 40, false, false, 0, 0},
    {"등록자", 8, true, false, 0, 0},
    {"등록일시", 18, true, false, 0, 0},
    {"수정자", 8, false, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

}  // namespace

frmGoodStock::frmGoodStock()
    : ListFrame({.name = QStringLiteral("frmGoodStock"),
                 .title = kGoodStockTitle,
                 .module = kGoodStockModule,
                 .commands = {{0, "입고(F1)", Qt::Key_F1, Right::Insert},
                              {6, "출고(F2)", Qt::Key_F2, Right::Insert},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .counters = {QStringLiteral("입고건수 : "), QStringLiteral("출고건수 :"), QStringLiteral("입고금액 : "),
                              QStringLiteral("출고금액 :")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByKeyElseRow}) {
  AddBranchFilter(kGoodStockAgentTitle);
  resize(1100, 650);
  QScrollBar* bar = fpSpread->View()->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
    // Not while a search fills the grid: the rest is read once it is shown.
    if (partial_ && gBusy == 0 && value >= bar->maximum() - bar->pageStep()) FillWhole();
  });
}

void frmGoodStock::LoadFilters() {
  SetChoices(CbSerch, {QStringLiteral("품목명"), QStringLiteral("거래처"), QStringLiteral("비고사항")}, 0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("입고일시"), QStringLiteral("출고일시"),
              QStringLiteral("등록일시"), QStringLiteral("수정일시")},
             0);
  ResetTabs({QStringLiteral("       전 체       "), QStringLiteral("       입 고       "),
             QStringLiteral("       출 고       ")});
  TabControl->SetTab(0);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

void frmGoodStock::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  listwindow::StartGrid(s, kGoodStockListCols, 18, 3);
  s->SetMaxRows(0);
  LayOutColumns(s, kGoodStockColumns, kGoodStockListCols);
  HideCol(s, 1);
  HideCol(s, 5);
  s->SetReDraw(true);
}

void frmGoodStock::SearchList() {
  BusyGuard busy;
  goodsstock::StockListFilter f;
  f.field = CbSerch->currentIndex();
  f.text = TxtSerch->text();
  f.tab = TabControl->Tab();
  f.days = CbDays->currentIndex();
  f.first = DtpDt(0)->Date().toString(QStringLiteral("yyyyMMdd"));
  f.last = DtpDt(1)->Date().toString(QStringLiteral("yyyyMMdd"));
  f.agent = CbAgent->currentIndex() > 0 ? CbAgent->currentData().toLongLong() : 0;
  f.ownAgent = gAgentCd;
  QVariantList countParams;
  const QString countSql = goodsstock::StockListCountsSql(f, &countParams);
  if (DBOpenRecordset(countSql, countParams) && !gAdoRs->Eof()) {
    qint64 count[2], amount[2];
    int i = 0;
    for (qint64* v : {&count[0], &count[1], &amount[0], &amount[1]}) *v = gAdoRs->Value(i++).toLongLong();
    busy.Renew();
    // Every row found, the first at once and the rest once the user goes past them.
    searchParams_.clear();
    searchSql_ = goodsstock::StockListSql(f, &searchParams_);
    const qint64 found = count[0] + count[1];
    partial_ = !wantWhole_ && found > kGoodStockFirstRows;
    Spread* s = fpSpread;
    s->SetReDraw(false);
    const bool read =
        DBFillGrid(s, partial_ ? searchSql_ + QStringLiteral(" LIMIT %1").arg(kGoodStockFirstRows) : searchSql_,
                   searchParams_);
    s->SetReDraw(true);
    if (!read) partial_ = false;
    if (read) {
      busy.Renew();
      PlMain(0)->setText(QStringLiteral("입고건수 : ") + GroupedNumber(count[0]) + QStringLiteral("건"));
      PlMain(2)->setText(QStringLiteral("입고금액 : ") + GroupedNumber(amount[0]) + QStringLiteral("원"));
      PlMain(1)->setText(QStringLiteral("출고건수 : ") + GroupedNumber(count[1]) + QStringLiteral("건"));
      PlMain(3)->setText(QStringLiteral("출고금액 : ") + GroupedNumber(amount[1]) + QStringLiteral("원"));
      ShowRecordCount(kGoodStockTitle, qint32(found), 0);
    }
  }
  busy.Renew();
}

void frmGoodStock::FillWhole() {
  partial_ = false;
  wantWhole_ = true;
  Spread* s = fpSpread;
  QScrollBar* bar = s->View()->verticalScrollBar();
  const int at = bar->value(), row = s->ActiveRow();
  {
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    // The first rows come again in their places: the user stays where he was.
    Trap([&] {
      if (!OpenConnection()) return;
      s->SetReDraw(false);
      DBFillGrid(s, searchSql_, searchParams_);
      if (row >= 1 && row <= s->MaxRows()) s->SetActiveCell(s->ActiveCol(), row);
      s->SetReDraw(true);
    });
    TrapSilently([] { DBCloseAll(); });
  }
  bar->setValue(at);
  SetMousePointer(vbDefault);
}

void frmGoodStock::TabControl_Click() {
  if (gBusy != 0) return;
  {
    BusyGuard busy;
    CbDays->setCurrentIndex(TabControl->Tab());
  }
  BtnSerch_Click();
}

void frmGoodStock::NewStock(int inOut) {
  if (!CheckRightInsert(kGoodStockModule)) return;
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateGoodStock>();
    editor.pboolAdd = true;
    editor.pInOutType = inOut;
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    editor.ShowModal();
  });
}

void frmGoodStock::RunCommand(int index) {
  switch (index) {
    case 0: NewStock(0); return;
    case 6: NewStock(1); return;
    case 1:
      if (!HasRows()) return;
      EditChosenRow(QStringLiteral("입출고 수정"), [this](const QString& key) {
        auto& editor = forms::Get<dlgUpdateGoodStock>();
        editor.pboolAdd = false;
        editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
        editor.pInOutType = GetCellText(fpSpread, 2, fpSpread->ActiveRow()) == QStringLiteral("입고") ? 0 : 1;
        editor.Sp_GetStock(key.toInt());
        return Loaded{&editor, key};
      });
      return;
    case 2: {
      if (!HasRows()) return;
      const qint32 row = fpSpread->ActiveRow();
      DeleteChosenRow({QStringLiteral("입출고 삭제"),
                       QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row) + QStringLiteral("일에 ") +
                           GetCellText(fpSpread, 2, row) + QStringLiteral("된 내역을 삭제하시겠습니까.?"),
                       QStringLiteral("입출고 삭제"), QStringLiteral("소모품 삭제 : 정상적으로 입출고 내역이 삭제 되었습니다.")},
                      QString(), [](const QString& key) {
                        return DBExecuteChanged(QStringLiteral("DELETE FROM Good_Stock WHERE SKey = ?"),
                                                {key.toLongLong()});
                      });
      return;
    }
    case 3:
    case 4:
      // What is exported or printed is every row found.
      if (partial_) FillWhole();
      CommonCommand(index);
      return;
    default: CommonCommand(index); return;
  }
}
