#include "goods_trade/frmGoodSale.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "database/procedures/goods_sales.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(frmGoodSale);

namespace {

const QString kGoodSaleModule = QStringLiteral("B0003");
const QString kGoodSaleTitle = QStringLiteral("판매관리");
const QString kGoodSaleAgentTitle = QStringLiteral("   -  영업소  -");
const QString kGoodSaleAdminTitle = QStringLiteral("   -  판매자  -");
constexpr int kGoodSaleListCols = 26;

struct GoodSaleColumn {
  const char* title;  // nullptr: the caption of a goods setting
  double width;
  bool centred;
  bool number;
  quint32 back, fore;
};

const GoodSaleColumn kGoodSaleColumns[kGoodSaleListCols] = {
    {"번호", 7, true, false, 0, 0},
    {"판매일시", 10, true, false, Spread::Rgb(241, 243, 250), Spread::Rgb(0, 0, 0)},
    {"상태", 7, true, false, Spread::Rgb(255, 255, 214), Spread::Rgb(0, 0, 0)},
    {"고객성명", 14, false, false, Spread::Rgb(247, 252, 241), Spread::Rgb(0, 0, 0)},
    {"사업자명", 13, false, false, 0, 0},
    {"휴대번호", 11, false, false, 0, 0},
    {"판매상품", 15, false, false, 0, 0},
    {"이외", 7, true, false, 0, 0},
    {"수량", 7, false, true, 0, 0},
    {"공급가액", 9, false, true, 0, 0},
    {"부가세", 9, false, true, 0, 0},
    {"총판매금액", 10, false, true, Spread::Rgb(247, 252, 241), Spread::Rgb(0, 0, 0)},
    {"입금금액", 9, false, true, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
    {"미수금액", 9, false, true, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
    {"", 0, false, false, 0, 0},
    {"배송여부", 8, true, false, 0, 0},
    {"배송일시", 10, true, false, 0, 0},
    {nullptr, 11, false, false, 0, 0},
    {"배송비용", 9, false, true, 0, 0},
    {nullptr, 11, false, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"메모사항", 40, false, false, 0, 0},
    {"등록자", 8, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 8, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

QString GoodSaleCount(const QVariant& v) { return QLocale(QLocale::English).toString(v.toLongLong()); }

}  // namespace

frmGoodSale::frmGoodSale() : Form(QStringLiteral("frmGoodSale")) {
  SetCaption(kGoodSaleTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  PlTile = new QLabel(kGoodSaleTitle, this);
  root->addWidget(PlTile);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "등록(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {3, "엑셀(F6)"}, {4, "명 세 서"},
                            {6, "계 산 서"}, {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);
  // No statement or tax invoice of a sale is defined: shown, not usable.
  BtnFunc(4)->setEnabled(false);
  BtnFunc(6)->setEnabled(false);

  auto* panels = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    PlMain.Set(i, new QLabel(this));
    panels->addWidget(PlMain(i));
  }
  panels->addStretch();
  root->addLayout(panels);

  auto* bar = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  CbDays = new QComboBox(this);
  DtpDt.Set(0, new QDateEdit(this));
  DtpDt.Set(1, new QDateEdit(this));
  for (int i = 0; i < 2; ++i) {
    DtpDt(i)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtpDt(i)->setCalendarPopup(true);
  }
  CbSend = new QComboBox(this);
  CbAgent = new QComboBox(this);
  CbAdmin = new QComboBox(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  bar->addWidget(CbSerch);
  bar->addWidget(TxtSerch, 1);
  bar->addWidget(CbDays);
  bar->addWidget(DtpDt(0));
  bar->addWidget(new QLabel(QStringLiteral("~"), this));
  bar->addWidget(DtpDt(1));
  bar->addWidget(CbSend);
  bar->addWidget(CbAgent);
  bar->addWidget(CbAdmin);
  bar->addWidget(BtnSerch);
  root->addLayout(bar);

  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  connect(CbAdmin, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(CbSend, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { TabControl_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this](int, int) { BtnFunc_Click(1); });
  resize(1100, 650);
}

void frmGoodSale::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    InitSaleListGrid();
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("판매처"), QStringLiteral("전화번호"), QStringLiteral("판매상품"),
                       QStringLiteral("판매번호"), QStringLiteral("운송장"), QStringLiteral("비고사항")});
    CbSerch->setCurrentIndex(0);
    CbDays->clear();
    CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("판매일시"), QStringLiteral("배송일시"),
                      QStringLiteral("등록일시"), QStringLiteral("수정일시")});
    CbDays->setCurrentIndex(1);
    CbSend->clear();
    CbSend->addItems({QStringLiteral(" - 계산서발행 -"), QStringLiteral("미발행"), QStringLiteral("발행완료")});
    CbSend->setCurrentIndex(0);
    TitleOnly(CbAgent, kGoodSaleAgentTitle);
    TitleOnly(CbAdmin, kGoodSaleAdminTitle);
    const QStringList captions{QStringLiteral("전체현황 : "), QStringLiteral("당일현황 : "),
                               QStringLiteral("입금현황 : "), QStringLiteral("미수현황 : ")};
    for (int i = 0; i < 4; ++i) PlMain(i)->setText(captions[i]);
    ActivateCount = 0;
    EditKey.clear();
    EditRow = 0;
    const QDate today = appclock::Today();
    DtpDt(0)->setDate(QDate(today.year(), today.month(), 1));
    DtpDt(1)->setDate(today);
  });
}

