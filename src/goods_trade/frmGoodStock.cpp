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
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(frmGoodStock);

namespace {

const QString kGoodStockModule = QStringLiteral("B0011");
const QString kGoodStockTitle = QStringLiteral("재고관리");
const QString kGoodStockAgentTitle = QStringLiteral("       --  영업소  --");
constexpr int kGoodStockListCols = 17;

struct GoodStockColumn {
  const char* title;
  double width;
  bool centred;
  bool number;
  quint32 back;
};

const GoodStockColumn kGoodStockColumns[kGoodStockListCols] = {
    {"번호", 7, true, false, 0},
    {"구분", 8, true, false, Spread::Rgb(255, 255, 214)},
    {"처리일시", 10, true, false, Spread::Rgb(247, 252, 241)},
    {"품목명", 20, false, false, Spread::Rgb(248, 240, 213)},
    {"", 0, false, false, 0},
    {"거래처", 15, false, false, Spread::Rgb(228, 234, 244)},
    {"단가", 9, false, true, 0},
    {"수량", 9, false, true, 0},
    {"금액", 10, false, true, 0},
    {"부가세", 10, false, true, 0},
    {"총금액", 10, false, true, Spread::Rgb(248, 240, 213)},
    {"영업소", 10, true, false, 0},
    {"비고사항", 40, false, false, 0},
    {"등록자", 8, true, false, 0},
    {"등록일시", 18, true, false, 0},
    {"수정자", 8, false, false, 0},
    {"수정일시", 18, false, false, 0},
};

}  // namespace

frmGoodStock::frmGoodStock() : Form(QStringLiteral("frmGoodStock")) {
  SetCaption(kGoodStockTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(kGoodStockTitle, this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  root->addWidget(Panel1);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "입고(F1)"}, {6, "출고(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {3, "엑셀(F6)"},
                            {4, "인쇄(F7)"}, {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  auto* panels = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    PlMain.Set(i, new QLabel(this));
    PlMain(i)->setObjectName(forms::ControlName("PlMain", i));
    panels->addWidget(PlMain(i));
  }
  panels->addStretch();
  root->addLayout(panels);

  auto* bar = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  CbDays = new QComboBox(this);
  for (int i = 0; i < 2; ++i) {
    DtpDt.Set(i, new QDateEdit(this));
    DtpDt(i)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtpDt(i)->setCalendarPopup(true);
  }
  CbAgent = new QComboBox(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  bar->addWidget(CbSerch);
  bar->addWidget(TxtSerch, 1);
  bar->addWidget(CbDays);
  bar->addWidget(DtpDt(0));
  bar->addWidget(new QLabel(QStringLiteral("~"), this));
  bar->addWidget(DtpDt(1));
  bar->addWidget(CbAgent);
  bar->addWidget(BtnSerch);
  root->addLayout(bar);

  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  connect(CbAgent, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { TabControl_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this](int, int) { BtnFunc_Click(1); });
  resize(1100, 650);
}

void frmGoodStock::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    InitStockGrid();
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("품목명"), QStringLiteral("거래처"), QStringLiteral("비고사항")});
    CbSerch->setCurrentIndex(0);
    CbDays->clear();
    CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("입고일시"), QStringLiteral("출고일시"),
                      QStringLiteral("등록일시"), QStringLiteral("수정일시")});
    CbDays->setCurrentIndex(0);
    TitleOnly(CbAgent, kGoodStockAgentTitle);
    const QStringList captions{QStringLiteral("입고건수 : "), QStringLiteral("출고건수 :"),
                               QStringLiteral("입고금액 : "), QStringLiteral("출고금액 :")};
    for (int i = 0; i < 4; ++i) PlMain(i)->setText(captions[i]);
    while (TabControl->count() > 0) TabControl->removeTab(0);
    for (const char* c : {"       전 체       ", "       입 고       ", "       출 고       "})
      TabControl->AddTab(QString::fromUtf8(c));
    TabControl->SetTab(0);
    ActivateCount = 0;
    EditKey.clear();
    EditRow = 0;
    const QDate today = appclock::Today();
    DtpDt(0)->setDate(QDate(today.year(), today.month(), 1));
    DtpDt(1)->setDate(today);
  });
}

void frmGoodStock::Form_Activate() {
  if (ActivateCount++ != 0) return;
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      DBOpenConnectionWithRetry();
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), kGoodStockAgentTitle);
      LoadStockList();
      DBCloseAll();
    });
  }
  SetMousePointer(vbDefault);
}

void frmGoodStock::InitStockGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(kGoodStockListCols);
  s->SetMaxRows(0);
  s->SetColsFrozen(3);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 18);
  for (int c = 1; c <= kGoodStockListCols; ++c) {
    const GoodStockColumn& col = kGoodStockColumns[c - 1];
    s->SetText(c, 0, QString::fromUtf8(col.title));
    if (col.width > 0) s->SetColWidth(c, col.width);
    if (col.centred) SetColAlign(s, qint16(c), 2);
    if (col.number) SetColNumber(s, qint16(c));
    if (col.back) SetCellColor(s, c, -1, col.back, Spread::Rgb(0, 0, 0));
  }
  HideCol(s, 1);
  HideCol(s, 5);
  s->SetReDraw(true);
}

