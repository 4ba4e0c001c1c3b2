/*
 * Builds and drives the reservation form of a rental order: period, customer, approval and goods
 * lines on one screen. Form_Load fills the lists and ResetForm sets the defaults of a new
 * reservation; Sp_GetOrder then overwrites them with a stored order and its lines. Once goods are
 * listed, leaving a changed period box checks the period, then the goods, and refreshes their VAT.
 * Goods are picked in a separate selection form, after which GoodsHandedBack completes the lines.
 * The handlers share the global busy flag, held while the form is filled, and one global
 * recordset, so a second query replaces the rows of the first.
 */
#include "orders/dlgUpdateOrderCorlin.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "orders/OrderDialogKit.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

FORM_FACTORY(dlgUpdateOrderCorlin);

using namespace vb;

namespace {

const QString kCorlinTitle = QStringLiteral("렌탈접수");
const QString kCorlinHeadOffice = QStringLiteral("본사");
constexpr int kCorlinApproverCol = 8;  // hidden: the approving branch's code, empty for the head office

// The goods selection hands its lines to this form under "Corlin".
const bool kCorlinGoodsHost = [] {
  // Runs during static initialization, before a form can exist, so it registers a function that
  // fetches the form only when it is called. The name must stay equal to the one BtnRentFunc_Click
  // puts in the selection's nFrmNm.
  ordergoods::RegisterHost(QStringLiteral("Corlin"),
                           [] { return static_cast<OrderGoodsHost*>(&forms::Get<dlgUpdateOrderCorlin>()); });
  return true;
}();

// The text boxes: index, row caption, byte limit, characters.
struct CorlinField {
  int index;
  const char* caption;
  // Limit in encoded bytes, enforced by InstallByteLimit. It is the tighter of the two limits in
  // each row of the table: the purpose box allows 500 characters but only 80 bytes.
  int bytes;
  int chars;
};
// The index is also the position in txtUpdate and PLtxtBack, and Sp_GetOrder fills boxes 0 to 9 by
// it, so a renumbering has to reach the loader and the Enter chain in eventFilter too. Row 6 has
// no caption because it shares the address row with the postcode box 5.
const CorlinField kCorlinFields[] = {
    {0, "예약자명", 50, 100},  {1, "사업자명/담당", 50, 100}, {2, "사용자명", 50, 100}, {3, "전화번호", 15, 100},
    {4, "휴대번호", 15, 100},  {5, "고객주소", 8, 100},       {6, "", 80, 100},         {7, "상세주소", 80, 100},
    {8, "이 메 일", 80, 100},  {9, "대여목적", 80, 500},
};

QString CorlinToday() { return appclock::Today().toString(QStringLiteral("yyyy-MM-dd")); }

// Moves the box from its first parent into the frame, which owns it from then on. Layouts must
// therefore be given the frame, not the box; the frame is also what InstallFocusTint receives as
// the box's partner.
QFrame* CorlinPanelOf(QWidget* box, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::Box);
  auto* lay = new QHBoxLayout(panel);
  lay->setContentsMargins(1, 1, 1, 1);
  box->setParent(panel);
  lay->addWidget(box);
  return panel;
}

}  // namespace

dlgUpdateOrderCorlin::dlgUpdateOrderCorlin() : Form(QStringLiteral("dlgUpdateOrderCorlin")) {
  SetCaption(QStringLiteral("예약접수"));
  BuildScreen();
}