void frmGoodSale::Form_Activate() {
  if (ActivateCount++ != 0) return;
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      while (TabControl->count() > 0) TabControl->removeTab(0);
      for (const char* c : {"     전  체     ", "     완  납     ", "     미  납     "})
        TabControl->AddTab(QString::fromUtf8(c));
      TabControl->SetTab(0);
      if (!DBOpenConnectionWithRetry()) return;
      SetComboAdmin(CbAdmin, QString(), kGoodSaleAdminTitle, QString());
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), kGoodSaleAgentTitle);
      LoadSaleList();
      DBCloseAll();
    });
  }
  SetMousePointer(vbDefault);
}

void frmGoodSale::InitSaleListGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(kGoodSaleListCols);
  s->SetMaxRows(0);
  s->SetColsFrozen(6);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  for (int c = 1; c <= kGoodSaleListCols; ++c) {
    const GoodSaleColumn& col = kGoodSaleColumns[c - 1];
    QString title = col.title ? QString::fromUtf8(col.title) : QString();
    if (!col.title) title = c == 18 ? GetGoodEtc5() : GetGoodEtc6();
    s->SetText(c, 0, title);
    if (col.width > 0) s->SetColWidth(c, col.width);
    if (col.centred) SetColAlign(s, qint16(c), 2);
    if (col.number) SetColNumber(s, qint16(c));
    if (col.back || col.fore) SetCellColor(s, c, -1, col.back, col.fore);
  }
  HideCol(s, 1);
  HideCol(s, 15);
  s->SetReDraw(true);
}

QVariantList frmGoodSale::SaleListArgs() const {
  QVariantList args;
  const QString text = TxtSerch->text().trimmed();
  for (int i = 0; i < 6; ++i) args << (CbSerch->currentIndex() == i && !text.isEmpty() ? QVariant(text) : QVariant());
  for (int i = 1; i <= 4; ++i)
    for (int d = 0; d < 2; ++d)
      args << (CbDays->currentIndex() == i ? QVariant(DtpDt(d)->date().toString(QStringLiteral("yyyyMMdd"))) : QVariant());
  args << (CbSend->currentIndex() > 0 ? QVariant(QString::number(CbSend->currentIndex() - 1)) : QVariant());
  args << (CbAdmin->currentIndex() > 0 ? QVariant(CbAdmin->currentData().toLongLong()) : QVariant());
  if (gAgentCd != 0) args << QVariant(qint64(gAgentCd));
  else args << (CbAgent->currentIndex() > 0 ? QVariant(CbAgent->currentData().toLongLong()) : QVariant());
  const int tab = TabControl->Tab();
  args << (tab > 0 ? QVariant(QString::number(tab)) : QVariant());
  return args;
}

void frmGoodSale::LoadSaleList() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  if (!CheckRightRead(kGoodSaleModule)) {
    DataLoading->hide();
    SetMousePointer(vbDefault);
    return;
  }
  DataLoading->show();
  DataLoading->repaint();
  const QVariantList args = SaleListArgs();
  const QString marks = listwindow::ParamMarks(18);
  // The rows go into the grid as the statement steps them, the statement
  // sR_Sale runs, with no table of them made first.
  QVariantList params;
  const QString sql = database::goods_sales::SaleListSql(DBDialect(), args, params);
  Spread* s = fpSpread;
  s->SetReDraw(false);
  const bool read = DBFillGrid(s, sql, params);
  s->SetReDraw(true);
  if (read) {
    busy.Renew();
    const qint32 n = s->MaxRows();
    if (CheckRightReadSum(kGoodSaleModule) && DBOpenRecordset(QStringLiteral("EXEC sR_Sale_Top_Sum ") + marks, args) &&
        !gAdoRs->Eof()) {
      const struct {
        const char *caption, *count, *amount;
      } counters[] = {{"전체현황 : ", "TotalCnt", "TotalAmt"},
                      {"당일현황 : ", "ToDayCnt", "ToDayAmt"},
                      {"입금현황 : ", "PaidCnt", "PaidAmt"},
                      {"미수현황 : ", "DelayCnt", "DelayAmt"}};
      for (int i = 0; i < 4; ++i)
        PlMain(i)->setText(QString::fromUtf8(counters[i].caption) +
                           GoodSaleCount(gAdoRs->Value(QLatin1String(counters[i].count))) + QStringLiteral("건/") +
                           GoodSaleCount(gAdoRs->Value(QLatin1String(counters[i].amount))) + QStringLiteral("원"));
    }
    busy.Renew();
    ShowRecordCount(kGoodSaleTitle, n, 0);
  }
  busy.Renew();
  SetMousePointer(vbDefault);
  DataLoading->hide();
}

