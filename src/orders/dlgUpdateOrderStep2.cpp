/*
 * Builds the rental order form, loads a stored order into it and prices it. The constructor
 * creates and wires the widgets; Form_Load and Form_FirstActivate supply defaults and lists, and
 * Sp_GetOrder lays header, goods lines and payments over them. Pricing runs in one direction:
 * PriceLines writes rent and VAT per line and their sum to box 14, BtnRateApply_Click finds the
 * rate for box 15, BtnAmtRate_Click derives the discount in box 16, and WriteTotals fills total
 * box 17 and the unpaid labels. Codes sit in widget tags beside the shown text, and handlers
 * return while gBusy is set.
 */
#include "orders/dlgUpdateOrderStep2.h"

#include "codes/CodePickerTargets.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "customers/dlgAddressSerch.h"
#include "orders/OrderDialogKit.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBody.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

FORM_FACTORY(dlgUpdateOrderStep2);

using namespace vb;

namespace {

const QString kTitle = QStringLiteral("렌탈접수");
const QString kAutoNumber = QStringLiteral("자동생성");
const QString kAdminOut = QStringLiteral("     --   출고자  --");
const QString kAdminBack = QStringLiteral("     --   반납자  --");
const QString kAgentIn = QStringLiteral("  --  접수 영업소 --");
const QString kAgentBack = QStringLiteral("  --  반납 영업소 --");
const QString kApprover = QStringLiteral("   --   승인자  --");
// These two are the entries of an extra-charge combo, in this order: position 0 means not charged,
// position 1 charged. LoadHeader uses the stored OrderAddChk value as that position.
const QString kNoCharge = QStringLiteral("     -");
const QString kCharged = QStringLiteral("  포함");
// The order is part of the data: a stored InShip or OutShip is used as a position in this list.
// The GetStpType8 setting counts from 1 instead, so a setting of 2 preselects the entry at
// position 1.
const QString kShips[] = {QStringLiteral("당사방문"), QStringLiteral("택배배송"), QStringLiteral("퀵서비스"),
                          QStringLiteral("자체운반"), QStringLiteral("화물운송"), QStringLiteral("기타")};
// Colours have red in the lowest byte, so 255 is pure red; Spread::ToQColor converts them for Qt.
// White is also used as a state: the focus code takes a white rent box as switched on and not yet
// tinted.
constexpr quint32 kWhite = 0xFFFFFF, kGrey = 0xF7F7F7, kRed = 255;

// A stored amount (a number text, maybe with decimals) as the fields show it.
QString WonText(const QString& value) {
  // Empty text stays empty, and text that is no number comes back trimmed but otherwise unchanged.
  // Numbers are rounded to whole won with halves away from zero, so "1234.5" is formatted as 1235.
  const QString t = value.trimmed();
  if (t.isEmpty()) return QString();
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok) return t;
  return Won(qint64(std::llround(d)));
}

bool IsNumberText(const QString& text) {
  // The commas go first because the fields show amounts with thousands separators: "1,500" is
  // tested as "1500". Empty text counts as no number, so callers must decide themselves what a
  // blank means.
  const QString t = QString(text).remove(u',').trimmed();
  bool ok = false;
  t.toDouble(&ok);
  return !t.isEmpty() && ok;
}

// A rate as typed or stored: "2.5", "10" (no trailing zeros of a NUMERIC).
QString RateText(const QString& value) {
  const QString t = value.trimmed();
  if (t.isEmpty()) return QString();
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok) return t;
  // A zero rate becomes an empty box, which BtnAmtRate_Click reads as no discount and
  // BtnRateApply_Click as no level rate.
  if (d == 0) return QString();
  // Twelve significant digits also hide the binary remainder of an added rate: 0.1 + 0.2 shows as
  // 0.3 and not with a tail of digits.
  return QString::number(d, 'g', 12);
}

void SetBack(QWidget* w, quint32 bgr) {
  // Both palette roles are set because a line edit paints itself with Base and a frame with
  // Window; one helper then serves a box and its panel. A plain frame paints no background of its
  // own, hence the auto-fill.
  QPalette pal = w->palette();
  const QColor c = Spread::ToQColor(bgr);
  pal.setColor(QPalette::Base, c);
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}
// Reads one of the two roles SetBack writes, so it gives back the colour set last. The rent boxes
// use it to tell white from grey or tinted.
quint32 BackOf(const QWidget* w) { return Spread::FromQColor(w->palette().color(QPalette::Base)); }

void SetFore(QLabel* label, const QColor& c) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, c);
  label->setPalette(pal);
}

// Text that is no integer gives 0, so an empty rental type is handled as type 0. "2.0" is no
// integer for this conversion either.
int IntOf(const QString& text) { return text.trimmed().toInt(); }

// Selects the entry at a stored code's position; out of range selects none.
void SelectPosition(QComboBox* combo, const QString& code) {
  // The ok flag matters: a failed conversion also returns 0, and without the flag an empty code
  // would select the first entry. In a list of five entries the codes 0 to 4 select, and 5 selects
  // none.
  bool ok = false;
  const int i = code.trimmed().toInt(&ok);
  combo->setCurrentIndex(ok && i >= 0 && i < combo->count() ? i : -1);
}

// The code picker and the address search hand back into the instance that
// exists; none: nothing written.
const bool kUpdateOrderStep2PickerRows = [] {
  // The constant exists to run this lambda once, during static initialisation. The handlers hold
  // no form pointer; they look the instance up at the moment a code is handed back.
  codepicker::RegisterTarget(QStringLiteral("dlgUpdateOrderStep2_05"), [](const codepicker::PickedCode& code) {
    if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) {
      // The level the form shows handed back again is no other choice.
      if (code.key.trimmed() != f->txtUpdate(5)->property("Tag").toString().trimmed()) f->SetLevelChosen();
      // The write follows the comparison because the comparison needs the level code that the tag
      // held until now.
      codepicker::WriteField(f->txtUpdate(5), code);
    }
  });
  codepicker::RegisterTarget(QStringLiteral("dlgUpdateOrderStep2_19"), [](const codepicker::PickedCode& code) {
    if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) {
      f->txtUpdate(19)->setText(code.name);
      // The courier's code goes into the tag of its box and the waybill address into the tag of
      // BtnSMS(2). LoadHeader fills the same two tags from SendCoprCd and SendWebAddr.
      SetTagOf(f->txtUpdate(19), code.key.trimmed());
      SetTagOf(f->BtnSMS(2), codepicker::AcceptedWaybillAddress(code.remark));
    }
  });
  // Boxes 10, 11 and 12 are the ones LoadHeader fills from Zipcode, Address1 and Address2.
  addresspicker::RegisterFields<dlgUpdateOrderStep2>(QStringLiteral("dlgUpdateOrderStep2"), 10, 11, 12);
  ordergoods::RegisterHost(QString(), [] { return static_cast<OrderGoodsHost*>(&forms::Get<dlgUpdateOrderStep2>()); });
  return true;
}();

// The text boxes of the field map: index, maximum length (characters; the
// byte limits of the columns apply while typing), grey, locked.
struct UpdateOrderStep2FieldDef {
  // The key in both txtUpdate and PLtxtBack. The methods address the boxes by this number, so
  // renumbering an entry here means changing the builders, the loader and the pricing too.
  int index;
  int maxLength;
  // Colour and lock are independent: 5, 19 and 20 are grey but can be typed in, while 0, 14, 16
  // and 17 are read-only without being greyed.
  bool grey;
  bool locked;
};
// The rate keeps five characters, not three, so that a stored "12.5" loads whole.
const UpdateOrderStep2FieldDef kFields[] = {
    {0, 10, false, true},    {2, 100, false, false},  {4, 100, false, false},  {5, 100, true, false},
    {6, 100, false, false},  {7, 100, false, false},  {9, 100, false, false},  {10, 100, false, false},
    {11, 100, false, false}, {12, 100, false, false}, {13, 100, false, false}, {14, 100, false, true},
    {15, 5, false, false},   {16, 100, false, true},  {17, 100, false, true},  {18, 100, false, false},
    {19, 100, true, false},  {20, 10, true, false},   {21, 100, false, false}, {22, 100, false, false},
    {23, 100, false, false}, {24, 500, false, false}, {25, 100, false, false}, {26, 100, false, false},
    {48, 100, false, false}, {49, 100, false, false},
};

}  // namespace

// --- screen -------------------------------------------------------------------

namespace {

QLabel* NewLabel(QWidget* parent, const QString& text) { return new QLabel(text, parent); }
QPushButton* NewButton(QWidget* parent, const QString& text) { return new QPushButton(text, parent); }

// A numbered section of the form: a framed box with a grid inside.
QGridLayout* NewSection(QWidget* parent, QVBoxLayout* column, const QString& caption) {
  // The parent owns the box and the box owns its grid, so the caller gets the returned grid for
  // filling, not for deleting.
  auto* box = new QGroupBox(caption, parent);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setVerticalSpacing(2);  // rows close together, so that more of the form shows unscrolled
  column->addWidget(box);
  return grid;
}

// A box in a panel of its own, whose background the focus tint shares.
QLineEdit* NewPanelBox(QWidget* parent, const QString& name, QFrame*& panel) {
  // Two widgets go back to the caller: the box as the result and its frame through the reference.
  // The box is a child of the frame, so disabling the frame disables the box, which
  // ExtraChargeEnabled relies on.
  panel = new QFrame(parent);
  panel->setFrameShape(QFrame::Box);
  auto* lay = new QHBoxLayout(panel);
  lay->setContentsMargins(1, 1, 1, 1);
  auto* box = new QLineEdit(panel);
  box->setObjectName(name);
  // The line around the field is drawn by the panel; a second one around the box would show a
  // border inside the tinted area.
  box->setFrame(false);
  lay->addWidget(box);
  return box;
}

// A panel's bar of counts and buttons over its grid.
Spread* AddBarOverGrid(QWidget* parent, QGridLayout* g, QHBoxLayout* bar, const QString& gridName) {
  g->addLayout(bar, 0, 0);
  auto* grid = new Spread(parent);
  grid->setObjectName(gridName);
  g->addWidget(grid, 1, 0);
  return grid;
}

// One caption and its field (with up to two buttons after it) in a grid cell pair.
void AddPair(QGridLayout* g, int row, int col, QWidget* caption, QWidget* field, QWidget* extra = nullptr,
             QWidget* extra2 = nullptr) {
  g->addWidget(caption, row, col);
  // Field and buttons share a layout of their own, so a pair takes two grid columns however many
  // buttons it has. The stretch of 1 gives spare width to the field and none to the buttons.
  auto* h = new QHBoxLayout;
  h->addWidget(field, 1);
  if (extra) h->addWidget(extra);
  if (extra2) h->addWidget(extra2);
  g->addLayout(h, row, col + 1);
}

}  // namespace

dlgUpdateOrderStep2::dlgUpdateOrderStep2() : Form(QStringLiteral("dlgUpdateOrderStep2")) {
  // The form steps through its fields itself: eventFilter handles Return with an order that skips
  // disabled rent boxes and covered fields.
  EnterToNext = false;
  SetCaption(QStringLiteral("렌탈 접수"));
  // The boxes must exist before the sections are built, because those put PLtxtBack(i) into their
  // grids. The title bar comes next for the same reason: it creates the LblTitle, LblOrder and
  // BtnRentDt entries the sections place.
  BuildTextFields();
  auto* root = new QVBoxLayout(this);
  BuildTitleBar(root);
  // The six sections scroll on a display shorter than the form.
  auto* columns = new QHBoxLayout(forms::AddScrollingBody(root));
  columns->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  BuildContractPanel(left);
  // Has to run before BuildDispatchPanel, which places BtnSelect(0), (1) and (3), BtnCancel(3) and
  // BtnSMS(2), all created in this call.
  BuildCustomerPanel(left);
  BuildGoodsPanel(left);
  BuildClaimSection(left);
  BuildRentPanel(right);
  BuildDispatchPanel(right);
  BuildPaymentPanel(right);
  // Added to the root and not to the scrolling body, so the save and close buttons stay visible
  // however far the sections are scrolled.
  BuildToolbar(root);
  BuildPopups();
  // Wiring comes after the builders because connecting and installing event filters needs the
  // finished widgets.
  WireScreen();
  WireEntry();
}