// Creates every control first and connects the signals last, because the handlers reach other
// controls through the members and need them to exist. It sets no values; the defaults come from
// Form_Load.
void dlgUpdateOrderCorlin::BuildScreen() {
  auto* root = new QVBoxLayout(this);
  auto* strip = new QHBoxLayout;
  lblRentKey = new QLabel(QStringLiteral("예약접수"), this);
  strip->addWidget(lblRentKey);
  strip->addWidget(new QLabel(QStringLiteral("(승인자는 예약승인시 처리일시를 입력하여 주십시오.)"), this));
  strip->addStretch();
  PlOrderDate = new QLabel(this);
  strip->addWidget(PlOrderDate);
  LblTitle.Set(0, new QLabel(this));
  LblTitle(0)->hide();
  root->addLayout(strip);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  body->addLayout(left, 1);

  // 1. the period
  auto* periodBox = new QGroupBox(QStringLiteral("1. 예약정보"), this);
  auto* pg = new QHBoxLayout(periodBox);
  BtnRentDt.Set(0, new QPushButton(QStringLiteral("대여예정"), this));
  BtnRentDt.Set(1, new QPushButton(QStringLiteral("반납예정"), this));
  for (bool start : {true, false}) {
    pg->addWidget(BtnRentDt(start ? 0 : 1));
    for (int i = 0; i < 3; ++i) {
      auto* box = new QLineEdit(this);
      box->setObjectName(forms::ControlName(start ? "txtSDt" : "txtEDt", i));
      // Ten characters hold a date such as 2024-03-10, two hold an hour or a minute.
      box->setMaxLength(i == 0 ? 10 : 2);
      box->setAlignment(Qt::AlignCenter);
      QFrame* panel = CorlinPanelOf(box, periodBox);
      (start ? txtSDt : txtEDt).Set(i, box);
      (start ? PlSDt : PlEDt).Set(i, panel);
      InstallFocusTint(box, panel);
      pg->addWidget(panel, i == 0 ? 3 : 1);
    }
  }
  left->addWidget(periodBox);

  // 2. the customer
  auto* custBox = new QGroupBox(QStringLiteral("2. 예 약 자"), this);
  auto* cg = new QGridLayout(custBox);
  for (const CorlinField& f : kCorlinFields) {
    auto* box = new QLineEdit(this);
    box->setObjectName(forms::ControlName("txtUpdate", f.index));
    box->setMaxLength(f.chars);
    txtUpdate.Set(f.index, box);
    PLtxtBack.Set(f.index, CorlinPanelOf(box, custBox));
    InstallFocusTint(box, PLtxtBack(f.index));
    InstallByteLimit(box, f.bytes);
  }
  for (int i : {3, 4, 5}) InstallNumericKeys(txtUpdate(i));
  // The two multi-line boxes are kept in members of their own, since the txtUpdate array holds
  // single-line boxes. Only their frames join the shared PLtxtBack array, under 10 and 50, so
  // loops over txtUpdate.Indexes() do not reach them and they have to be cleared, loaded and wired
  // separately.
  auto memo = [&](int index, QWidget* parent) {
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(forms::ControlName("txtUpdate", index));
    PLtxtBack.Set(index, CorlinPanelOf(box, parent));
    InstallFocusTint(box, PLtxtBack(index));
    return box;
  };
  txtUpdate10 = memo(10, custBox);
  txtUpdate10->setFixedHeight(40);
  BtnSerchCustom = new QPushButton(QStringLiteral("찾기"), this);
  BtnSerchJuSo = new QPushButton(QStringLiteral("검색"), this);
  CbCustType = new QComboBox(this);
  CbCustType->setObjectName(QStringLiteral("CbCustType"));
  BtnSMS.Set(0, new QPushButton(QStringLiteral("SMS"), this));
  BtnSMS(0)->setToolTip(QStringLiteral("문자메시지"));
  BtnSMS.Set(1, new QPushButton(QStringLiteral("E-mail"), this));
  BtnSMS(1)->setToolTip(QStringLiteral("이메일 발송"));
  txtUpdate(7)->setToolTip(QStringLiteral("고객 상세주소를 입력하여 주십시오."));
  txtUpdate(8)->setToolTip(QStringLiteral("고객의 이메일 주소를 입력하여 주십시오."));
  auto caption = [&](const char* text) { return new QLabel(QString::fromUtf8(text), custBox); };
  auto pair = [&](int row, int col, const char* text, QWidget* field, QWidget* extra = nullptr) {
    cg->addWidget(caption(text), row, col);
    auto* h = new QHBoxLayout;
    h->addWidget(field, 1);
    if (extra) h->addWidget(extra);
    cg->addLayout(h, row, col + 1);
  };
  pair(0, 0, "예약자명", PLtxtBack(0), BtnSerchCustom);
  pair(0, 2, "고객구분", CbCustType);
  pair(1, 0, "사업자명/담당", PLtxtBack(1));
  pair(1, 2, "사용자명", PLtxtBack(2));
  pair(2, 0, "전화번호", PLtxtBack(3));
  pair(2, 2, "휴대번호", PLtxtBack(4), BtnSMS(0));
  {
    cg->addWidget(caption("고객주소"), 3, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(PLtxtBack(5));
    h->addWidget(BtnSerchJuSo);
    h->addWidget(PLtxtBack(6), 1);
    cg->addLayout(h, 3, 1, 1, 3);
  }
  cg->addWidget(caption("상세주소"), 4, 0);
  cg->addWidget(PLtxtBack(7), 4, 1, 1, 3);
  cg->addWidget(caption("이 메 일"), 5, 0);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(PLtxtBack(8), 1);
    h->addWidget(BtnSMS(1));
    cg->addLayout(h, 5, 1, 1, 3);
  }
  cg->addWidget(caption("대여목적"), 6, 0);
  cg->addWidget(PLtxtBack(9), 6, 1, 1, 3);
  cg->addWidget(caption("대여효과"), 7, 0);
  cg->addWidget(PLtxtBack(10), 7, 1, 1, 3);
  left->addWidget(custBox);

  // 3. approval
  auto* apprBox = new QGroupBox(QStringLiteral("3. 승인처리"), this);
  auto* ag = new QGridLayout(apprBox);
  CbStatus = new QComboBox(this);
  CbStatus->setObjectName(QStringLiteral("CbStatus"));
  PlApproveDt = new QLabel(this);
  PlApproveDt->setFrameShape(QFrame::Box);
  // Index 2 shares the click handler of the two calendar buttons but opens no calendar: it stamps
  // today's date as the approval date.
  BtnRentDt.Set(2, new QPushButton(this));
  BtnRentDt(2)->setFixedWidth(24);
  ag->addWidget(new QLabel(QStringLiteral("계약상태"), apprBox), 0, 0);
  ag->addWidget(CbStatus, 0, 1);
  ag->addWidget(new QLabel(QStringLiteral("승인일시"), apprBox), 0, 2);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(PlApproveDt, 1);
    h->addWidget(BtnRentDt(2));
    ag->addLayout(h, 0, 3);
  }
  txtUpdate50 = memo(50, apprBox);
  txtUpdate50->setFixedHeight(56);
  ag->addWidget(new QLabel(QStringLiteral("비고사항"), apprBox), 1, 0);
  ag->addWidget(PLtxtBack(50), 1, 1, 1, 3);
  left->addWidget(apprBox);

  // 4. the goods
  auto* goodsBox = new QGroupBox(this);
  auto* gv = new QVBoxLayout(goodsBox);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("4. 대여상품"), goodsBox));
  lblCnt = new QLabel(goodsBox);
  // A label has no click signal, so the event filter turns a mouse release on it into
  // lblCnt_Click.
  lblCnt->installEventFilter(this);
  bar->addWidget(lblCnt);
  bar->addStretch();
  bar->addWidget(new QLabel(QStringLiteral("부가세 :"), goodsBox));
  CbTax = new QComboBox(this);
  bar->addWidget(CbTax);
  BtnRentFunc.Set(0, new QPushButton(QStringLiteral("등록"), this));
  BtnRentFunc(0)->setToolTip(QStringLiteral("렌탈상품 추가하기"));
  BtnRentFunc.Set(1, new QPushButton(QStringLiteral("삭제"), this));
  BtnRentFunc(1)->setToolTip(QStringLiteral("렌탈상품 전체삭제"));
  bar->addWidget(BtnRentFunc(0));
  bar->addWidget(BtnRentFunc(1));
  gv->addLayout(bar);
  fpSpreadRent = new Spread(goodsBox);
  fpSpreadRent->setObjectName(QStringLiteral("fpSpreadRent"));
  gv->addWidget(fpSpreadRent, 1);
  body->addWidget(goodsBox, 1);
  root->addLayout(body, 1);

  const CalendarPanel calendar = MakeCalendarPanel(this);
  PlMonthView = calendar.frame;
  MonthView1 = calendar.view;
  btnMonthView.Set(0, calendar.today);
  btnMonthView.Set(1, calendar.cancel);
  PlMonthView->hide();

  auto* bottom = new QHBoxLayout;
  auto* audit = new QVBoxLayout;
  LblRegDt.Set(0, new QLabel(this));
  LblRegDt.Set(1, new QLabel(this));
  audit->addWidget(LblRegDt(0));
  audit->addWidget(LblRegDt(1));
  bottom->addLayout(audit, 1);
  BtnFunc.Set(2, new QPushButton(QStringLiteral("승인처리"), this));
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  // Only the order on screen is 2, 0, 1. The indexes stay fixed, because BtnFunc_Click tells
  // approval (2), save (0) and close (1) apart by them.
  for (int i : {2, 0, 1}) bottom->addWidget(BtnFunc(i));
  root->addLayout(bottom);

  // --- wiring
  for (int i : BtnFunc.Indexes()) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  for (int i : BtnSMS.Indexes()) connect(BtnSMS(i), &QPushButton::clicked, this, [this, i] { BtnSMS_Click(i); });
  for (int i : BtnRentFunc.Indexes())
    connect(BtnRentFunc(i), &QPushButton::clicked, this, [this, i] { BtnRentFunc_Click(i); });
  for (int i : BtnRentDt.Indexes())
    connect(BtnRentDt(i), &QPushButton::clicked, this, [this, i] { BtnRentDt_Click(i); });
  for (int i : btnMonthView.Indexes())
    connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
  connect(MonthView1, &MonthView::DateClick, this, [this](const QDate&) { MonthView_DateClick(); });
  connect(BtnSerchCustom, &QPushButton::clicked, this, [this] { BtnSerchCustom_Click(); });
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });
  connect(fpSpreadRent, &Spread::ButtonClicked, this,
          [this](int col, int row, int) { fpSpreadRent_ButtonClicked(col, row); });
  // The key code arrives by reference; setting it to 0 swallows Enter, so the grid does not act on
  // it as well.
  connect(fpSpreadRent, &Spread::KeyDown, this, [this](int& keyCode, int) {
    if (gBusy || keyCode != Qt::Key_Return) return;
    keyCode = 0;
    const int row = fpSpreadRent->ActiveRow();
    if (row + 1 < fpSpreadRent->MaxRows()) fpSpreadRent->SetActiveCell(4, row + 1);
  });
  for (int i = 0; i < 3; ++i)
    for (bool start : {true, false}) {
      QLineEdit* b = start ? txtSDt(i) : txtEDt(i);
      // Changes made while the form is busy or hidden are ignored, so ResetForm and Sp_GetOrder
      // can fill the boxes without the mask, the date check or the jump to the next box. The
      // customer name box is where a full end minute leads.
      connect(b, &QLineEdit::textChanged, this, [this, start, i] {
        if (gBusy || !isVisible()) return;
        orders::PeriodBoxChanged(Period(), start, i, txtUpdate(0));
      });
      b->installEventFilter(this);
    }
  for (int i : txtUpdate.Indexes()) {
    connect(txtUpdate(i), &QLineEdit::textChanged, this, [this, i] { txtUpdate_Change(i); });
    txtUpdate(i)->installEventFilter(this);
  }
  txtUpdate10->installEventFilter(this);
  txtUpdate50->installEventFilter(this);
  // A QPlainTextEdit has no maximum length of its own, so the text is cut back after each change:
  // 80 bytes here, 500 for the remarks.
  connect(txtUpdate10, &QPlainTextEdit::textChanged, this, [this] { if (!gBusy) LimitBytes(txtUpdate10, 80); });
  connect(txtUpdate50, &QPlainTextEdit::textChanged, this, [this] { if (!gBusy) LimitBytes(txtUpdate50, 500); });
  CbCustType->installEventFilter(this);
  CbStatus->installEventFilter(this);
}