void frmGoodStock::LoadStockList() {
  BusyGuard busy;
  if (!CheckRightRead(kGoodStockModule)) {
    DataLoading->hide();
    return;
  }
  DataLoading->show();
  DataLoading->repaint();
  SetMousePointer(vbHourglass);
  goodsstock::StockListFilter f;
  f.field = CbSerch->currentIndex();
  f.text = TxtSerch->text();
  f.tab = TabControl->Tab();
  f.days = CbDays->currentIndex();
  f.first = DtpDt(0)->date().toString(QStringLiteral("yyyyMMdd"));
  f.last = DtpDt(1)->date().toString(QStringLiteral("yyyyMMdd"));
  f.agent = CbAgent->currentIndex() > 0 ? CbAgent->currentData().toLongLong() : 0;
  f.ownAgent = gAgentCd;
  QVariantList countParams;
  const QString countSql = goodsstock::StockListCountsSql(f, &countParams);
  if (DBOpenRecordset(countSql, countParams) && !gAdoRs->Eof()) {
    qint64 count[2], amount[2];
    int i = 0;
    for (qint64* v : {&count[0], &count[1], &amount[0], &amount[1]}) *v = gAdoRs->Value(i++).toLongLong();
    busy.Renew();
    // Every row found, unpaged.
    QVariantList params;
    const QString sql = goodsstock::StockListSql(f, &params);
    Spread* s = fpSpread;
    s->SetReDraw(false);
    const bool read = DBFillGrid(s, sql, params);
    s->SetReDraw(true);
    if (read) {
      busy.Renew();
      PlMain(0)->setText(QStringLiteral("입고건수 : ") + GroupedNumber(count[0]) + QStringLiteral("건"));
      PlMain(2)->setText(QStringLiteral("입고금액 : ") + GroupedNumber(amount[0]) + QStringLiteral("원"));
      PlMain(1)->setText(QStringLiteral("출고건수 : ") + GroupedNumber(count[1]) + QStringLiteral("건"));
      PlMain(3)->setText(QStringLiteral("출고금액 : ") + GroupedNumber(amount[1]) + QStringLiteral("원"));
      ShowRecordCount(kGoodStockTitle, s->MaxRows(), 0);
    }
  }
  busy.Renew();
  SetMousePointer(vbDefault);
  DataLoading->hide();
}

void frmGoodStock::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kGoodStockModule)) return;
  Trap([this] {
    DBOpenConnectionWithRetry();
    LoadStockList();
    DBCloseAll();
  });
  listwindow::ReselectRow(fpSpread, EditKey, EditRow);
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
    editor.pFrm = Name();
    editor.ShowModal();
  });
}

void frmGoodStock::EditStock() {
  if (!CheckRightUpdate(kGoodStockModule)) return;
  if (fpSpread->MaxRows() < 1) return;
  const qint32 row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row).trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("입출고 수정"));
    return;
  }
  EditKey = key;
  EditRow = row;
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateGoodStock>();
    editor.pboolAdd = false;
    editor.pFrm = Name();
    editor.pInOutType = GetCellText(fpSpread, 2, row).trimmed() == QStringLiteral("입고") ? 0 : 1;
    editor.Sp_GetStock(key.toInt());
    editor.ShowModal();
  });
}

void frmGoodStock::DeleteStock() {
  if (!CheckRightDelete(kGoodStockModule)) return;
  if (fpSpread->MaxRows() < 1) return;
  const qint32 row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row).trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("입출고 삭제"));
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row).trimmed() + QStringLiteral("일에 ") +
                 GetCellText(fpSpread, 2, row).trimmed() + QStringLiteral("된 내역을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("입출고 삭제")) != vbYes)
    return;
  bool deleted = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    deleted = DBExecuteChanged(QStringLiteral("DELETE FROM Good_Stock WHERE SKey = ?"), {key.toLongLong()});
  });
  if (deleted)
    MsgBox(QStringLiteral("소모품 삭제 : 정상적으로 입출고 내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
           QStringLiteral("삭제완료"));
  TrapSilently([] { DBCloseAll(); });
  if (deleted) BtnSerch_Click();
}

void frmGoodStock::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: NewStock(0); return;
    case 6: NewStock(1); return;
    case 1: EditStock(); return;
    case 2: DeleteStock(); return;
    case 3: listwindow::ExportGrid(fpSpread, this, kGoodStockModule, kGoodStockTitle); return;
    case 4: listwindow::PrintGrid(fpSpread, kGoodStockModule); return;
    case 5: Trap([this] { listwindow::CloseWindow(this); }); return;
    default: return;
  }
}

bool frmGoodStock::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // As the captions say: F1 a receipt, F2 an issue.
  listwindow::FunctionKeys keys;
  keys.f1 = 0;
  keys.f2 = 6;
  return listwindow::HandleListKey(this, key, keys, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