// The text boxes of the field map, each in its panel PLtxtBack(i).
void dlgUpdateOrderStep2::BuildTextFields() {
  // The map decides which indexes exist. Index 50 is missing from it because the note is a
  // multi-line box, built separately below.
  for (const UpdateOrderStep2FieldDef& f : kFields) {
    QFrame* panel = nullptr;
    QLineEdit* box = NewPanelBox(this, QStringLiteral("txtUpdate_%1").arg(f.index), panel);
    box->setMaxLength(f.maxLength);
    box->setReadOnly(f.locked);
    txtUpdate.Set(f.index, box);
    PLtxtBack.Set(f.index, panel);
    if (f.grey) SetBack(box, kGrey);
    // The contract date, the level, the courier and the send date keep their colours.
    if (f.index != 0 && f.index != 5 && f.index != 19 && f.index != 20) InstallFocusTint(box, panel);
  }
  for (int i : {14, 16, 17, 18}) txtUpdate(i)->setAlignment(Qt::AlignRight);
  for (int i : {0, 15, 20}) txtUpdate(i)->setAlignment(Qt::AlignCenter);
  txtUpdate(16)->setToolTip(QStringLiteral("할인은 표준요금에서만 할인 %가 적용됩니다."));
  txtUpdate(12)->setToolTip(QStringLiteral("고객 상세주소를 입력하여 주십시오."));
  txtUpdate(13)->setToolTip(QStringLiteral("고객의 이메일 주소를 입력하여 주십시오."));
  for (int i : {25, 26}) txtUpdate(i)->setToolTip(QStringLiteral("프로그램 환경설정에서 해당 란에 대한 명칭 변경이 가능합니다."));
  QFont big = txtUpdate(17)->font();
  big.setBold(true);
  big.setPointSize(12);
  txtUpdate(17)->setFont(big);
  txtUpdate50 = new QPlainTextEdit(this);
  txtUpdate50->setObjectName(QStringLiteral("txtUpdate_50"));
  // Four lines show; a longer note scrolls.
  txtUpdate50->setMaximumHeight(4 * txtUpdate50->fontMetrics().lineSpacing() + 2 * txtUpdate50->frameWidth() + 8);
  // A load runs while busy, so a stored note is taken over as it is; the 500-byte limit acts on
  // what the user types. It counts bytes, so Korean text reaches it with fewer characters than
  // Latin text.
  connect(txtUpdate50, &QPlainTextEdit::textChanged, this, [this] {
    if (!gBusy) LimitBytes(txtUpdate50, 500);
  });
}

void dlgUpdateOrderStep2::BuildTitleBar(QVBoxLayout* root) {
  PLTitle1 = NewLabel(this, QStringLiteral("■ 예약 접수"));
  PLTitle = NewLabel(this, QString());
  // An edit box in spite of its name. Form_Load opens it for typing when the GetAutoOrderNo
  // setting is "0"; with other settings it stays read-only and shows the automatic text until an
  // order with a RentCd is loaded.
  lblOrderNo = new QLineEdit(kAutoNumber, this);
  lblOrderNo->setMaxLength(14);
  lblOrderNo->setAlignment(Qt::AlignCenter);
  lblOrderNo->setReadOnly(true);
  for (int i : {0, 1, 6, 9, 18, 20, 21, 22, 24, 27, 29}) LblTitle.Set(i, NewLabel(this, QString()));
  LblTitle(0)->hide();
  // Some of these texts are defaults: Form_Load replaces LblTitle 6, 9, 20 and 22, and LblOrder
  // 11, 12, 25 and 26 below, with names from the settings.
  const QPair<int, const char*> titles[] = {{1, "비고사항"},  {6, "사용자정의"}, {9, "사용자정의"},
                                            {18, "초과시간"}, {20, "배송회사"},   {21, "발송일시"},
                                            {22, "운송장번호"}, {24, "고객메모"}, {27, "고객주소"},
                                            {29, "상세주소/메일"}};
  for (const auto& [i, text] : titles) LblTitle(i)->setText(QString::fromUtf8(text));
  const QPair<int, const char*> orderLabels[] = {
      {2, "할 인 율"},     {3, "대여요금"},   {4, "고객성명"},   {5, "전화번호"},     {6, "주민등록번호"},
      {7, "고객등급"},     {8, "초과요금"},   {9, "대표자명"},   {10, "사업자명"},    {11, "사용자정의"},
      {12, "사용자정의"},  {24, "휴대번호"},  {25, "보 증 인"},  {26, "전화번호(보)"}, {45, "할인금액"}};
  for (const auto& [i, text] : orderLabels) LblOrder.Set(i, NewLabel(this, QString::fromUtf8(text)));
  LblRegDt.Set(0, NewLabel(this, QString()));
  LblRegDt.Set(1, NewLabel(this, QString()));
  // The four calendar buttons: 0 start, 1 return, 2 contract date, 3 send date.
  for (int i = 0; i < 4; ++i) {
    BtnRentDt.Set(i, NewButton(this, QStringLiteral("..")));
    BtnRentDt(i)->setMaximumWidth(BtnRentDt(i)->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 8);
  }
  auto* bar = new QHBoxLayout;
  bar->addWidget(PLTitle1);
  bar->addWidget(PLTitle, 1);
  bar->addWidget(NewLabel(this, QStringLiteral("계약번호")));
  bar->addWidget(lblOrderNo);
  bar->addWidget(NewLabel(this, QStringLiteral("계약일시")));
  bar->addWidget(PLtxtBack(0));
  bar->addWidget(BtnRentDt(2));
  root->addLayout(bar);
  root->addWidget(NewLabel(
      this, QStringLiteral("(신규고객은 자동으로 저장후 고객관리로 이관 됩니다. 출고일시 지정시 자동 출고처리가 됩니다.)")));
}

void dlgUpdateOrderStep2::BuildContractPanel(QVBoxLayout* column) {
  QGridLayout* g = NewSection(this, column, QStringLiteral("1. 계약정보"));
  CbType = new QComboBox(this);
  CbStatus = new QComboBox(this);
  CbStatus->setObjectName(QStringLiteral("CbStatus"));  // the contract list opens new contracts on "출고중"
  BtnHelp = NewButton(this, QStringLiteral("?"));
  // Index 0 is the date with ten characters, 1 the hour and 2 the minute with two each. Start and
  // end are built in the same pass, so an index means the same in both arrays.
  for (int i = 0; i < 3; ++i) {
    for (bool start : {true, false}) {
      QFrame* panel = nullptr;
      QLineEdit* b = NewPanelBox(this, QStringLiteral("%1_%2").arg(start ? "txtSDt" : "txtEDt").arg(i), panel);
      b->setMaxLength(i == 0 ? 10 : 2);
      b->setAlignment(Qt::AlignCenter);
      KeepBoxWideFor(b, i == 0 ? 10 : 2);
      InstallFocusTint(b, panel);
      (start ? txtSDt : txtEDt).Set(i, b);
      (start ? PlSDt : PlEDt).Set(i, panel);
    }
    QPalette pal = txtSDt(i)->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    txtSDt(i)->setPalette(pal);
  }
  BtnContinue = NewButton(this, QStringLiteral("+1월"));
  BtnContinue->setToolTip(QStringLiteral("대여기간을 자동으로 한달 연장합니다."));
  for (int k = 0; k < 2; ++k) {
    CbShip.Set(k, new QComboBox(this));
    CbAgent.Set(k, new QComboBox(this));
    // These frames stay hidden and carry a code in their tag: LoadHeader stores the order's two
    // branch codes there, and FillListsFromTags reads them when it fills CbAgent. PLAdmin does the
    // same for the staff codes.
    PLAgent.Set(k, new QFrame(this));
    PLAgent(k)->hide();
  }
  Check1.Set(0, new QCheckBox(QStringLiteral(" 상품반납"), this));
  Check1.Set(1, new QCheckBox(QStringLiteral("반납영업소"), this));
  g->addWidget(NewLabel(this, QStringLiteral("대여구분")), 0, 0);
  g->addWidget(CbType, 0, 1);
  g->addWidget(BtnHelp, 0, 2);
  g->addWidget(NewLabel(this, QStringLiteral("계약상태")), 0, 3);
  g->addWidget(CbStatus, 0, 4, 1, 3);
  // Places a caption, its calendar button and the three date boxes in one row. The boxes span two
  // columns when the caption stands in column 0 and three otherwise, which fits the seven columns
  // of this section.
  auto period = [&](int row, int col, const QString& caption, ControlArray<QFrame>& panels, int btn, QWidget* after) {
    g->addWidget(NewLabel(this, caption), row, col);
    auto* h = new QHBoxLayout;
    h->addWidget(BtnRentDt(btn));
    for (int i = 0; i < 3; ++i) h->addWidget(panels(i));
    if (after) h->addWidget(after);
    g->addLayout(h, row, col + 1, 1, col == 0 ? 2 : 3);
  };
  period(1, 0, QStringLiteral("대여예정"), PlSDt, 0, nullptr);
  period(1, 3, QStringLiteral("반납예정"), PlEDt, 1, BtnContinue);
  g->addWidget(NewLabel(this, QStringLiteral("상품인도")), 2, 0);
  g->addWidget(CbShip(0), 2, 1, 1, 2);
  g->addWidget(Check1(0), 2, 3);
  g->addWidget(CbShip(1), 2, 4, 1, 3);
  g->addWidget(NewLabel(this, QStringLiteral("접수영업소")), 3, 0);
  g->addWidget(CbAgent(0), 3, 1, 1, 2);
  g->addWidget(Check1(1), 3, 3);
  g->addWidget(CbAgent(1), 3, 4, 1, 3);
  g->addWidget(LblOrder(11), 4, 0);
  g->addWidget(PLtxtBack(48), 4, 1, 1, 2);
  g->addWidget(LblOrder(12), 4, 3);
  g->addWidget(PLtxtBack(49), 4, 4, 1, 3);
  // The approval panel lies over the two user fields.
  PlCorlin = new QFrame(this);
  auto* c = new QHBoxLayout(PlCorlin);
  c->setContentsMargins(0, 0, 0, 0);
  CbApproveCd = new QComboBox(PlCorlin);
  // Another hidden tag holder, for the approver's code that FillListsFromTags selects in
  // CbApproveCd.
  PlApproveCd = new QFrame(PlCorlin);
  PlApproveCd->hide();
  PlApproveDt = new QLabel(PlCorlin);
  BtnSelect.Set(4, new QPushButton(QStringLiteral(".."), PlCorlin));
  c->addWidget(new QLabel(QStringLiteral("승인사원"), PlCorlin));
  c->addWidget(CbApproveCd, 1);
  c->addWidget(new QLabel(QStringLiteral("처리일시"), PlCorlin));
  c->addWidget(PlApproveDt, 1);
  c->addWidget(BtnSelect(4));
  // The panel takes the whole of row 4, the same cells as boxes 48 and 49, and covers them when
  // shown. Form_Load shows it when IsCorlinLicensee holds, and eventFilter then sends the focus to
  // CbApproveCd instead of box 48.
  g->addWidget(PlCorlin, 4, 0, 1, 7);
  PlCorlin->hide();
}

void dlgUpdateOrderStep2::BuildCustomerPanel(QVBoxLayout* column) {
  QGridLayout* g = NewSection(this, column, QStringLiteral("2. 고객정보"));
  BtnSerchCustom = NewButton(this, QStringLiteral("찾기"));
  BtnBlacklist = NewButton(this, QStringLiteral("불량"));
  BtnBlacklist->setToolTip(QStringLiteral("불량고객에 대한 검증 과정을 수행 합니다."));
  CbCustType = new QComboBox(this);
  BCustNm = new QComboBox(this);
  // Editable, so a guarantor who is not in the list can be entered. LoadHeader relies on this too:
  // it writes the stored name as edit text before the list has entries.
  BCustNm->setEditable(true);
  // Of the buttons made here, this section places BtnSelect(2), BtnCancel(2), BtnSMS(0) and
  // BtnSMS(1). The rest wait for BuildDispatchPanel.
  for (int i : {0, 1, 2, 3}) BtnSelect.Set(i, NewButton(this, QStringLiteral("..")));
  for (int i : {2, 3}) BtnCancel.Set(i, NewButton(this, QStringLiteral("X")));
  for (int i = 0; i < 3; ++i) BtnSMS.Set(i, NewButton(this, i == 1 ? QStringLiteral("@") : QStringLiteral("SMS")));
  BtnSMS(1)->setToolTip(QStringLiteral("이메일 발송"));
  BtnSerchJuSo = NewButton(this, QStringLiteral("검색"));
  lblAddrType = NewLabel(this, QString());
  lblAddrType->hide();
  AddPair(g, 0, 0, LblOrder(4), PLtxtBack(2), BtnSerchCustom, BtnBlacklist);
  AddPair(g, 0, 2, NewLabel(this, QStringLiteral("고객구분")), CbCustType);
  AddPair(g, 1, 0, LblOrder(10), PLtxtBack(22));
  AddPair(g, 1, 2, LblOrder(9), PLtxtBack(23));
  AddPair(g, 2, 0, LblOrder(6), PLtxtBack(4));
  AddPair(g, 2, 2, LblOrder(7), PLtxtBack(5), BtnSelect(2), BtnCancel(2));
  AddPair(g, 3, 0, LblOrder(5), PLtxtBack(6));
  AddPair(g, 3, 2, LblOrder(24), PLtxtBack(7), BtnSMS(0));
  AddPair(g, 4, 0, LblOrder(25), BCustNm);
  AddPair(g, 4, 2, LblOrder(26), PLtxtBack(9));
  AddPair(g, 5, 0, LblTitle(27), PLtxtBack(10), BtnSerchJuSo);
  g->addWidget(PLtxtBack(11), 5, 2, 1, 2);
  AddPair(g, 6, 0, LblTitle(29), PLtxtBack(12));
  {
    // The e-mail box takes the caption's place too, as the address line above
    // it does, and its send button is no wider than its "@": an address of 40
    // characters shows whole.
    auto* h = new QHBoxLayout;
    h->addWidget(PLtxtBack(13), 1);
    BtnSMS(1)->setFixedWidth(BtnSMS(1)->fontMetrics().horizontalAdvance(QStringLiteral("@")) + 18);
    h->addWidget(BtnSMS(1));
    g->addLayout(h, 6, 2, 1, 2);
  }
  g->addWidget(LblTitle(24), 7, 0);
  g->addWidget(PLtxtBack(24), 7, 1, 1, 3);
}