// Returns pointers to the live boxes, not their texts, so a PeriodBoxes value reads whatever the
// boxes hold at the time of use.
orders::PeriodBoxes dlgUpdateOrderCorlin::Period() const {
  return {{txtSDt(0), txtSDt(1), txtSDt(2)}, {txtEDt(0), txtEDt(1), txtEDt(2)}};
}


void dlgUpdateOrderCorlin::SetOrderDateCaption(const QString& caption) { PlOrderDate->setText(caption); }

// The lists must be filled before ResetForm selects their first items. Their order carries
// meaning: Sp_GetOrder maps customer type 1 to index 1, and RecheckRentGoods reads tax index 1 as
// VAT on top of the rent and 2 as VAT included in it.
void dlgUpdateOrderCorlin::Form_Load() {
  Trap([this] {
    BusyGuard busy(this);
    CbCustType->clear();
    CbCustType->addItems({QStringLiteral("개인"), QStringLiteral("사업자")});
    CbTax->clear();
    CbTax->addItems({QStringLiteral("없음"), QStringLiteral("별도"), QStringLiteral("포함")});
    ResetForm();
  });
}

// Every opening starts from an empty form: the defaults of a new
// reservation, nothing of an order loaded before.
void dlgUpdateOrderCorlin::ResetForm() {
  BusyGuard busy(this);
  const QDateTime now = appclock::Now();
  const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString tomorrow = now.date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
  // The start is the next hour with minute 00, and the end has the same time a day later. Opened
  // on 2024-03-10 at 14:20, the form proposes 2024-03-10 15:00 to 2024-03-11 15:00.
  const QString hour = now.addSecs(3600).toString(QStringLiteral("HH"));
  txtSDt(0)->setText(today);
  SetTagOf(txtSDt(0), today);
  txtEDt(0)->setText(tomorrow);
  SetTagOf(txtEDt(0), tomorrow);
  txtSDt(1)->setText(hour);
  txtEDt(1)->setText(hour);
  txtSDt(2)->setText(QStringLiteral("00"));
  txtEDt(2)->setText(QStringLiteral("00"));
  for (int i : txtUpdate.Indexes()) txtUpdate(i)->clear();
  // The tag of the name box carries the customer's code. Clearing the text alone would leave the
  // new reservation tied to the customer of the order shown before.
  SetTagOf(txtUpdate(0), QString());
  txtUpdate10->clear();
  txtUpdate50->clear();
  CbCustType->setCurrentIndex(0);
  CbTax->setCurrentIndex(0);
  FillStatusList(QString());
  // An empty key stands for a reservation that is not stored yet; Sp_GetOrder puts the order's
  // number here.
  record.key.clear();
  PlOrderDate->clear();
  PlApproveDt->clear();
  LblRegDt(0)->clear();
  LblRegDt(1)->clear();
  lblCnt->clear();
  lblCnt->setToolTip(QString());
  // Approval needs a stored order, so the button stays hidden until Sp_GetOrder has read one.
  BtnFunc(2)->hide();
  InitRentGrid();
  // The loaded values are the baseline for PeriodBox_LostFocus. Left empty, they differ from any
  // filled period, so a new reservation with goods is checked whenever a period box is left.
  loadedStatus_.clear();
  loadedSDt_.clear();
  loadedEDt_.clear();
  loadedSTime_.clear();
  loadedETime_.clear();
  storedApproveDt_.clear();
  storedOrderDt_.clear();
  keptApprovals_.clear();
}