void frmGoodSale::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kGoodSaleModule)) return;
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    LoadSaleList();
    DBCloseAll();
  });
  // The sale last edited, wherever it now stands; failing that, its old row.
  listwindow::ReselectRow(fpSpread, EditKey, EditRow);
}

void frmGoodSale::TabControl_Click() {
  if (gBusy != 0) return;
  {
    BusyGuard busy;
    CbDays->setCurrentIndex(TabControl->Tab() == 2 ? 0 : 1);
  }
  BtnSerch_Click();
}

bool frmGoodSale::ActiveSale(QString* key, const QString& text, const QString& title, int icon) {
  if (fpSpread->MaxRows() < 1) return false;
  *key = GetCellText(fpSpread, 1, fpSpread->ActiveRow()).trimmed();
  if (!key->isEmpty()) return true;
  MsgBox(text, vbOKOnly + icon, title);
  return false;
}

void frmGoodSale::EditSale() {
  if (!CheckRightUpdate(kGoodSaleModule)) return;
  QString key;
  if (!ActiveSale(&key, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), Caption() + QStringLiteral(" 수정"),
                  vbExclamation))
    return;
  EditKey = key;
  EditRow = fpSpread->ActiveRow();
  Trap([&] {
    QPointer<dlgUpdateGoodSale> editor = &forms::Get<dlgUpdateGoodSale>();
    editor->SetCaption(QStringLiteral("판매 수정"));
    editor->Label6->setText(QStringLiteral("판매 수정"));
    editor->pboolAdd = false;
    editor->pFrm = Name();
    editor->Sp_GetSale(key.toInt());
    // A sale deleted elsewhere closed the editor: nothing to show.
    if (editor && editor->IsLoaded()) editor->ShowModal();
  });
}

void frmGoodSale::DeleteSale() {
  if (!CheckRightDelete(kGoodSaleModule)) return;
  QString key;
  if (!ActiveSale(&key, QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), QStringLiteral("판매내역 삭제"),
                  vbCritical))
    return;
  const QString day = GetCellText(fpSpread, 2, fpSpread->ActiveRow()).trimmed();
  if (MsgBox(QStringLiteral("삭제확인 : ") + day + QStringLiteral("일에 판매된 내역을 삭제하시겠습니까.?\r\n\r\n") +
                 QStringLiteral("※ 삭제시 해당 상품의 상태가 렌탈가능으로 자동 변경 됩니다."),
             vbYesNo + vbQuestion, QStringLiteral("판매 삭제")) != vbYes)
    return;
  if (!DBOpenConnectionWithRetry()) return;
  if (!DBExecute(QStringLiteral("EXEC sD_Sale ?"), {key.toLongLong()})) {
    DBCloseAll();
    return;
  }
  MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 상품에 대한 판매내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
         QStringLiteral("삭제완료"));
  DBCloseAll();
  BtnSerch_Click();
}

void frmGoodSale::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0:
      if (!CheckRightInsert(kGoodSaleModule)) return;
      Trap([this] {
        auto& editor = forms::Get<dlgUpdateGoodSale>();
        editor.pboolAdd = true;
        editor.pFrm = Name();
        editor.ShowModal();
      });
      return;
    case 1: EditSale(); return;
    case 2: DeleteSale(); return;
    case 3: listwindow::ExportGrid(fpSpread, this, kGoodSaleModule, kGoodSaleTitle); return;
    case 5: Trap([this] { listwindow::CloseWindow(this); }); return;
    default: return;  // 4, 6: shown disabled
  }
}

bool frmGoodSale::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  listwindow::FunctionKeys keys;
  keys.f7 = -1;
  return listwindow::HandleListKey(this, key, keys, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