void dlgUpdateOrderStep2::BuildGoodsPanel(QVBoxLayout* column) {
  QGridLayout* g = NewSection(this, column, QStringLiteral("3. 대여상품"));
  lblCnt = NewLabel(this, QString());
  // Ticked, PriceLines keeps the rents typed into the grid and derives just the VAT. Unticked, it
  // looks the rents up for the period and overwrites what stands in column 4.
  ChkSelfAmt = new QCheckBox(QStringLiteral(" 요금기재"), this);
  CbTax = new QComboBox(this);
  BtnRentFunc.Set(0, NewButton(this, QStringLiteral("등록")));
  BtnRentFunc.Set(1, NewButton(this, QStringLiteral("삭제")));
  BtnRentFunc(0)->setToolTip(QStringLiteral("렌탈상품 추가하기"));
  BtnRentFunc(1)->setToolTip(QStringLiteral("렌탈상품 전체삭제"));
  auto* h = new QHBoxLayout;
  h->addWidget(lblCnt, 1);
  h->addWidget(ChkSelfAmt);
  h->addWidget(NewLabel(this, QStringLiteral("부가세 :")));
  h->addWidget(CbTax);
  h->addWidget(BtnRentFunc(0));
  h->addWidget(BtnRentFunc(1));
  fpSpreadRent = AddBarOverGrid(this, g, h, QStringLiteral("fpSpreadRent"));
}

void dlgUpdateOrderStep2::BuildRentPanel(QVBoxLayout* column) {
  QGridLayout* g = NewSection(this, column, QStringLiteral("4. 대여요금"));
  PlOrderDate = NewLabel(this, QString());
  PCoupon = new QFrame(this);
  auto* cp = new QHBoxLayout(PCoupon);
  cp->setContentsMargins(0, 0, 0, 0);
  PLCoupon.Set(0, new QLabel(PCoupon));
  PLCoupon.Set(1, new QLabel(PCoupon));
  cp->addWidget(new QLabel(QStringLiteral("쿠폰현황"), PCoupon));
  cp->addWidget(PLCoupon(0));
  cp->addWidget(new QLabel(QStringLiteral("회중"), PCoupon));
  cp->addWidget(PLCoupon(1));
  cp->addWidget(new QLabel(QStringLiteral("회"), PCoupon));
  PCoupon->hide();
  BtnRateApply = NewButton(this, QStringLiteral("할인율적용"));
  BtnRateApply->setToolTip(QStringLiteral("고객구분별 할인 적용 및 기간별 할인율을 적용합니다."));
  CbRateApply = new QComboBox(this);
  BtnAmtRate = NewButton(this, QStringLiteral("계산"));
  BtnAmtRate->setToolTip(QStringLiteral("기간별 및 고객구분별 할인율을 가지고 옵니다."));
  PlRate = NewLabel(this, QString());
  PlDelayAmt = NewLabel(this, QString());
  // Labels 0 to 5 name the extra charges, and Form_Load fills them from the settings. Label 7
  // captions the grand total in box 17 and changes with the rental type.
  for (int i : {0, 1, 2, 3, 4, 5, 7}) LblRentAmt.Set(i, NewLabel(this, QString()));
  LblRentAmt(7)->setText(QStringLiteral("총정산요금"));
  g->addWidget(NewLabel(this, QStringLiteral("대여기간")), 0, 0);
  g->addWidget(PlOrderDate, 0, 1);
  g->addWidget(LblOrder(3), 0, 2);
  g->addWidget(PLtxtBack(14), 0, 3);
  g->addWidget(PCoupon, 0, 4, 1, 2);
  g->addWidget(BtnRateApply, 1, 0);
  g->addWidget(CbRateApply, 1, 1);
  g->addWidget(LblOrder(2), 1, 2);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(PLtxtBack(15), 1);
    h->addWidget(BtnAmtRate);
    g->addLayout(h, 1, 3);
  }
  g->addWidget(LblOrder(45), 1, 4);
  g->addWidget(PLtxtBack(16), 1, 5);
  g->addWidget(PlRate, 2, 0, 1, 6);
  for (int i = 0; i < 6; ++i) {
    CbAddAmt.Set(i, new QComboBox(this));
    QFrame* panel = nullptr;
    QLineEdit* box = NewPanelBox(this, QStringLiteral("txtUpdateRentAmt_%1").arg(i), panel);
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(15);
    KeepBoxWideFor(box, 15);
    txtUpdateRentAmt.Set(i, box);
    PLtxtBackRentAmt.Set(i, panel);
    // Two charges share a row and each takes three columns: i = 3 lands in row 4 from column 3.
    // The six charges fill rows 3 to 5, which leaves row 6 for the totals.
    const int row = 3 + i / 2, col = (i % 2) * 3;
    g->addWidget(CbAddAmt(i), row, col);
    g->addWidget(LblRentAmt(i), row, col + 1);
    g->addWidget(panel, row, col + 2);
  }
  g->addWidget(LblRentAmt(7), 6, 0);
  g->addWidget(PLtxtBack(17), 6, 1, 1, 2);
  g->addWidget(NewLabel(this, QStringLiteral("미수금액")), 6, 3);
  g->addWidget(PlDelayAmt, 6, 4, 1, 2);
}

void dlgUpdateOrderStep2::BuildDispatchPanel(QVBoxLayout* column) {
  QGridLayout* g = NewSection(this, column, QStringLiteral("5. 출고/반납"));
  Check1.Set(2, new QCheckBox(QStringLiteral(" 출고일시"), this));
  Check1(2)->setObjectName(QStringLiteral("Check1(2)"));  // ticked by the contract list for a new contract
  Check1.Set(3, new QCheckBox(QStringLiteral(" 반납일시"), this));
  P_lINDt = NewLabel(this, QString());
  P_lINDt->setToolTip(QStringLiteral("출고일시 선택시 자동으로 출고중으로 처리가 됩니다."));
  Pl_OUTDt = NewLabel(this, QString());
  Pl_OUTDt->setToolTip(QStringLiteral("반납일시 선택시 자동으로 반납중으로 처리가 됩니다."));
  for (int k = 0; k < 2; ++k) {
    CbAdmin.Set(k, new QComboBox(this));
    PLAdmin.Set(k, new QFrame(this));
    PLAdmin(k)->hide();
  }
  PlOrderOver = NewLabel(this, QString());
  CbSendType = new QComboBox(this);
  BtnDtCancel.Set(3, NewButton(this, QStringLiteral("X")));
  LblTaxNo = NewLabel(this, QString());
  AddPair(g, 0, 0, Check1(2), P_lINDt, BtnSelect(0));
  g->addWidget(NewLabel(this, QStringLiteral("출 고 자")), 0, 2);
  g->addWidget(CbAdmin(0), 0, 3);
  AddPair(g, 1, 0, Check1(3), Pl_OUTDt, BtnSelect(1));
  g->addWidget(NewLabel(this, QStringLiteral("반 납 자")), 1, 2);
  g->addWidget(CbAdmin(1), 1, 3);
  g->addWidget(LblTitle(18), 2, 0);
  g->addWidget(PlOrderOver, 2, 1);
  g->addWidget(LblOrder(8), 2, 2);
  g->addWidget(PLtxtBack(18), 2, 3);
  AddPair(g, 3, 0, LblTitle(20), PLtxtBack(19), BtnSelect(3), BtnCancel(3));
  AddPair(g, 3, 2, LblTitle(21), PLtxtBack(20), BtnRentDt(3), BtnDtCancel(3));
  AddPair(g, 4, 0, LblTitle(22), PLtxtBack(21), BtnSMS(2));
  g->addWidget(NewLabel(this, QStringLiteral("발송여부")), 4, 2);
  g->addWidget(CbSendType, 4, 3);
  g->addWidget(LblTitle(6), 5, 0);
  g->addWidget(PLtxtBack(25), 5, 1);
  g->addWidget(LblTitle(9), 5, 2);
  g->addWidget(PLtxtBack(26), 5, 3);
  g->addWidget(LblTitle(1), 6, 0);
  g->addWidget(txtUpdate50, 6, 1, 1, 3);
  g->addWidget(LblTaxNo, 7, 0, 1, 4);
}

void dlgUpdateOrderStep2::BuildPaymentPanel(QVBoxLayout* column) {
  QGridLayout* g = NewSection(this, column, QStringLiteral("6. 수납관리"));
  PlPayAmt.Set(0, NewLabel(this, QString()));
  PlPayAmt.Set(1, NewLabel(this, QString()));
  BtnPayFunc.Set(0, NewButton(this, QStringLiteral("등록")));
  // Index 2 edits and index 1 deletes, so the order on the screen differs from the index order.
  // BtnPayFunc_Click receives the index.
  BtnPayFunc.Set(2, NewButton(this, QStringLiteral("수정")));
  BtnPayFunc.Set(1, NewButton(this, QStringLiteral("삭제")));
  auto* h = new QHBoxLayout;
  h->addWidget(NewLabel(this, QStringLiteral("입금:")));
  h->addWidget(PlPayAmt(0), 1);
  h->addWidget(NewLabel(this, QStringLiteral("미수:")));
  h->addWidget(PlPayAmt(1), 1);
  h->addWidget(BtnPayFunc(0));
  h->addWidget(BtnPayFunc(2));
  h->addWidget(BtnPayFunc(1));
  fpSpread = AddBarOverGrid(this, g, h, QStringLiteral("fpSpread"));
}

void dlgUpdateOrderStep2::BuildToolbar(QVBoxLayout* root) {
  // The sequence of the pairs is the order on the screen; the number is the index that
  // BtnFunc_Click receives, where 0 saves and 1 closes.
  const QPair<int, const char*> order[] = {{6, "출고대장"}, {7, "입고대장"}, {3, "계약서"}, {2, "계산서"},
                                           {4, "부분반납"}, {5, "소모품"},  {0, "저장(F2)"}, {1, "닫기(E)"}};
  auto* bar = new QHBoxLayout;
  bar->addWidget(LblRegDt(0));
  bar->addWidget(LblRegDt(1), 1);
  for (const auto& [i, text] : order) {
    BtnFunc.Set(i, NewButton(this, QString::fromUtf8(text)));
    bar->addWidget(BtnFunc(i));
  }
  for (int i : {6, 7}) BtnFunc(i)->setToolTip(QStringLiteral("출고후 출고리스트를 업로드 하시는 기능입니다."));
  BtnFunc(4)->setToolTip(
      QStringLiteral("상품 반납시 부분 반납이 일어날 경우 해당 상품에 대해서 재 대여 처리를 합니다."));
  // Hidden on a fresh form. LoadHeader shows 2, 6 and 7 for a stored order, and 4 as well when its
  // status is 2 or 3.
  for (int i : {2, 4, 5, 6, 7}) BtnFunc(i)->hide();
  root->addLayout(bar);
}