// "예약" and "취소"; a completed order "완료" and "반납중"; an order that is
// out or coming back keeps its own status as an item.
void dlgUpdateOrderCorlin::FillStatusList(const QString& status) {
  // The status number is kept as item data, because the position in the list depends on the
  // order's status. Status 2 gives the items 0, 4, 2 and selects the third; status 3 gives 3, 2
  // and selects the first. An empty or unreadable status counts as 0, and a number without an item
  // falls back to the first one.
  CbStatus->clear();
  if (status == QLatin1String("3")) {
    CbStatus->addItem(QStringLiteral("완료"), 3);
    CbStatus->addItem(QStringLiteral("반납중"), 2);
  } else {
    CbStatus->addItem(QStringLiteral("예약"), 0);
    CbStatus->addItem(QStringLiteral("취소"), 4);
    if (status == QLatin1String("1")) CbStatus->addItem(QStringLiteral("출고중"), 1);
    if (status == QLatin1String("2")) CbStatus->addItem(QStringLiteral("반납중"), 2);
  }
  const int at = CbStatus->findData(status.isEmpty() ? 0 : status.toInt());
  CbStatus->setCurrentIndex(at < 0 ? 0 : at);
}

// Lays out the empty goods grid, both for a reset and for deleting all lines. The position in the
// two arrays is the column number. Goods key, name and approval time must stay in columns 1 to 3,
// where PeriodClashes reads them; the hidden columns 1, 5 and 8 hold the goods key, the VAT and
// the approver's code.
void dlgUpdateOrderCorlin::InitRentGrid() {
  Spread* s = fpSpreadRent;
  InitSpread(s);
  s->SetReDraw(false);
  const QString headers[] = {QString(),              QStringLiteral("순번"),   QStringLiteral("상품명"),
                             QStringLiteral("승인일시"), QStringLiteral("승인자"), QStringLiteral("부가세"),
                             QStringLiteral("바코드"),   QStringLiteral("삭제"),   QString()};
  const double widths[] = {0, 2.5, 20, 10, 8, 10, 10, 4, 4};
  orders::LayGoodsLineGrid(s, kCorlinApproverCol, headers, widths);
  SetColAlign(s, 4, 2);
  SetColAlign(s, 5, 2);
  HideCol(s, 5);
  HideCol(s, 1);
  HideCol(s, kCorlinApproverCol);
  s->SetReDraw(true);
}

void dlgUpdateOrderCorlin::Form_FirstActivate() {
  // A head-office user has no branch lines to approve, so no date to stamp.
  if (gApprove == QLatin1String("1") && gAgentCd == 0) BtnRentDt(2)->hide();
}

// --- loading -----------------------------------------------------------------------