// The panels that open over the form: the date-time entry, the calendar and
// the help on rental types.
void dlgUpdateOrderStep2::BuildPopups() {
  // The popups belong to no layout, so they float over the sections and the layouts never place
  // them. Whoever shows one has to raise, move and size it, as BtnHelp_Click does.
  PlInOutDt = new QFrame(this);
  {
    // The boxes as wide as a date and a time, the hint under them: the strip
    // stays narrow enough to open beside the return field.
    auto* v = new QVBoxLayout(PlInOutDt);
    auto* h = new QHBoxLayout;
    v->addLayout(h);
    DTPInoutDt.Set(0, new QLineEdit(PlInOutDt));
    DTPInoutDt.Set(1, new QLineEdit(PlInOutDt));
    DTPInoutDt(0)->setMaxLength(10);
    DTPInoutDt(1)->setMaxLength(5);
    const QFontMetrics digits(DTPInoutDt(0)->font());
    // The measured samples are one digit longer than a date of ten and a time of five characters,
    // which leaves room for the cursor beside a full entry.
    DTPInoutDt(0)->setFixedWidth(digits.horizontalAdvance(QStringLiteral("0000-00-000")) + 12);
    DTPInoutDt(1)->setFixedWidth(digits.horizontalAdvance(QStringLiteral("00:000")) + 12);
    h->addWidget(DTPInoutDt(0));
    h->addWidget(DTPInoutDt(1));
    const char* captions[] = {"확인", "취소", "현재", "삭제"};
    for (int i = 0; i < 4; ++i) {
      BtnUpdateFunc.Set(i, new QPushButton(QString::fromUtf8(captions[i]), PlInOutDt));
      h->addWidget(BtnUpdateFunc(i));
    }
    v->addWidget(new QLabel(QStringLiteral("(YYYY-MM-DD  HH:MM 형식 24시간제)"), PlInOutDt));
    PlInOutDt->hide();
  }
  PlMonthView = new QFrame(this);
  {
    auto* v = new QVBoxLayout(PlMonthView);
    MonthView1 = new MonthView(PlMonthView);
    v->addWidget(MonthView1);
    auto* h = new QHBoxLayout;
    btnMonthView.Set(0, new QPushButton(QStringLiteral("오늘로"), PlMonthView));
    btnMonthView.Set(1, new QPushButton(QStringLiteral("취소"), PlMonthView));
    h->addWidget(btnMonthView(0));
    h->addWidget(btnMonthView(1));
    v->addLayout(h);
    PlMonthView->hide();
  }
  PicToolTip = new QFrame(this);
  PicToolTip->setFrameShape(QFrame::Box);
  // A pale yellow: red and green are full and blue is 0xE1, given in the same byte order as the
  // other colours.
  SetBack(PicToolTip, 0xE1FFFF);
  auto* v = new QVBoxLayout(PicToolTip);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("※ 대여구분"), PicToolTip), 1);
  BtnHelpClose = new QPushButton(QStringLiteral("X"), PicToolTip);
  top->addWidget(BtnHelpClose);
  v->addLayout(top);
  const char* lines[][2] = {
      {"일반렌탈 :", "단기 렌탈, 상품별 렌탈요금\n-> 고객등급별 할인, 기간별 할인 적용"},
      {"월 렌탈 :", "장기계약으로 매월 렌탈요금 발생하는 렌탈건\n-> 대여시작월 부터 매월 요금 발생, 상품별 1개월 요금 적용"},
      {"쿠폰렌탈 :", "이용쿠폰 횟수 만큼 렌탈가능\n-> 이용요금 처음 이용시 쿠폰요금 결제"},
      {"장기렌탈 :", " 장기요금을 일시불 처리한 건"}};
  for (const auto& l : lines) {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QString::fromUtf8(l[0]), PicToolTip));
    h->addWidget(new QLabel(QString::fromUtf8(l[1]), PicToolTip), 1);
    v->addLayout(h);
  }
  // Lets eventFilter close the help on a click. Presses on the plain labels inside count too,
  // because a label passes a mouse press it does not use on to its parent.
  PicToolTip->installEventFilter(this);
  PicToolTip->hide();
}

// The handlers of the toolbar, the rents and the goods grid; the entry's own
// are wired by WireEntry. Every handler returns at once while busy.
void dlgUpdateOrderStep2::WireScreen() {
  // The index is captured by value, so one handler serves the whole array and still knows which
  // button was pressed.
  for (int i : BtnFunc.Indexes()) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  for (int i : BtnPayFunc.Indexes())
    connect(BtnPayFunc(i), &QPushButton::clicked, this, [this, i] { BtnPayFunc_Click(i); });
  for (int i : BtnSMS.Indexes()) connect(BtnSMS(i), &QPushButton::clicked, this, [this, i] { BtnSMS_Click(i); });
  for (int i : BtnCancel.Indexes())
    connect(BtnCancel(i), &QPushButton::clicked, this, [this, i] { BtnCancel_Click(i); });
  connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelp_Click(); });
  connect(BtnHelpClose, &QPushButton::clicked, this, [this] { PicToolTip->hide(); });
  connect(BtnRateApply, &QPushButton::clicked, this, [this] { BtnRateApply_Click(); });
  connect(BtnAmtRate, &QPushButton::clicked, this, [this] { BtnAmtRate_Click(); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex. Filling the
  // lists or loading an order therefore starts no repricing and asks no question.
  connect(CbRateApply, QOverload<int>::of(&QComboBox::activated), this, [this](int) { CbRateApply_Click(); });
  connect(CbTax, QOverload<int>::of(&QComboBox::activated), this, [this](int) { CbTax_Click(); });
  connect(CbType, QOverload<int>::of(&QComboBox::activated), this, [this](int) { CbType_Click(); });
  for (int i = 0; i < 6; ++i) {
    connect(CbAddAmt(i), QOverload<int>::of(&QComboBox::activated), this, [this, i](int) { CbAddAmt_Click(i); });
    // Unlike activated, textChanged also fires when code sets the text. The handler returns while
    // busy, so a load is not reformatted, but it does format the amount that CbAddAmt_Click puts
    // in.
    connect(txtUpdateRentAmt(i), &QLineEdit::textChanged, this, [this, i] { txtUpdateRentAmt_Change(i); });
    txtUpdateRentAmt(i)->installEventFilter(this);
  }
  // A rent typed into a line is its whole amount again: its old VAT goes, so
  // the next pricing splits the new amount once.
  connect(fpSpreadRent, &Spread::Change, this, [this](int col, int row) {
    // With VAT included, PriceLines adds column 5 back to column 4 to regain the gross amount. An
    // old 91 left beside a newly typed 2,000 would make that 2,091. Row 0 holds the headings and
    // is left out.
    if (!gBusy && col == 4 && row >= 1) fpSpreadRent->SetText(5, row, QString());
  });
  connect(fpSpreadRent, &Spread::KeyDown, this, [this](int& keyCode, int) {
    // Key code 13 is Return. It is set to 0 so the grid does not act on it as well; the rent cell
    // of the next line becomes active and the order is priced again. On the last line the cell
    // stays where it is, but the pricing still runs.
    if (gBusy || keyCode != 13) return;
    keyCode = 0;
    const int row = fpSpreadRent->ActiveRow();
    if (row >= 1 && row < fpSpreadRent->MaxRows()) fpSpreadRent->SetActiveCell(4, row + 1);
    RentListAmt();
  });
  // These filters serve the Return key: eventFilter turns it into a step to the next field.
  for (QComboBox* c : {CbType, CbShip(0), CbShip(1), CbAgent(0), CbAgent(1), CbApproveCd}) c->installEventFilter(this);
  for (int i = 0; i < 6; ++i) CbAddAmt(i)->installEventFilter(this);
}

// --- load and first activation ------------------------------------------------

void dlgUpdateOrderStep2::Form_Load() {
  Trap([this] {
    // Filling boxes sets off their change handlers. While the guard lives they return at once, so
    // no totals are computed from a half-filled form.
    BusyGuard busy(this);
    SavingForPayment = false;
    const QDate today = appclock::Today();
    txtUpdate(0)->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
    // The planned return is tomorrow unless the preset rental type is 1 and GetStpType10 is not
    // "0". That setting counts in steps of twelve months: "2" puts the return 24 months after
    // today.
    QDate end = today.addDays(1);
    if (GetStpType9() == QLatin1String("1") && GetStpType10().trimmed() != QLatin1String("0"))
      end = today.addMonths(IntOf(GetStpType10()) * 12);
    const QString startText = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString endText = end.toString(QStringLiteral("yyyy-MM-dd"));
    txtSDt(0)->setText(startText);
    // The tag holds the preset beside the editable text. LoadHeader overwrites text and tag
    // together, so a loaded order leaves no preset behind.
    SetTagOf(txtSDt(0), startText);
    txtEDt(0)->setText(endText);
    SetTagOf(txtEDt(0), endText);
    LblTitle(20)->setText(GetGoodEtc5());
    LblTitle(22)->setText(GetGoodEtc6());
    LblTitle(6)->setText(GetGoodEtc7());
    LblTitle(9)->setText(GetGoodEtc8());
    LblOrder(11)->setText(GetGoodEtc9());
    LblOrder(12)->setText(GetGoodEtc10());
    // Start and end are preset to the hour that follows the present one, with minutes 00: at 14:20
    // both show 15:00.
    const QString hour = appclock::Now().addSecs(3600).toString(QStringLiteral("HH"));
    for (ControlArray<QLineEdit>* boxes : {&txtSDt, &txtEDt}) {
      (*boxes)(1)->setText(hour);
      SetTagOf((*boxes)(1), hour);
      (*boxes)(2)->setText(QStringLiteral("00"));
      SetTagOf((*boxes)(2), QStringLiteral("00"));
    }
    CbCustType->clear();
    CbCustType->addItems({QStringLiteral("개인"), QStringLiteral("사업자")});
    CbCustType->setCurrentIndex(0);
    FillStatusList(false);
    CbType->clear();
    const QString types[] = {QStringLiteral("일반렌탈"), QStringLiteral("월렌탈"), QStringLiteral("장기렌탈"),
                             GetCouponRentalNm(), QStringLiteral("기타")};
    // The position must equal the type code, because the pricing and the captions read
    // currentIndex as the type: 1 is monthly and 3 is coupon rental. New types can only go at the
    // end.
    for (int i = 0; i < 5; ++i) CbType->addItem(types[i], i);
    SelectPosition(CbType, GetStpType9());
    // An empty or unknown preset selects nothing in SelectPosition. The first type is taken then,
    // so currentIndex is not -1 on a new form.
    if (CbType->currentIndex() < 0) CbType->setCurrentIndex(0);
    CbTax->clear();
    // The positions are the cases of SetLineVat: 0 no VAT, 1 VAT added on top, 2 VAT contained in
    // the amount. LoadHeader also uses the stored RTaxType as a position here.
    CbTax->addItems({QStringLiteral("없음"), QStringLiteral("별도"), QStringLiteral("포함")});
    CbTax->setCurrentIndex(0);
    CbSendType->clear();
    CbSendType->addItems({QStringLiteral("    --  발송여부  --"), QStringLiteral("미발송"), QStringLiteral("발송완료")});
    CbSendType->setCurrentIndex(0);
    SetRentCaptions(IntOf(GetStpType9()));
    LblOrder(25)->setText(GetGoodEtc3());
    LblOrder(26)->setText(GetGoodEtc4());
    const QString ship = GetStpType8().trimmed();
    // The setting counts from 1 and the list from 0, so 3 selects position 2. Empty, non-numeric,
    // zero, negative and too large settings all end at the first entry.
    const int shipIndex = (!ship.isEmpty() && ship.toInt() != 0) ? ship.toInt() - 1 : 0;
    for (int k = 0; k < 2; ++k) {
      CbShip(k)->clear();
      for (const QString& s : kShips) CbShip(k)->addItem(s);
      CbShip(k)->setCurrentIndex(shipIndex >= 0 && shipIndex < CbShip(k)->count() ? shipIndex : 0);
    }
    for (int i = 0; i < 6; ++i) {
      // The settings number the extra charges from 1, the controls from 0, hence the added 1 here
      // and in GetEtcPayAmt below.
      LblRentAmt(i)->setText(GetEtcPayNm(qint16(i + 1)));
      CbAddAmt(i)->clear();
      CbAddAmt(i)->addItem(kNoCharge, 0);
      // The preset amount travels as item data; CbAddAmt_Click copies it into the amount box when
      // the user switches the charge on.
      CbAddAmt(i)->addItem(kCharged, GetEtcPayAmt(qint16(i + 1)));
      CbAddAmt(i)->setCurrentIndex(0);
      ExtraChargeEnabled(i, false);
    }
    PlCorlin->setVisible(IsCorlinLicensee());
    InitSpread(fpSpread);
    InitSpread(fpSpreadRent);
    lblOrderNo->setReadOnly(GetAutoOrderNo().trimmed() != QLatin1String("0"));
    SetPaymentGridLayout();
    SetRentGridLayout();
    lblCnt->setText(QStringLiteral("0개의 상품"));
    ClearClaims();
  });
}

void dlgUpdateOrderStep2::Form_FirstActivate() {
  Trap([this] {
    BusyGuard busy(this);
    PLTitle->setText(Caption());
    CbRateApply->clear();
    // Position 0 is a heading and no rate. CbRateApply_Click treats index 0 as "no discount" and
    // returns before it reads item data, so 9999 is not applied as a rate.
    CbRateApply->addItem(QStringLiteral(" - 할인 -"), 9999);
    // A failed connection attempt is repeated once before the queries run.
    if (!DBOpenConnection()) DBOpenConnection();
    // For a new order there are no stored codes to select. For an existing one FillListsFromTags
    // fills the same lists with the codes of that order.
    if (pboolAdd) {
      SetComboAdmin(CbAdmin(0), QString(), kAdminOut, QString());
      SetComboAdmin(CbAdmin(1), QString(), kAdminBack, QString());
      // The user's own branch is preselected for both ends of the rental. A gAgentCd of 0 passes
      // an empty code instead of "0".
      const QString own = gAgentCd != 0 ? QString::number(gAgentCd) : QString();
      SetComboAgent(CbAgent(0), own, kAgentIn);
      SetComboAgent(CbAgent(1), own, kAgentBack);
      if (IsCorlinLicensee()) SetComboAdmin(CbApproveCd, QString(), kApprover, QString());
    }
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, QStringLiteral(
                                    "SELECT LevelRate, (SELECT Value1 FROM BasicCode WHERE BasicCd = P.CustLevel) AS "
                                    "CustLevelNm FROM RentCharge_CustLevel AS P WHERE RStatus = '1' AND P.CustLevel "
                                    "IS NOT NULL ORDER BY OrderKey"))) {
      for (; !rs.Eof(); rs.MoveNext()) {
        const QString rate = rs.Text(QStringLiteral("LevelRate")).trimmed();
        CbRateApply->addItem(rs.Text(QStringLiteral("CustLevelNm")), rate.isEmpty() ? 0 : int(rate.toDouble()));
      }
    }
    DBCloseAll();
    CbRateApply->setCurrentIndex(0);
  });
}