void dlgUpdateOrderCorlin::Sp_GetOrder(int nRentKey) {
  if (gBusy) return;
  // Comes before the fill so that Form_Load has put the items into the lists whose indexes are
  // chosen below.
  Load();
  // Set only at the end of the trapped body, so an order that is missing, a failed query or an
  // error on the way does not bring the form forward.
  bool shown = false;
  Trap([&] {
    BusyGuard busy(this);
    // Emptying the form before the query means a failed load leaves a blank reservation, never the
    // previous order under a new request.
    ResetForm();
    if (!DBOpenConnection()) DBOpenConnection();
    // Licensees read through a procedure of their own. The column names used below must exist in
    // the results of both procedures.
    const QString proc = IsCorlinLicensee() ? QStringLiteral("EXEC sGet_RentOrder_Corlin ?")
                                            : QStringLiteral("EXEC sGet_RentOrder ?");
    if (!DBOpenRecordset(proc, {nRentKey})) return;
    if (gAdoRs->Eof()) {
      DBCloseAll();
      MsgBox(QStringLiteral("예약수정 : 해당 예약건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."),
             vbCritical, kCorlinTitle);
      return;
    }
    auto col = [](const char* name) { return gAdoRs->Text(QString::fromLatin1(name)).trimmed(); };
    record.key = QString::number(nRentKey);
    loadedStatus_ = col("RStatus");
    loadedSDt_ = col("S_Dt");
    loadedEDt_ = col("E_Dt");
    // Hour and minute are joined without a separator, so that date plus time has the same shape as
    // PeriodBoxes::Joined: 2024-03-10, 14 and 00 become 2024-03-101400. With another shape, an
    // untouched period would look changed to PeriodBox_LostFocus.
    loadedSTime_ = col("S_Time") + col("S_Min");
    loadedETime_ = col("E_Time") + col("E_Min");
    FillStatusList(loadedStatus_);
    const char* const period[3][2] = {{"S_Dt", "E_Dt"}, {"S_Time", "E_Time"}, {"S_Min", "E_Min"}};
    for (int i = 0; i < 3; ++i) {
      txtSDt(i)->setText(col(period[i][0]));
      txtEDt(i)->setText(col(period[i][1]));
    }
    const int custType = col("CustType").toInt();
    // Any type other than 1, a blank one included, is shown as a private customer.
    CbCustType->setCurrentIndex(custType == 1 ? 1 : 0);
    PlOrderDate->setText(col("RentDateNm"));
    const char* const fields[] = {"CustNm",   "CorpNm",   "RePreNm",  "TelNo",      "HPhoneNo",
                                  "Zipcode",  "Address1", "Address2", "MailAddr",   "UseRemark1"};
    for (int i = 0; i < 10; ++i) txtUpdate(i)->setText(col(fields[i]));
    txtUpdate10->setPlainText(col("UseRemark2"));
    txtUpdate50->setPlainText(col("Remark"));
    SetTagOf(txtUpdate(0), col("CustCd"));
    // Kept beside the label because the stamp button can overwrite the label's text, while this
    // stays the value read from the order.
    storedApproveDt_ = col("ApproveDt");
    storedOrderDt_ = col("OrderDt");
    PlApproveDt->setText(storedApproveDt_);
    const QString tax = col("RTaxType");
    CbTax->setCurrentIndex(tax == QLatin1String("1") ? 1 : tax == QLatin1String("2") ? 2 : 0);
    BtnFunc(2)->show();
    LblRegDt(0)->setText(QStringLiteral("등록일시 : ") + col("RegDt") + QStringLiteral(", 등록자 : ") + col("AdminNm"));
    // A cancellation takes precedence over an edit, as there is one label for both. With neither,
    // the label stays as ResetForm cleared it.
    if (!col("CancelDt").isEmpty())
      LblRegDt(1)->setText(QStringLiteral("취소일시 : ") + col("CancelDt") + QStringLiteral(", 취소자 : ") +
                           col("CancelAdminNm"));
    else if (!col("EditDt").isEmpty())
      LblRegDt(1)->setText(QStringLiteral("수정일시 : ") + col("EditDt") + QStringLiteral(", 수정자 : ") +
                           col("UpdateAdminNm"));
    // Must follow the last read of an order column: it opens the lines in the same global
    // recordset, and the order's row is gone afterwards.
    Sp_GetOrderSub(nRentKey);
    DBCloseAll();
    shown = true;
  });
  // Runs after the trapped body, when the busy guard of the load has gone out of scope.
  if (shown) orders::BringOrderFormForward(this, true);
}