// The status code is the item data, not the position: in the list for a completed order, position
// 0 carries code 3. Code that needs the status has to read currentData, as Form_QueryUnload does.
// Position and code agree in the full list alone, which is where LoadHeader uses SelectPosition.
// Refilling selects the first entry, so a caller must select its own status afterwards.
void dlgUpdateOrderStep2::FillStatusList(bool completed) {
  CbStatus->clear();
  if (completed) {
    CbStatus->addItem(QStringLiteral("완료"), 3);
    CbStatus->addItem(QStringLiteral("반납중"), 2);
  } else {
    const QString names[] = {QStringLiteral("예약"), QStringLiteral("출고중"), QStringLiteral("반납중"),
                             QStringLiteral("완료"), QStringLiteral("취소")};
    for (int i = 0; i < 5; ++i) CbStatus->addItem(names[i], i);
  }
  CbStatus->setCurrentIndex(0);
}

// The argument is the type code, which equals the position in CbType. Types 1 and 3 have captions
// of their own; other values, including -1 for no choice, get the general ones. The coupon counter
// shows for type 3 and disappears again when the type changes.
void dlgUpdateOrderStep2::SetRentCaptions(int rentalType) {
  if (rentalType == 1) {
    LblOrder(3)->setText(QStringLiteral("월렌탈료"));
    LblRentAmt(7)->setText(QStringLiteral("청구합계"));
  } else if (rentalType == 3) {
    LblOrder(3)->setText(QStringLiteral("이용쿠폰"));
    LblRentAmt(7)->setText(QStringLiteral("쿠폰금액"));
  } else {
    LblOrder(3)->setText(QStringLiteral("대여요금"));
    LblRentAmt(7)->setText(QStringLiteral("총정산요금"));
  }
  PCoupon->setVisible(rentalType == 3);
}

void dlgUpdateOrderStep2::SetRentGridLayout() {
  Trap([this] {
    Spread* s = fpSpreadRent;
    const bool corlin = IsCorlinLicensee();
    s->SetReDraw(false);
    s->SetGrayAreaBackColor(kWhite);
    // Row 0 of the grid holds the headings and columns count from 1, so the first entry is a
    // filler. Column 1 is filled with the goods code, not with a running number.
    const QString headers[] = {QString(), QStringLiteral("순번"), QStringLiteral("상품명"),
                               corlin ? QStringLiteral("승인일시") : QStringLiteral("시리얼"),
                               corlin ? QStringLiteral("승인자") : QStringLiteral("대여요금"),
                               QStringLiteral("부가세"), QStringLiteral("바코드"), QStringLiteral("삭제")};
    const double widths[] = {0, 4, 23.8, 10, 10, 7, 10, 4};
    orders::LayGoodsLineGrid(s, 7, headers, widths);
    if (corlin) {
      SetColAlign(s, 3, 2);
      SetColAlign(s, 4, 2);
    } else {
      SetColNumber(s, 4);
    }
    SetColAlign(s, 5, 1);
    HideCol(s, 6);
    // With setting 2 the serial number gives way to the barcode: column 3 is hidden and column 6,
    // hidden just above, comes back. Row -1 addresses the whole column.
    if (GetOrderView() == 2) {
      HideCol(s, 3);
      s->SetRow(-1);
      s->SetCol(6);
      s->SetColHidden(false);
    }
    // Hidden but needed: PriceLines finds the goods of a line through the code in this column and
    // skips lines where it is empty.
    HideCol(s, 1);
    s->SetReDraw(true);
    ShowAtLeastRows(s);  // in the rows' own height
  });
}

void dlgUpdateOrderStep2::SetPaymentGridLayout() {
  Spread* s = fpSpread;
  s->SetMaxCols(12);
  // The grid starts without lines; Sp_GetOrder has them filled by LoadPayments.
  s->SetMaxRows(0);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 14);
  const QString headers[] = {QString(), QString(), QStringLiteral("정산월"), QStringLiteral("구분"),
                             QStringLiteral("타입"), QStringLiteral("수납일시"), QStringLiteral("결제방식"),
                             QStringLiteral("수납금액"), QStringLiteral("메모사항"), QStringLiteral("등록자"),
                             QStringLiteral("등록일시"), QStringLiteral("수정자"), QStringLiteral("수정일시")};
  const double widths[] = {0, 4, 8, 6, 9, 10, 9, 8, 19, 8, 18, 8, 18};
  for (int c = 1; c <= 12; ++c) {
    s->SetText(c, 0, headers[c]);
    s->SetColWidth(c, widths[c]);
  }
  for (int c : {2, 3, 4, 5, 6, 9, 11}) SetColAlign(s, c, 2);
  SetCellColor(s, 4, -1, 0xD6FFFF, 0);
  SetColNumber(s, 7);
  SetCellColor(s, 7, -1, 0xFAF3F1, 0);
  HideCol(s, 1);
  ShowAtLeastRows(s);  // in the rows' own height
}

// --- keys, closing, small commands --------------------------------------------

bool dlgUpdateOrderStep2::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Reporting the key as handled while busy drops it, so F2 or Escape cannot start a save or a
  // close in the middle of a running load.
  if (gBusy) return true;
  if (key == Qt::Key_F2) {
    TrapSilently([this] { BtnFunc_Click(0); });
    return true;
  }
  if (key == Qt::Key_Escape) {
    TrapSilently([this] { BtnFunc_Click(1); });
    return true;
  }
  return false;
}

void dlgUpdateOrderStep2::BtnFunc_Click(int index) {
  if (gBusy) return;
  if (index == 0) {
    SaveOrder();
  } else if (index == 1) {
    // The question of the unload comes before the form hides.
    Unload();
  } else {
    // The remaining commands run when EntryChecks accepts the form. Saving and closing take their
    // own branches above and do not pass this check here.
    Trap([&] {
      if (EntryChecks()) OtherCommand(index);
    });
  }
}

void dlgUpdateOrderStep2::Form_QueryUnload(bool& cancel, UnloadMode mode) {
  TrapSilently([&] {
    // A new order the user typed and did not save is not lost by a stray Esc.
    bool typed = !txtUpdate(2)->text().trimmed().isEmpty() || !txtUpdate50->toPlainText().trimmed().isEmpty();
    // A goods line counts once it has a code in column 1, and the search stops at the first one. A
    // new order where just dates or lists were changed does not count as typed.
    for (int r = 1; r <= fpSpreadRent->MaxRows() && !typed; ++r)
      typed = !fpSpreadRent->GetText(1, r).trimmed().isEmpty();
    const int status = CbStatus->currentData().toInt();
    // Status 1 to 3 stands for goods that are out, coming back or returned, so such an order
    // without lines is worth a question. A reservation (0) and a cancelled order (4) may close
    // without goods.
    const bool noGoods = CbStatus->currentIndex() >= 0 && status >= 1 && status <= 3 && fpSpreadRent->MaxRows() == 0;
    // The question about missing goods asks about closing already.
    if (pboolAdd && isVisible() && mode != vbAppWindows && typed && !noGoods &&
        MsgBox(QStringLiteral("닫기 확인 : 입력하신 내용이 저장되지 않았습니다. 저장하지 않고 닫으시겠습니까?"),
               vbYesNo + vbQuestion + vbDefaultButton2, kTitle) != vbYes) {
      // Any answer but Yes keeps the form open, and the return saves the user the second question.
      cancel = true;
      return;
    }
    // This question also comes for stored orders and in each unload mode. The one above is limited
    // to a visible new order and is left out when the system is shutting down.
    if (noGoods) {
      if (MsgBox(QStringLiteral("렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 그래도 계속 종료 하시겠습니까?."),
                 vbYesNo + vbExclamation, kTitle) == vbNo)
        cancel = true;
    }
  });
}

void dlgUpdateOrderStep2::BtnCancel_Click(int index) {
  if (gBusy) return;
  if (index == 2 || index == 3) {
    // Text and tag have to be emptied together. BtnRateApply_Click finds the discount by the code
    // in the tag of box 5, so an empty text over an old tag would still earn the old level's rate.
    txtUpdate(index == 2 ? 5 : 19)->clear();
    SetTagOf(txtUpdate(index == 2 ? 5 : 19), QString());
    // Emptying the level is a choice of the user, just like picking another one, which calls
    // SetLevelChosen. The courier, index 3, has no such mark.
    if (index == 2) levelChosen_ = true;
  }
}

void dlgUpdateOrderStep2::BtnHelp_Click() {
  if (gBusy) return;
  if (PicToolTip->isHidden()) {
    PicToolTip->raise();
    // 7560 and 1230 twips at 15 twips a pixel.
    PicToolTip->move(504, 82);
    PicToolTip->adjustSize();
    PicToolTip->show();
  } else {
    PicToolTip->hide();
  }
}