// Expects the caller to have opened the connection and to close it afterwards. The grid and the
// count are emptied before the query, so a failed one leaves no lines of another order.
void dlgUpdateOrderCorlin::Sp_GetOrderSub(int nRentKey) {
  Trap([&] {
    BusyGuard busy(this);
    fpSpreadRent->SetMaxRows(0);
    lblCnt->clear();
    lblCnt->setToolTip(QString());
    if (!DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSub ?"), {nRentKey})) return;
    const int rows = gAdoRs->RecordCount();
    fpSpreadRent->SetMaxRows(rows);
    lblCnt->setText(QString::number(rows) + QStringLiteral("개의 상품"));
    // Grid rows count from 1. The loop stops at the announced count or at the end of the records,
    // whichever comes first.
    for (int r = 1; r <= rows && !gAdoRs->Eof(); ++r, gAdoRs->MoveNext()) {
      auto text = [](const char* name) { return gAdoRs->Text(QString::fromLatin1(name)).trimmed(); };
      const QString code = text("ApproveAgentCd");
      // A blank code and "0" both mean the head office, and the hidden column stores both as
      // empty. Code 12 without a name shows 12 and stores 12; code 0 shows the head office and
      // stores nothing. GoodsHandedBack compares against this form.
      const bool head = code.isEmpty() || code == QLatin1String("0");
      const QString name = text("ApproveAgentNm");
      fpSpreadRent->SetText(1, r, text("GoodCd"));
      fpSpreadRent->SetText(2, r, text("GoodNm"));
      fpSpreadRent->SetText(3, r, text("LineApproveDt"));
      // A branch gone from the branch list still shows its code.
      fpSpreadRent->SetText(4, r, head ? kCorlinHeadOffice : name.isEmpty() ? code : name);
      const QString vat = text("GoodVat");
      fpSpreadRent->SetText(5, r, vat.isEmpty() ? QString() : FormatAmount(vat, QStringLiteral("#,###,###")));
      fpSpreadRent->SetText(6, r, text("RBarCode"));
      fpSpreadRent->SetText(kCorlinApproverCol, r, head ? QString() : code);
    }
    // The tip is also the text that lblCnt_Click shows in a message, so an empty tip makes the
    // label do nothing.
    lblCnt->setToolTip(orders::OrderGoodsTip(nRentKey));
  });
}

// --- the customer and the address ---------------------------------------------------

void dlgUpdateOrderCorlin::BtnSerchCustom_Click() {
  orders::SearchOrderCustomer(QStringLiteral("dlgUpdateOrderCorlin"), txtUpdate(0), CbCustType);
}

void dlgUpdateOrderCorlin::BtnSerchJuSo_Click() {
  orders::SearchOrderAddress(QStringLiteral("dlgUpdateOrderCorlin"), txtUpdate(7));
}

// Boxes 3 and 4 are the phone numbers. The mask rewrites the text, which would fire this handler
// again; the guard makes that inner call return at once.
void dlgUpdateOrderCorlin::txtUpdate_Change(int index) {
  if (gBusy) return;
  if (index == 3 || index == 4) {
    BusyGuard busy;
    MaskPhoneNo(txtUpdate(index));
  }
}

void dlgUpdateOrderCorlin::lblCnt_Click() {
  if (gBusy) return;
  if (!lblCnt->toolTip().trimmed().isEmpty()) MsgBox(lblCnt->toolTip(), vbInformation, QStringLiteral("대여상품"));
}

// Handles three things in turn: the click on the goods count, the loss of focus of a period box,
// and key presses. Period boxes come before the Enter test because each of their keys is filtered,
// while the other fields are only interested in Enter. Returning true keeps the event from the
// control.
bool dlgUpdateOrderCorlin::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lblCnt && e->type() == QEvent::MouseButtonRelease) {
    lblCnt_Click();
    return true;
  }
  if (e->type() == QEvent::FocusOut) {
    for (int i = 0; i < 3; ++i)
      for (bool start : {true, false})
        if (watched == (start ? txtSDt(i) : txtEDt(i))) PeriodBox_LostFocus(start, i);
    // The event is passed on even after the period check, since the box still needs its own focus
    // handling.
    return Form::eventFilter(watched, e);
  }
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  for (int i = 0; i < 3; ++i)
    for (bool start : {true, false})
      if (watched == (start ? txtSDt(i) : txtEDt(i))) {
        // Stays -1 for keys without a character, such as the arrows, and for control characters
        // below 32, such as the one Ctrl+C produces. Enter, Backspace and Tab are matched by key
        // first, since their texts fall below 32 or may be empty.
        int c = -1;
        if (enter) c = kKeyEnter;
        else if (k->key() == Qt::Key_Backspace) c = kKeyBack;
        else if (k->key() == Qt::Key_Tab) c = kKeyTab;
        else if (!k->text().isEmpty() && k->text()[0].unicode() >= 32) c = k->text()[0].unicode();
        return orders::PeriodBoxKey(Period(), start, i, c, txtUpdate(0));
      }
  if (!enter) return Form::eventFilter(watched, e);
  if (watched == CbCustType || watched == CbStatus) {
    // While the form is busy, Enter is still swallowed but the focus does not move.
    if (!gBusy) (watched == CbCustType ? static_cast<QWidget*>(txtUpdate(1)) : txtUpdate50)->setFocus();
    return true;
  }
  if (watched == txtUpdate10 || watched == txtUpdate50) {
    int key = kKeyEnter;
    EnterNewLine(key, static_cast<QPlainTextEdit*>(watched));
    // Swallowed here because EnterNewLine has already dealt with the key; otherwise the editor
    // would handle the same Enter a second time.
    return true;
  }
  for (int i : txtUpdate.Indexes())
    if (watched == txtUpdate(i)) {
      // Enter in the name box starts the customer search and in the postcode box the address
      // search. Box 9 needs its own branch because the next field, 10, is a multi-line box outside
      // this array. The others go to the following index with its text selected, for example from
      // 3 to 4.
      if (i == 0) BtnSerchCustom_Click();
      else if (i == 5) BtnSerchJuSo_Click();
      else if (i == 9) txtUpdate10->setFocus();
      else {
        txtUpdate(i + 1)->setFocus();
        SelectAllText(txtUpdate(i + 1));
      }
      return true;
    }
  return Form::eventFilter(watched, e);
}

bool dlgUpdateOrderCorlin::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { TrapSilently([&] { BtnFunc_Click(i); }); });
}

void dlgUpdateOrderCorlin::Form_QueryUnload(bool& cancel, UnloadMode) {
  // Asks only when the first status is selected and no goods are listed; otherwise the form closes
  // without a question. Any answer but yes keeps it open.
  if (CbStatus->currentIndex() != 0 || fpSpreadRent->MaxRows() != 0) return;
  if (MsgBox(QStringLiteral("렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 그래도 계속 종료 하시겠습니까?."),
             vbYesNo + vbExclamation, kCorlinTitle) != vbYes)
    cancel = true;
}

// --- the period ----------------------------------------------------------------------

bool dlgUpdateOrderCorlin::CheckRentPeriod() {
  // A busy form counts as a failed check, so callers stop without a message.
  if (gBusy) return false;
  // With lines, the six boxes are required too: a save needs the whole
  // period, and the end after the start to the minute.
  orders::PeriodRules rules;
  rules.requireAll = true;
  rules.reservationTexts = true;
  return orders::CheckPeriodBoxes(Period(), fpSpreadRent->MaxRows() > 0, rules);
}

// Checks a period change against the goods, cheapest test first. Without lines nothing can clash,
// and a side that still equals the loaded order needs no query. Only then come the check of the
// whole period and the lookup of the goods. On a clash, only the box just left is emptied, so the
// rest of the entry survives.
void dlgUpdateOrderCorlin::PeriodBox_LostFocus(bool start, int index) {
  if (gBusy || fpSpreadRent->MaxRows() == 0) return;
  const QString loaded = start ? loadedSDt_ + loadedSTime_ : loadedEDt_ + loadedETime_;
  if (Period().Joined(start) == loaded) return;
  if (!CheckRentPeriod()) return;
  const QString clashes = RecheckRentGoods();
  if (clashes.trimmed().isEmpty()) return;
  MsgBox(orders::kPeriodClashHead + kCrlf + kCrlf + clashes, vbCritical, QStringLiteral("대여불가!!!"));
  // Clearing the box fires its change handler, and moving the focus back makes the box that had
  // just received it lose it again. The busy flag stops both from starting another check and
  // another message.
  BusyGuard busy;
  QLineEdit* box = Period().Box(start, index);
  box->clear();
  box->setFocus();
}

// Returns the clash lines, or an empty string when all goods are free or there is nothing to
// check. When they are free, it also refreshes the period's length and the VAT of each line, so it
// is more than a query.
QString dlgUpdateOrderCorlin::RecheckRentGoods() {
  if (gBusy || fpSpreadRent->MaxRows() == 0 || Period().AnyEmpty()) return QString();
  // Stays outside the block below because it holds the busy flag and opens and closes the
  // connection itself; the VAT lookup therefore opens it again.
  const QString clashes = orders::PeriodClashes(Period(), fpSpreadRent, RentKeyTag());
  if (!clashes.trimmed().isEmpty()) return clashes;
  Trap([this] {
    BusyGuard busy(this);
    // The label now shows the length of the period instead of the order date. Minutes are passed
    // on as seconds: one day is 1440 minutes, hence 86400.
    PlOrderDate->setText(FormatElapsed(double(Period().Minutes()) * 60));
    if (!DBOpenConnection()) DBOpenConnection();
    const QString s = txtSDt(0)->text(), e = txtEDt(0)->text();
    const QString st = orders::TwoDigitsOf(txtSDt(1)) + u':' + orders::TwoDigitsOf(txtSDt(2));
    const QString et = orders::TwoDigitsOf(txtEDt(1)) + u':' + orders::TwoDigitsOf(txtEDt(2));
    // Every line in one lookup; a failed one leaves each line without VAT.
    QHash<qint64, qint64> rents;
    if (!orders::LookUpRents(orders::GridGoodsKeys(fpSpreadRent), s, st, e, et, GetRentAmtType(), rents)) {
      busy.Renew();
      DBOpenConnection();
    }
    for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r) {
      const QString good = GetCellText(fpSpreadRent, 1, r);
      if (good.isEmpty()) continue;
      fpSpreadRent->SetText(5, r, QString());
      // Goods absent from the lookup yield 0 here.
      const qint64 rent = rents.value(good.toLongLong());
      qint64 vat = 0;
      // With the tax choice at index 0 neither branch runs, VAT stays 0 and the cell is left blank
      // rather than showing a zero.
      if (CbTax->currentIndex() == 1) vat = VatOnTop(rent);
      else if (CbTax->currentIndex() == 2) {
        qint64 net = 0;
        SplitVatIncluded(rent, net, vat);
      }
      fpSpreadRent->SetText(5, r, vat == 0 ? QString() : Won(vat));
    }
    DBCloseAll();
  });
  return QString();
}

// --- the calendar --------------------------------------------------------------------

void dlgUpdateOrderCorlin::BtnRentDt_Click(int index) {
  if (gBusy) return;
  if (index == 2) {
    PlApproveDt->setText(CorlinToday());
    txtUpdate50->setFocus();
    return;
  }
  if (index != 0 && index != 1) return;
  // An open calendar is closed by either button. Changing from the start to the end date therefore
  // takes two presses, one to close and one to open it for the other side.
  if (PlMonthView->isVisible()) {
    PlMonthView->hide();
    return;
  }
  // Remembers which side the calendar serves; the day click and the today button read it to choose
  // the box they fill.
  monthTarget_ = index;
  SetTagOf(PlMonthView, QString::number(index));
  QLineEdit* target = index == 0 ? txtSDt(0) : txtEDt(0);
  ToggleCalendarPanel(PlMonthView, MonthView1, target->text().trimmed(), target);
}

void dlgUpdateOrderCorlin::MonthView_DateClick() {
  if (gBusy) return;
  const QDate d = MonthView1->Value();
  const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
  if (monthTarget_ == 0) {
    SetTagOf(txtSDt(0), date);
    txtSDt(0)->setText(date);
    // A new start date proposes an end one day later and leaves the hours alone: picking
    // 2024-03-31 sets the end to 2024-04-01.
    const QString next = d.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    SetTagOf(txtEDt(0), next);
    txtEDt(0)->setText(next);
    // Comes after both dates are written, because the change handler of a full date box may move
    // the focus itself, in the end to the end hour.
    txtSDt(1)->setFocus();
  } else if (monthTarget_ == 1) {
    SetTagOf(txtEDt(0), date);
    txtEDt(0)->setText(date);
    txtEDt(1)->setFocus();
  }
  PlMonthView->hide();
}