bool dlgUpdateOrderStep2::eventFilter(QObject* watched, QEvent* e) {
  // EntryFilter gets the event first and may use it up. What it leaves is handled below in three
  // groups: the click on the help panel, the Return order, and the typing and tinting of the rent
  // boxes.
  if (EntryFilter(watched, e)) return true;
  if (watched == PicToolTip && e->type() == QEvent::MouseButtonPress) {
    PicToolTip->hide();
    return true;
  }
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
    auto go = [](QWidget* next) {
      if (next) next->setFocus();
      return true;
    };
    // While busy, Return on one of the lists is used up without moving the focus.
    if (gBusy && qobject_cast<QComboBox*>(watched)) return true;
    if (watched == CbType) return go(CbStatus);
    if (watched == CbShip(0)) return go(Check1(0));
    if (watched == CbShip(1)) return go(CbAgent(0));
    if (watched == CbAgent(0)) return go(Check1(1));
    // When PlCorlin is shown it covers box 48, so the next stop is the approver list inside it.
    if (watched == CbAgent(1)) return go(PlCorlin->isVisible() ? static_cast<QWidget*>(CbApproveCd) : txtUpdate(48));
    if (watched == CbApproveCd) return go(BtnSelect(4));
    for (int i = 0; i < 6; ++i) {
      if (watched == CbAddAmt(i)) {
        // A charge that is switched off has a disabled panel, and a disabled box takes no focus.
        // Return then goes on to the next charge, and after the sixth to the grand total.
        if (PLtxtBackRentAmt(i)->isEnabled()) return go(txtUpdateRentAmt(i));
        return go(i < 5 ? static_cast<QWidget*>(CbAddAmt(i + 1)) : txtUpdate(17));
      }
      if (watched == txtUpdateRentAmt(i)) return go(i < 5 ? static_cast<QWidget*>(CbAddAmt(i + 1)) : txtUpdate(17));
    }
  }
  for (int i = 0; i < 6; ++i) {
    if (watched != txtUpdateRentAmt(i)) continue;
    QLineEdit* box = txtUpdateRentAmt(i);
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      const QString t = k->text();
      // The test is for single printable characters. Backspace and the arrow keys bring no text or
      // a code below 32 and pass through.
      if (t.size() == 1 && t[0].unicode() >= 32) {
        // A typed comma has code 44 and is refused as well; the separators are set by
        // FormatThousands after each change.
        const ushort c = t[0].unicode();
        if (c < 45 || c > 57) return true;  // only "-", ".", "/" and digits
      }
    } else if (e->type() == QEvent::FocusIn) {
      // A grey box belongs to a charge that is switched off, so a white one alone is tinted. Its
      // panel takes the same colour, and txtUpdateRentAmt_LostFocus returns both to white.
      if (BackOf(box) == kWhite) {
        SetBack(box, 0xC0E0FF);
        SetBack(PLtxtBackRentAmt(i), 0xC0E0FF);
      }
    } else if (e->type() == QEvent::FocusOut) {
      txtUpdateRentAmt_LostFocus(i);
    }
  }
  // Focus events are passed on even after they were handled above, because the box itself needs
  // them to show and hide its cursor.
  return Form::eventFilter(watched, e);
}

// --- the values as loaded -------------------------------------------------------

QString dlgUpdateOrderStep2::FieldText(int index) const {
  // Index 50 is the note, a multi-line widget outside the txtUpdate array; this lets callers read
  // it by number like the other fields.
  if (index == 50) return txtUpdate50->toPlainText().trimmed();
  return txtUpdate(index)->text().trimmed();
}

void dlgUpdateOrderStep2::SetOrderDateCaption(const QString& caption) { PlOrderDate->setText(caption); }

// The row equals the rental type code because Form_Load adds the types in code order. It is -1
// when no type is selected, for instance after loading an order whose RType is not in the list.
int dlgUpdateOrderStep2::RentalTypeRow() const { return CbType->currentIndex(); }

// --- loading an order -------------------------------------------------------------

// What a load writes only under a condition goes back to the state of a fresh
// form first, so an order loaded into the same instance shows nothing of the
// one before it.
void dlgUpdateOrderStep2::ResetConditionalState() {
  lblOrderNo->setText(kAutoNumber);
  lblOrderNo->setReadOnly(GetAutoOrderNo().trimmed() != QLatin1String("0"));
  LblTitle(18)->setText(QStringLiteral("초과시간"));
  LblOrder(8)->setText(QStringLiteral("초과요금"));
  // A default palette drops the red that LoadHeader gives both labels for a refund, so they follow
  // the colours of the form again.
  for (QLabel* l : {LblTitle(18), LblOrder(8)}) l->setPalette(QPalette());
  BtnFunc(4)->hide();
  for (int i = 0; i < 6; ++i) ExtraChargeEnabled(i, false);
  // LoadHeader ticks the first two boxes when codes match but does not untick them, so ticks from
  // the order before would stay without this line.
  for (int k = 0; k < 4; ++k) Check1(k)->setChecked(false);
  LblRegDt(0)->clear();
  LblRegDt(1)->clear();
  PlApproveDt->clear();
  SetTagOf(PlApproveCd, QString());
}

void dlgUpdateOrderStep2::ExtraChargeEnabled(int index, bool enabled) {
  // Disabling the panel also disables the box inside it. The colours are set along with it because
  // eventFilter and txtUpdateRentAmt_LostFocus decide by white whether a box is tinted; the two
  // must not drift apart.
  PLtxtBackRentAmt(index)->setEnabled(enabled);
  SetBack(PLtxtBackRentAmt(index), enabled ? kWhite : kGrey);
  SetBack(txtUpdateRentAmt(index), enabled ? kWhite : kGrey);
}

void dlgUpdateOrderStep2::Sp_GetOrder(int nRentKey) {
  if (gBusy) return;
  // Starting as Failed means that an error trapped before LoadHeader returns is treated like a
  // failed query.
  HeaderLoad header = HeaderLoad::Failed;
  const bool ok = Trap([&] {
    // Comes before the stored values are written, so that the defaults of a form loaded for the
    // first time do not overwrite the order.
    Load();
    BusyGuard busy(this);
    if (!DBOpenConnection()) DBOpenConnection();
    header = LoadHeader(nRentKey);
    if (header != HeaderLoad::Loaded) return;
    // Depends on LoadHeader, which has just put the staff, branch, customer and approver codes
    // into the tags that this step reads.
    FillListsFromTags();
    Sp_GetOrderSub(nRentKey);
    LoadPayments(nRentKey);
    DBCloseAll();
  });
  if (!ok || header != HeaderLoad::Loaded) {
    // The early return inside the lambda passes over the close at its end, so this path closes the
    // connection itself.
    DBCloseAll();
    // The form no longer holds the order it showed: no key, nothing it set
    // under a condition, so a save cannot write over another order.
    ResetConditionalState();
    SetRentKeyTag(QString());
    mOldRStatus.clear();
    if (header == HeaderLoad::Missing)
      MsgBox(QStringLiteral("대여 수정 : 해당 대여 정보가 없습니다. 삭제되었는지 확인하여 주십시오."),
             vbOKOnly + vbExclamation, QStringLiteral("대여 수정"));
    // A form that shows no order is not opened.
    if (!isVisible()) Unload(vbFormCode);
    return;
  }
  orders::BringOrderFormForward(this, false);
}

// The header row. Failed (reported) or Missing: nothing of the form is changed.
dlgUpdateOrderStep2::HeaderLoad dlgUpdateOrderStep2::LoadHeader(int nRentKey) {
  const bool corlin = IsCorlinLicensee();
  if (!DBOpenRecordset(corlin ? QStringLiteral("EXEC sGet_RentOrder_Corlin ?") : QStringLiteral("EXEC sGet_RentOrder ?"),
                       {nRentKey}))
    return HeaderLoad::Failed;
  if (gAdoRs->Eof()) {
    DBCloseAll();
    return HeaderLoad::Missing;
  }
  // The reference leads to the global recordset, which the next DBOpenRecordset uses again. The
  // header columns are therefore read here in full, before the caller goes on to the lines and
  // payments.
  const adodb::Recordset& rs = *gAdoRs;
  auto text = [&](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
  auto raw = [&](const char* column) { return rs.Text(QString::fromLatin1(column)); };

  ResetConditionalState();
  SetRentKeyTag(QString::number(nRentKey));
  const QString rentCd = text("RentCd");
  // An order without a number keeps the automatic text that ResetConditionalState has just
  // written.
  if (!rentCd.isEmpty()) lblOrderNo->setText(rentCd);

  mOldRStatus = text("RStatus");
  const int rentalType = IntOf(text("RType"));
  SetRentCaptions(rentalType);
  mOldSDt = text("S_Dt");
  // Hour and minute are joined without a separator: "09" and "30" are kept as "0930".
  mOldSTime = text("S_Time") + text("S_Min");
  mOldEDt = text("E_Dt");
  mOldETime = text("E_Time") + text("E_Min");
  LblTaxNo->setText(text("RTaxNo"));
  if (mOldRStatus == QLatin1String("3")) {
    // The short list begins with code 3 and FillStatusList selects its first entry, so a completed
    // order needs no selection of its own.
    FillStatusList(true);
  } else {
    // The count tells the full list from the two-entry one that a completed order loaded earlier
    // may have left in this instance. SelectPosition needs the full list, where position and code
    // are the same.
    if (CbStatus->count() != 5) FillStatusList(false);
    SelectPosition(CbStatus, mOldRStatus);
  }
  SelectPosition(CbType, text("RType"));
  for (int i : {2, 6, 7}) BtnFunc(i)->show();
  if (mOldRStatus == QLatin1String("2") || mOldRStatus == QLatin1String("3")) BtnFunc(4)->show();

  txtUpdate(0)->setText(text("OrderDt"));
  const char* sCols[] = {"S_Dt", "S_Time", "S_Min"};
  const char* eCols[] = {"E_Dt", "E_Time", "E_Min"};
  for (int i = 0; i < 3; ++i) {
    txtSDt(i)->setText(text(sCols[i]));
    SetTagOf(txtSDt(i), text(sCols[i]));
    txtEDt(i)->setText(text(eCols[i]));
    SetTagOf(txtEDt(i), text(eCols[i]));
  }
  // The stored lines are priced for the stored period.
  pricedPeriod_ = PeriodText();
  periodEdited_ = false;
  const QString inShip = text("InShip"), outShip = text("OutShip");
  // An order stored without a delivery way shows the first entry. SelectPosition alone would leave
  // the list without a selection.
  SelectPosition(CbShip(0), inShip.isEmpty() ? QStringLiteral("0") : inShip);
  SelectPosition(CbShip(1), outShip.isEmpty() ? QStringLiteral("0") : outShip);
  SetTagOf(PLAgent(0), text("InAgentCd"));
  SetTagOf(PLAgent(1), text("OutAgentCd"));
  // Equal codes tick the box. Two empty codes are equal too, so an order with neither way stored
  // opens with the box ticked; the branches below work alike.
  if (inShip == outShip) Check1(0)->setChecked(true);
  if (text("InAgentCd") == text("OutAgentCd")) Check1(1)->setChecked(true);

  // An order without a stored customer opens as one without a customer.
  txtUpdate(2)->setText(text("CustNm"));
  SetTagOf(txtUpdate(2), text("CustCd"));
  // A missing customer type counts as 0, a private person. Box 4 shows JuminNo for both types, so
  // its caption has to tell whether the number is a personal or a business one.
  const QString custType = text("CustType").isEmpty() ? QStringLiteral("0") : text("CustType");
  SelectPosition(CbCustType, custType);
  SetTagOf(LblOrder(6), custType);
  LblOrder(6)->setText(custType == QLatin1String("0") ? QStringLiteral("주민등록번호") : QStringLiteral("사업자번호"));
  txtUpdate(4)->setText(text("JuminNo"));
  txtUpdate(5)->setText(text("CustLevelNm"));
  SetTagOf(txtUpdate(5), text("CustLevel"));
  txtUpdate(6)->setText(text("TelNo"));
  txtUpdate(7)->setText(text("HPhoneNo"));
  BCustNm->setEditText(text("B_CustNm"));
  txtUpdate(9)->setText(text("B_TelNo"));
  txtUpdate(10)->setText(text("Zipcode"));
  txtUpdate(11)->setText(text("Address1"));
  txtUpdate(12)->setText(text("Address2"));
  txtUpdate(13)->setText(text("MailAddr"));

  PlOrderDate->setText(text("RentDateNm"));
  PlRate->setText(text("RateNm"));
  txtUpdate(14)->setText(WonText(raw("RentAmt")));
  // The tag keeps the amount as stored while the box shows it in whole won. PriceLines later
  // replaces both together.
  SetTagOf(txtUpdate(14), text("RentAmt"));
  // A rate is shown as stored: 2.5 stays 2.5.
  txtUpdate(15)->setText(RateText(raw("RateCnt")));
  txtUpdate(16)->setText(WonText(raw("RateAmt")));
  txtUpdate(17)->setText(WonText(raw("RentToTalAmt")));
  SetTagOf(txtUpdate(17), text("RentToTalAmt"));
  txtUpdate(18)->setText(WonText(raw("OverMoney")));

  txtUpdate(19)->setText(text("SendCoprNm"));
  SetTagOf(txtUpdate(19), text("SendCoprCd"));
  const QPair<int, const char*> texts[] = {{20, "SendDt"},     {21, "SendNo"},     {22, "CorpNm"},
                                          {23, "RePreNm"},    {24, "CustRemark"}, {25, "UseRemark1"},
                                          {26, "UseRemark2"}, {48, "OrderNm"},    {49, "OrderTelNo"}};
  for (const auto& [i, column] : texts) txtUpdate(i)->setText(text(column));
  txtUpdate50->setPlainText(text("Remark"));
  SelectPosition(CbSendType, raw("SendStatus"));
  SetTagOf(BtnSMS(2), text("SendWebAddr"));

  P_lINDt->setText(text("InDt"));
  Pl_OUTDt->setText(text("OutDt"));
  // A stored dispatch or return time shows its box ticked; ticking it here
  // must not move the stored dispatch time to the planned start.
  for (int k : {2, 3}) {
    const QSignalBlocker hold(Check1(k));
    Check1(k)->setChecked(!(k == 2 ? P_lINDt : Pl_OUTDt)->text().trimmed().isEmpty());
  }
  SetTagOf(PLAdmin(0), text("InAdminCd"));
  SetTagOf(PLAdmin(1), text("OutAdminCd"));
  PlOrderOver->setText(text("OverTime"));
  // With an overtime of zero hours the charge box is emptied, even when an amount is stored.
  if (PlOrderOver->text().trimmed() == QLatin1String("0시")) txtUpdate(18)->clear();

  // Goods back before the planned return: the charge is a refund.
  if (!txtEDt(0)->text().trimmed().isEmpty() && !Pl_OUTDt->text().trimmed().isEmpty()) {
    // Both times are reduced to their digits and compared as text, which works because the year
    // comes first and the parts have fixed widths. Planned 01-05, 18 and 00 ends in 01051800, and
    // a return at 01-05 17:30 ends in 01051730: smaller, so early.
    QString planned = txtEDt(0)->text().trimmed() + txtEDt(1)->text().trimmed() + txtEDt(2)->text().trimmed();
    planned.remove(u'-').remove(u'시').remove(u'분');
    QString actual = Pl_OUTDt->text();
    actual.remove(u'-').remove(u':').remove(u' ');
    if (actual < planned) {
      LblTitle(18)->setText(QStringLiteral("환불시간"));
      LblOrder(8)->setText(QStringLiteral("환불요금"));
      SetFore(LblTitle(18), Spread::ToQColor(kRed));
      SetFore(LblOrder(8), Spread::ToQColor(kRed));
    }
  }

  for (int i = 0; i < 6; ++i) {
    const QString chk = raw(QStringLiteral("OrderAddChk%1").arg(i).toLatin1().constData());
    // The stored flag is used as the position in the combo. "0" and empty leave the box greyed as
    // the reset made it. The amount is written either way, but ExtraCharges adds it just for a
    // charge that is switched on.
    SelectPosition(CbAddAmt(i), chk);
    if (chk.trimmed() != QLatin1String("0") && !chk.trimmed().isEmpty()) ExtraChargeEnabled(i, true);
    txtUpdateRentAmt(i)->setText(WonText(raw(QStringLiteral("OrderAddAmt%1").arg(i).toLatin1().constData())));
  }
  if (corlin) {
    PlApproveDt->setText(raw("ApproveDt"));
    SetTagOf(PlApproveCd, raw("ApproveCd"));
  }
  const QString tax = raw("RTaxType").trimmed();
  SelectPosition(CbTax, tax.isEmpty() ? QStringLiteral("0") : tax);
  LblRegDt(0)->setText(QStringLiteral("등록일시 : ") + text("RegDt") + QStringLiteral(", 등록자 : ") + text("AdminNm"));
  // One label serves both events. When an order was edited and later cancelled, the cancellation
  // is shown.
  if (!rs.IsNull(QStringLiteral("CancelDt")))
    LblRegDt(1)->setText(QStringLiteral("취소일시 : ") + text("CancelDt") + QStringLiteral(", 취소자 : ") +
                         text("CancelAdminNm"));
  else if (!rs.IsNull(QStringLiteral("EditDt")))
    LblRegDt(1)->setText(QStringLiteral("수정일시 : ") + text("EditDt") + QStringLiteral(", 수정자 : ") +
                         text("UpdateAdminNm"));
  ReadClaimHeader(rs);
  RememberCustomerKey();
  return HeaderLoad::Loaded;
}

// The staff, branch, guarantor and approver lists from the codes kept in the tags.
void dlgUpdateOrderStep2::FillListsFromTags() {
  SetComboAdmin(CbAdmin(0), TagOf(PLAdmin(0)), kAdminOut, QString());
  SetComboAdmin(CbAdmin(1), TagOf(PLAdmin(1)), kAdminBack, QString());
  SetComboAgent(CbAgent(0), TagOf(PLAgent(0)), kAgentIn);
  SetComboAgent(CbAgent(1), TagOf(PLAgent(1)), kAgentBack);
  // The name is read before the list is rebuilt, because clearing an editable combo also empties
  // its text.
  const QString guarantor = BCustNm->currentText();
  const QString custCd = TagOf(txtUpdate(2)).trimmed();
  // Without a customer code there is no list to ask for, so the stored name becomes the single
  // entry and stays visible.
  if (custCd.isEmpty()) {
    BCustNm->clear();
    BCustNm->addItem(guarantor);
    BCustNm->setCurrentIndex(0);
  } else {
    SetComboCustomerSub(BCustNm, custCd.toInt(), guarantor);
  }
  if (IsCorlinLicensee()) SetComboAdmin(CbApproveCd, TagOf(PlApproveCd).trimmed(), kApprover, QString());
}

void dlgUpdateOrderStep2::Sp_GetOrderSub(int nRentKey) {
  Trap([&] {
    BusyGuard busy(this);
    if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSub ?"), {nRentKey})) {
      const int rows = gAdoRs->RecordCount();
      // Sizing the grid to the new count also drops surplus lines of an order shown before. The
      // loop below still checks Eof, so it cannot read past the last record.
      fpSpreadRent->SetMaxRows(rows);
      lblCnt->setText(QString::number(rows) + QStringLiteral("개의 상품"));
      claimLines_.clear();
      lineApprovals_.clear();
      for (int r = 1; r <= rows && !gAdoRs->Eof(); ++r, gAdoRs->MoveNext()) {
        // Approvals are filed under the goods code and not the row number, so they can be found
        // again after lines have been added or removed.
        lineApprovals_.insert(gAdoRs->Text(QStringLiteral("GoodCd")).trimmed(),
                              {gAdoRs->Value(QStringLiteral("ApproveAgentCd")),
                               gAdoRs->Value(QStringLiteral("LineApproveDt"))});
        fpSpreadRent->SetText(1, r, gAdoRs->Text(QStringLiteral("GoodCd")));
        fpSpreadRent->SetText(2, r, gAdoRs->Text(QStringLiteral("GoodNm")));
        fpSpreadRent->SetText(3, r, gAdoRs->Text(QStringLiteral("RSerialNo")));
        fpSpreadRent->SetText(4, r, WonText(gAdoRs->Text(QStringLiteral("GoodAmt"))));
        fpSpreadRent->SetText(5, r, WonText(gAdoRs->Text(QStringLiteral("GoodVat"))));
        fpSpreadRent->SetText(6, r, gAdoRs->Text(QStringLiteral("RBarCode")));
        ReadClaimLine(r, *gAdoRs);
      }
      // The first line is presented, or 0 when the order has no goods.
      ShowClaimLine(rows > 0 ? 1 : 0);
    }
    lblCnt->setToolTip(orders::OrderGoodsTip(nRentKey));
  });
}

// --- pricing and totals -------------------------------------------------------------

void dlgUpdateOrderStep2::SetLineVat(int row, qint64 amount) {
  // The old VAT goes first, so neither a zero amount nor the case without VAT keeps one. A zero
  // amount returns before column 4 is written; a caller that wants the rent gone has to empty it
  // itself, as the lookup in PriceLines does.
  fpSpreadRent->SetText(5, row, QString());
  if (amount == 0) return;
  switch (CbTax->currentIndex()) {
    case 1: {
      // Added on top: a tenth, to the whole won, halves away from zero.
      const qint64 vat = amount >= 0 ? (amount + 5) / 10 : -((-amount + 5) / 10);
      // A rent of 1,005 has a tenth of 100.5 and gets (1005 + 5) / 10 = 101 won. For -1,005 the
      // mirrored form gives -101. The rent itself stays as it was.
      fpSpreadRent->SetText(4, row, Won(amount));
      fpSpreadRent->SetText(5, row, Won(vat));
      break;
    }
    case 2: {
      // Here the amount is the gross: the net rent goes into column 4 and the tax it contained
      // into column 5, and the two add up to the amount again.
      qint64 net = 0, vat = 0;
      SplitVatIncluded(amount, net, vat);
      fpSpreadRent->SetText(4, row, Won(net));
      fpSpreadRent->SetText(5, row, Won(vat));
      break;
    }
    default:
      fpSpreadRent->SetText(4, row, Won(amount));
      break;
  }
}

void dlgUpdateOrderStep2::RentListAmt() {
  // The goods selection and the deletions come through here.
  RefreshClaimLine();
  if (gBusy) return;
  // The order matters: the discount is a share of the rent in box 14, which PriceLines writes.
  // BtnRateApply_Click then ends in BtnAmtRate_Click, which writes the total with the new
  // discount.
  PriceLines();
  BtnRateApply_Click();
}

void dlgUpdateOrderStep2::PriceLines() {
  if (gBusy) return;
  Trap([this] {
    Spread* s = fpSpreadRent;
    const int rentalType = CbType->currentIndex();
    if (s->MaxRows() > 0) {
      if (ChkSelfAmt->isChecked()) {
        for (int r = 1; r <= s->MaxRows(); ++r) {
          // A line without a goods code is left as it is, but its rent and VAT cells still count
          // in the sum below.
          if (GetCellText(s, 1, r).isEmpty()) continue;
          const QString cell = GetCellText(s, 4, r);
          // Text that is no number is priced as 0, which empties the VAT of the line and leaves
          // the typed text in place.
          qint64 amount = IsNumberText(cell) ? ReadWon(cell) : 0;
          // A typed amount is split once: after a split the line's gross is
          // its rent and its VAT together, so a second run gives the same split.
          const QString vat = GetCellText(s, 5, r);
          // A gross of 1,100 stands in the grid as 1,000 and 100 after the first run. Adding them
          // gives 1,100 again; without this step the next run would split 1,000 into about 909 and
          // 91.
          if (CbTax->currentIndex() == 2 && IsNumberText(vat)) amount += ReadWon(vat);
          SetLineVat(r, amount);
        }
      } else {
        // One empty part of the period is enough to skip the lookup. The lines then keep their
        // rents, and the sum below is still taken from them.
        bool periodSet = true;
        for (int i = 0; i < 3; ++i)
          if (txtSDt(i)->text().trimmed().isEmpty() || txtEDt(i)->text().trimmed().isEmpty()) periodSet = false;
        if (periodSet) {
          // For a monthly rental the planned dates play no part: the lookup gets a constant span
          // of 30 days within one month, so each line is priced for one month however long the
          // contract runs.
          const bool monthly = rentalType == 1;
          const QString sDt = monthly ? QStringLiteral("2000-01-01") : txtSDt(0)->text();
          const QString sTime = monthly ? QStringLiteral("00:00") : txtSDt(1)->text() + u':' + txtSDt(2)->text();
          const QString eDt = monthly ? QStringLiteral("2000-01-30") : txtEDt(0)->text();
          const QString eTime = monthly ? QStringLiteral("23:00") : txtEDt(1)->text() + u':' + txtEDt(2)->text();
          const QString rateType = GetRentAmtType();
          if (!DBOpenConnection()) DBOpenConnection();
          // Every line in one lookup; a refused period (or a failed lookup)
          // is reported once, and the lines show no rent.
          QHash<qint64, qint64> rents;
          orders::LookUpRents(orders::GridGoodsKeys(s), sDt, sTime, eDt, eTime, rateType, rents);
          for (int r = 1; r <= s->MaxRows(); ++r) {
            const QString key = GetCellText(s, 1, r);
            if (key.isEmpty()) continue;
            // The old rent has to go first. value() returns 0 for goods without a rent in the
            // result, and SetLineVat writes no rent for 0, so the former amount would remain.
            s->SetText(4, r, QString());
            s->SetText(5, r, QString());
            SetLineVat(r, rents.value(key.toLongLong()));
          }
          DBCloseAll();
        }
      }
    }
    // The order's rent is the sum of its lines as shown, whole won each.
    qint64 rent = 0, vat = 0;
    for (int r = 1; r <= s->MaxRows(); ++r) {
      rent += ReadWon(GetCellText(s, 4, r));
      vat += ReadWon(GetCellText(s, 5, r));
    }
    lblCnt->setText(QString::number(s->MaxRows()) + QStringLiteral("개의 상품"));
    // Box 14 holds the rent including VAT: lines of 1,000 + 100 and 2,000 + 200 give 3,300. The
    // tag carries the same number without separators.
    txtUpdate(14)->setText(Won(rent + vat));
    SetTagOf(txtUpdate(14), QString::number(rent + vat));
    // From here on the shown rents belong to the period in the boxes, so the mark for an edited
    // period is taken back.
    pricedPeriod_ = PeriodText();
    periodEdited_ = false;
    // This method holds no busy guard up to this point, and must not: CalcOrderTotals returns at
    // once while busy, and the total would stay old.
    CalcOrderTotals();
  });
}