void dlgUpdateOrderCorlin::btnMonthView_Click(int index) {
  // Index 0 is the today button, which fills the date box of the remembered side. Index 1 cancels
  // and only closes the panel.
  if (index == 0) {
    MonthView1->SetValue(appclock::Today());
    const QString today = CorlinToday();
    QLineEdit* date = monthTarget_ == 0 ? txtSDt(0) : monthTarget_ == 1 ? txtEDt(0) : nullptr;
    if (date) {
      SetTagOf(date, today);
      date->setText(today);
      (monthTarget_ == 0 ? txtSDt(1) : txtEDt(1))->setFocus();
    }
  }
  PlMonthView->hide();
}

// --- the goods lines -------------------------------------------------------------------

void dlgUpdateOrderCorlin::BtnRentFunc_Click(int index) {
  if (gBusy) return;
  if (index == 0) {
    // The six boxes are copied into the selection form below, so goods can only be picked for a
    // complete and valid period.
    if (!CheckRentPeriod()) return;
    Trap([this] {
      // The approvals of goods confirmed again come back after the selection.
      keptApprovals_.clear();
      // Keeps branch code and approval time under each goods key. GoodsHandedBack uses them up; if
      // it does not run, they last until the next press of this button or a reset.
      for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r)
        keptApprovals_.insert(GetCellText(fpSpreadRent, 1, r),
                              {GetCellText(fpSpreadRent, kCorlinApproverCol, r), GetCellText(fpSpreadRent, 3, r)});
      auto& sel = forms::Get<dlgUpdateOrderStep1>();
      sel.Load();
      // Copied after Load(), so that defaults set while the selection form loads cannot replace
      // this form's period.
      for (int i = 0; i < 3; ++i) {
        sel.txtSDt(i)->setText(txtSDt(i)->text());
        sel.txtEDt(i)->setText(txtEDt(i)->text());
      }
      sel.nFrmNm = QStringLiteral("Corlin");
      if (fpSpreadRent->MaxRows() > 0) {
        sel.GetSelectGood();
        sel.nUpdate = true;
      }
      sel.ShowModal();
    });
    return;
  }
  if (index != 1) return;
  if (MsgBox(QStringLiteral("렌탈상품 삭제확인 : 렌탈상품을 전체삭제를 하시겠습니까?"), vbYesNo + vbQuestion,
             QStringLiteral("렌탈상품 전체삭제")) != vbYes)
    return;
  // The grid only: the save replaces the stored lines.
  InitRentGrid();
}

void dlgUpdateOrderCorlin::fpSpreadRent_ButtonClicked(int col, int row) {
  // Column 7 is the delete button, and rows below 1 are headers.
  if (gBusy || fpSpreadRent->MaxRows() == 0 || col != 7 || row < 1) return;
  if (!orders::ConfirmGoodsLineDelete(fpSpreadRent, row)) return;
  // Deleting moves the later rows up but leaves the row count, so the count is lowered by hand. Of
  // three lines, deleting the second moves the third to row 2 and leaves two rows.
  fpSpreadRent->DeleteRows(row, 1);
  fpSpreadRent->SetMaxRows(fpSpreadRent->MaxRows() - 1);
}

// The selection names each line's branch; the form keeps its code, and the
// approval of goods confirmed again.
void dlgUpdateOrderCorlin::GoodsHandedBack() {
  Trap([this] {
    if (!DBOpenConnection()) DBOpenConnection();
    // Every line's branch read in one statement: goods key -> (code, name).
    QVariantList keys;
    // Each key is taken once even if it stands in several rows, so the number of marks in the
    // statement equals the number of values bound to it.
    for (const qint64 good : orders::GridGoodsKeys(fpSpreadRent))
      if (!keys.contains(good)) keys << good;
    QHash<qint64, std::pair<QString, QString>> branches;
    // Without keys the statement would end in an empty IN list, which is not valid SQL, so it is
    // skipped. The left join keeps goods whose branch is missing from Agent; they come back
    // without a name and show the code.
    if (!keys.isEmpty() &&
        DBOpenRecordset(QStringLiteral("SELECT S.GoodCd, S.GoodAgentCd, A.AgentNm FROM Good_Sub AS S "
                                       "LEFT JOIN Agent AS A ON A.AgentCd = S.GoodAgentCd WHERE S.GoodCd IN (%1)")
                            .arg(orders::Marks(keys.size())),
                        keys))
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
        branches.insert(gAdoRs->Value(0).toLongLong(), {gAdoRs->Text(1).trimmed(), gAdoRs->Text(2).trimmed()});
    for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r) {
      const QString good = GetCellText(fpSpreadRent, 1, r);
      QString code;
      // A blank key cell skips the lookup, since converting it would give 0 and search for goods
      // number 0.
      const auto branch = good.isEmpty() ? branches.constEnd() : branches.constFind(good.toLongLong());
      if (branch != branches.constEnd()) {
        code = branch->first;
        // Brought to the same form as in Sp_GetOrderSub, where the head office is empty. Otherwise
        // the comparison with the kept code below would fail for its goods.
        if (code == QLatin1String("0")) code.clear();
        const QString& name = branch->second;
        fpSpreadRent->SetText(4, r, code.isEmpty() ? kCorlinHeadOffice : name.isEmpty() ? code : name);
      }
      fpSpreadRent->SetText(kCorlinApproverCol, r, code);
      const auto kept = keptApprovals_.constFind(good);
      // An approval comes back only if the same branch still holds the goods. Approved by branch
      // 12 and still there, the line regets its time; moved to branch 15, it does not, because
      // that approval was not given by 15.
      if (kept != keptApprovals_.constEnd() && kept->first == code) fpSpreadRent->SetText(3, r, kept->second);
    }
    DBCloseAll();
  });
  // Dropped after use, so that a later selection cannot pick up approvals from this one.
  keptApprovals_.clear();
}