qint64 dlgUpdateOrderStep2::ExtraCharges() const {
  // A charge counts when its list stands on an entry after the first and its box holds a number.
  // An amount left in the box of a charge that is switched off adds nothing.
  qint64 sum = 0;
  for (int i = 0; i < 6; ++i)
    if (CbAddAmt(i)->currentIndex() > 0 && IsNumberText(txtUpdateRentAmt(i)->text()))
      sum += ReadWon(txtUpdateRentAmt(i)->text());
  return sum;
}

// The grand total (rounded by AmtUp) and the unpaid amounts.
void dlgUpdateOrderStep2::WriteTotals(qint64 total, bool clearUnpaidOnZero) {
  // Setting "1" rounds with RoundUp100, "2" with RoundUp10, and other settings keep the exact won.
  // Rounding comes first so that the box, its tag and the unpaid amount are based on the same
  // number.
  const QString amtUp = GetAmtUp().trimmed();
  if (amtUp == QLatin1String("1")) total = qint64(std::llround(RoundUp100(double(total))));
  else if (amtUp == QLatin1String("2")) total = qint64(std::llround(RoundUp10(double(total))));
  txtUpdate(17)->setText(Won(total));
  SetTagOf(txtUpdate(17), QString::number(total));
  if (total != 0) {
    const QString paidTag = TagOf(PlPayAmt(0)).trimmed();
    // The tag of PlPayAmt(0) holds what has been paid, and an empty tag means nothing. A total of
    // 50,000 with 20,000 paid leaves 30,000; payments above the total give a negative amount.
    const qint64 unpaid = total - (paidTag.isEmpty() ? 0 : ReadWon(paidTag));
    for (QLabel* l : {PlPayAmt(1), PlDelayAmt}) {
      l->setText(Won(unpaid));
      SetTagOf(l, QString::number(unpaid));
    }
  } else if (clearUnpaidOnZero) {
    // A total of 0 writes no unpaid amount. CalcOrderTotals asks for PlDelayAmt to be emptied in
    // that case, BtnAmtRate_Click leaves it as it is.
    PlDelayAmt->clear();
    SetTagOf(PlDelayAmt, QString());
  }
}

void dlgUpdateOrderStep2::CalcOrderTotals() {
  if (gBusy) return;
  Trap([this] {
    // WriteTotals changes boxes; the guard keeps their handlers from starting another calculation.
    BusyGuard busy(this);
    const qint64 rent = ReadWon(txtUpdate(14)->text());
    // Without a rent there is nothing to discount, so a discount still standing in box 16 is
    // ignored and cannot push the total below zero.
    const qint64 discount = rent == 0 ? 0 : ReadWon(txtUpdate(16)->text());
    const qint64 overtime = ReadWon(txtUpdate(18)->text());
    // A rent of 100,000 with a discount of 10,000, overtime of 5,000 and extra charges of 2,000
    // gives 97,000 before WriteTotals rounds it. The discount amount is taken as shown and not
    // derived from the rate again.
    WriteTotals(rent - discount + overtime + ExtraCharges(), true);
  });
}

void dlgUpdateOrderStep2::CbTax_Click() {
  if (gBusy) return;
  // The tax mode decides how each line divides into rent and VAT, so the lines are priced again
  // and not just the total.
  RentListAmt();
}

void dlgUpdateOrderStep2::CbType_Click() {
  if (gBusy) return;
  // Choosing a type changes the captions and the coupon panel. The rents stay as they are until
  // the lines are priced again.
  SetRentCaptions(CbType->currentIndex());
}

void dlgUpdateOrderStep2::txtUpdateRentAmt_Change(int index) {
  if (gBusy) return;
  QLineEdit* box = txtUpdateRentAmt(index);
  // FormatThousands may rewrite the text, which would fire textChanged and call this handler again
  // from within itself.
  const QSignalBlocker hold(box);
  FormatThousands(box);
  // Applied after the formatting, so the separators count towards the 15 bytes.
  LimitBytes(box, 15);
}

void dlgUpdateOrderStep2::txtUpdateRentAmt_LostFocus(int index) {
  QLineEdit* box = txtUpdateRentAmt(index);
  // Takes back the tint of the focus. The box of a charge that is switched off keeps its grey,
  // because its panel is disabled.
  if (BackOf(box) != kWhite && PLtxtBackRentAmt(index)->isEnabled()) {
    SetBack(box, kWhite);
    SetBack(PLtxtBackRentAmt(index), kWhite);
  }
  // The total follows when the box is left, not at each keystroke.
  CalcOrderTotals();
}

// --- discounts and extra charges -------------------------------------------------------

void dlgUpdateOrderStep2::BtnRateApply_Click() {
  if (gBusy) return;
  Trap([this] {
    const QString current = txtUpdate(15)->text().trimmed();
    // The question comes before anything is cleared, so a No leaves the rate, the discount and the
    // explanation as they were. An empty rate box asks nothing.
    if (!current.isEmpty() &&
        MsgBox(QStringLiteral("할인율 적용 : 기존에 적용된 할인율이 있습니다. 그래도 계속 진행 하시겠습니까?"),
               vbYesNo + vbExclamation, current + QStringLiteral("% 할인 적용중")) != vbYes)
      return;
    txtUpdate(15)->clear();
    txtUpdate(16)->clear();
    PlRate->clear();
    const int type = CbType->currentIndex();
    // Monthly (1) and coupon (3) rentals get neither a level nor a period discount. With the boxes
    // cleared above, the calculation at the end then totals them at the full rent.
    if (type != 1 && type != 3) {
      double rate = 0;
      bool haveRate = false;
      const QString level = TagOf(txtUpdate(5)).trimmed();
      if (!level.isEmpty()) {
        // The guard ends with this block. It must not reach the end of the method, since
        // BtnAmtRate_Click returns at once while busy.
        BusyGuard busy(this);
        if (!DBOpenConnection()) DBOpenConnection();
        adodb::Recordset rs;
        if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT LevelRate, (SELECT Value1 FROM BasicCode WHERE BasicCd = "
                                                   "P.CustLevel) AS CustLevelNm FROM RentCharge_CustLevel AS P WHERE "
                                                   "P.CustLevel = ? AND P.RStatus = '1'"),
                                {level.toLongLong()}) &&
            !rs.Eof()) {
          const QString r = RateText(rs.Text(QStringLiteral("LevelRate")));
          txtUpdate(15)->setText(r);
          PlRate->setText(QStringLiteral("※ 할인 : ") + rs.Text(QStringLiteral("CustLevelNm")).trimmed() + u'(' + r +
                          QStringLiteral("%)"));
          // A level rate of 0 arrives as empty text and counts as none. The period rate below then
          // stands alone, and its text replaces that of the level instead of following it.
          haveRate = !r.isEmpty();
          rate = r.toDouble();
        }
        DBCloseAll();
      }
      const QString start = txtSDt(0)->text().trimmed();
      if (!start.isEmpty() && !txtEDt(0)->text().trimmed().isEmpty()) {
        if (!DBOpenConnection()) DBOpenConnection();
        adodb::Recordset rs;
        // The first period (by its start) that contains the start date.
        if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT DiscountRate, Remark FROM RentCharge_Discount WHERE "
                                                   "RDStatus = '1' AND DisSDt <= ? AND DisEDt >= ? ORDER BY DisSDt, "
                                                   "RDiscountKey"),
                                {start, start}) &&
            !rs.Eof() && !rs.IsNull(QStringLiteral("DiscountRate"))) {
          const QString period = RateText(rs.Text(QStringLiteral("DiscountRate")));
          const QString remark = rs.Text(QStringLiteral("Remark")).trimmed();
          if (!haveRate) {
            txtUpdate(15)->setText(period);
            PlRate->setText(QStringLiteral("※ 할인 : ") + remark + u'(' + period + QStringLiteral("%)"));
          } else {
            // The two rates are added, not applied one after the other: level 10 and period 2.5
            // give 12.5, so a rent of 100,000 is reduced by 12,500. A sum above 100 is refused by
            // CheckRate in the next step.
            txtUpdate(15)->setText(RateText(QString::number(rate + period.toDouble(), 'g', 12)));
            PlRate->setText(PlRate->text() + QStringLiteral(" + ") + remark + u'(' + period + QStringLiteral("%)"));
          }
        }
        DBCloseAll();
      }
    }
    // Runs for each type and also when no rate was found, because the discount and the total have
    // to follow the cleared boxes.
    BtnAmtRate_Click();
  });
}

// A rate is a number from 0 to 100; anything else is refused and emptied.
bool dlgUpdateOrderStep2::CheckRate() {
  const QString t = txtUpdate(15)->text().trimmed();
  // Empty is a valid entry and means no discount.
  if (t.isEmpty()) return true;
  bool ok = false;
  const double rate = t.toDouble(&ok);
  // Decimals are allowed and both ends count as valid. The text "nan" converts without an error
  // but fails these comparisons, so it is refused too.
  if (ok && rate >= 0 && rate <= 100) return true;
  MsgBox(QStringLiteral("할인율 : 할인율은 0에서 100 사이의 숫자로 입력하여 주십시오."), vbOKOnly + vbExclamation,
         QStringLiteral("할인적용"));
  txtUpdate(15)->clear();
  txtUpdate(15)->setFocus();
  return false;
}

void dlgUpdateOrderStep2::BtnAmtRate_Click() {
  if (gBusy) return;
  if (!CheckRate()) return;
  Trap([this] {
    // An empty rent box means nothing has been priced yet, so the discount and the total are left
    // alone. A rent of 0 is not empty and goes on.
    if (txtUpdate(14)->text().trimmed().isEmpty()) return;
    BusyGuard busy(this);
    const qint64 rent = ReadWon(txtUpdate(14)->text());
    qint64 discount = 0;
    const QString rateText = txtUpdate(15)->text().trimmed();
    if (!rateText.isEmpty()) {
      // The discount is whole won (halves away from zero), so the discount
      // and the total shown add up to the rent.
      discount = qint64(std::llround(double(rent) * rateText.toDouble() / 100.0));
      // A rent of 12,345 at 10 percent has a discount of 1,234.5, rounded to 1,235. The rest is
      // 11,110, and both together are the rent again.
      txtUpdate(16)->setText(Won(discount));
    } else {
      txtUpdate(16)->clear();
    }
    const QString overText = txtUpdate(18)->text().trimmed();
    const qint64 overtime = overText.isEmpty() ? 0 : ReadWon(overText);
    WriteTotals(rent - discount + ExtraCharges() + overtime, false);
  });
}

void dlgUpdateOrderStep2::CbRateApply_Click() {
  if (gBusy) return;
  const int i = CbRateApply->currentIndex();
  // The heading, or no selection, takes the rate away. The calculation still runs, so that box 16
  // is emptied and the total returns to the full rent.
  if (i <= 0) {
    txtUpdate(15)->clear();
    PlRate->clear();
    BtnAmtRate_Click();
    return;
  }
  if (!txtUpdate(15)->text().trimmed().isEmpty() &&
      MsgBox(QStringLiteral("요금할인 : 할인율이 변경 됩니다. 그래도 계속 진행 하시겠습니까?"), vbYesNo + vbQuestion,
             QStringLiteral("할인적용")) != vbYes)
    return;
  // The chosen rate replaces what stood in the box, including a sum of level and period rates, and
  // the explanation is replaced with it.
  txtUpdate(15)->setText(QString::number(CbRateApply->itemData(i).toInt()));
  PlRate->setText(QStringLiteral("※ 할인 : ") + CbRateApply->itemText(i));
  BtnAmtRate_Click();
}

void dlgUpdateOrderStep2::CbAddAmt_Click(int index) {
  if (gBusy) return;
  if (CbAddAmt(index)->currentIndex() <= 0) {
    // Switching off greys the box and also empties it, so no amount comes back when the charge is
    // switched on later; the preset is used again then.
    ExtraChargeEnabled(index, false);
    txtUpdateRentAmt(index)->clear();
  } else {
    ExtraChargeEnabled(index, true);
    // The preset from the settings is a starting value the user may overwrite. Setting it fires
    // textChanged, which puts in the separators.
    txtUpdateRentAmt(index)->setText(WonText(CbAddAmt(index)->currentData().toString()));
    // Works because the panel was enabled two lines above: a disabled box takes no focus. Leaving
    // the box later brings the total up to date with the final amount.
    txtUpdateRentAmt(index)->setFocus();
  }
  CalcOrderTotals();
}
