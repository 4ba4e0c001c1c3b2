/*
 * Takes one trade from entry or stored row to a saved pair of trade and cash-book entry. The boxes
 * are the working state: a load writes the row into them, a change to one amount recalculates
 * those that depend on it, and the save reads the texts and Tag codes back. gBusy keeps the two
 * kinds of change apart, because the handlers do nothing while a load holds a BusyGuard. A new
 * trade needs pboolAdd and partnerKey set before the window is shown; an edit needs the record.key
 * that the load sets, or CheckRecord refuses it.
 */
#include "partners/dlgUpdateCompanyTrade.h"

#include "cashbook/CashBook.h"
#include "cashbook/dlgCashCode.h"
#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateCompanyTrade);

using namespace vb;

namespace {

const QString kTradeEditorTitle = QStringLiteral("거래내역 등록");
const QString kTradeAccountTitle = QStringLiteral("   ---    계정과목   ---");
const QString kTradeGoneMessage =
    QStringLiteral("거래내역 : 수정할 거래내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
// The picker is handed one of these two keys to say which field it was opened for. The numbers
// registered with them below, 0 and 8, are the txtUpdate indexes of item and payment method.
const QString kTradeItemKey = QStringLiteral("dlgUpdateCompanyTrade");
const QString kTradePayTypeKey = QStringLiteral("dlgUpdateCompanyTrade03");

// The lambda runs during static initialisation, so the fields are registered before any editor
// exists. It has to stay below the two keys: objects in one source file are initialised from top
// to bottom, and higher up it would read keys not yet constructed.
const bool kTradePickerRows = [] {
  codepicker::RegisterField<dlgUpdateCompanyTrade>(kTradeItemKey, 0);
  codepicker::RegisterField<dlgUpdateCompanyTrade>(kTradePayTypeKey, 8);
  return true;
}();

// A null that still carries the qint64 type, so that an empty amount is bound as a missing number
// and not as 0 or as text.
const QVariant kTradeNoNumber = QVariant(QMetaType::fromType<qint64>());
// What a whole-won box holds, its grouping commas included.
constexpr int kTradeAmountBytes = 15;

QVariant TradeNumberOrNull(const std::optional<qint64>& v) { return v ? QVariant(*v) : kTradeNoNumber; }


// A stored amount as its field shows it: zero and NULL alike as the empty field.
QString TradeAmountText(const adodb::Recordset& rs, const QString& column) {
  const qint64 v = rs.IsNull(column) ? 0 : rs.Int(column);
  return v == 0 ? QString() : GroupedNumber(v);
}

}  // namespace

dlgUpdateCompanyTrade::dlgUpdateCompanyTrade() : EditorForm(QStringLiteral("dlgUpdateCompanyTrade"), true) {
  SetCaption(kTradeEditorTitle);
  auto* root = new QVBoxLayout(this);
  auto* banner = new QHBoxLayout;
  PLTitle = NamedLabel(kTradeEditorTitle, QStringLiteral("PLTitle"));
  QFont bold = PLTitle->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 3);
  PLTitle->setFont(bold);
  lblCompanyNm = NamedLabel(QStringLiteral("(거래내역을 등록하여 주십시오.!)"), QStringLiteral("lblCompanyNm"));
  banner->addWidget(PLTitle);
  banner->addWidget(lblCompanyNm);
  banner->addStretch();
  root->addLayout(banner);
  auto* keyRow = new QHBoxLayout;
  LblKey = NamedLabel(QStringLiteral("1. 거래정보"), QStringLiteral("LblKey"));
  keyRow->addWidget(LblKey);
  keyRow->addStretch();
  keyRow->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));
  root->addLayout(keyRow);

  for (int i = 0; i <= 10; ++i) {
    // Index 7 is the description, a multi-line box that an array of QLineEdit cannot hold. Loops
    // over txtUpdate have to leave 7 out, as the ones below do.
    if (i == 7) continue;
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
  }
  txtUpdate7 = new QPlainTextEdit(this);
  txtUpdate7->setObjectName(forms::ControlName("txtUpdate", 7));
  txtUpdate7->setFixedHeight(70);
  // Boxes 0 and 8 get no panel: they go into the grid bare, next to their select and cancel
  // buttons.
  for (int i : {1, 2, 3, 4, 5, 6, 9, 10}) PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
  PLtxtBack.Set(7, FieldPanel(txtUpdate7, this));
  txtUpdateDt = new QLineEdit(this);
  txtUpdateDt->setObjectName(QStringLiteral("txtUpdateDt"));

  OptType.Set(1, new QRadioButton(QStringLiteral(" 매입"), this));
  OptType.Set(0, new QRadioButton(QStringLiteral(" 매출"), this));
  for (int i : {0, 1}) OptType(i)->setObjectName(forms::ControlName("OptType", i));
  BtnDtSelect = new QPushButton(QStringLiteral("▼"), this);
  BtnSelect = new QPushButton(QStringLiteral("선택"), this);
  BtnCancel = new QPushButton(QStringLiteral("취소"), this);
  BtnSelect1 = new QPushButton(QStringLiteral("선택"), this);
  BtnCancel1 = new QPushButton(QStringLiteral("취소"), this);
  CbType = new QComboBox(this);
  CbType->setObjectName(QStringLiteral("CbType"));
  BtnCashCode = new QPushButton(QStringLiteral("계정과목 관리"), this);
  Check1 = new QCheckBox(QStringLiteral("부가세(10%)"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Option1.Set(0, new QRadioButton(QStringLiteral("수동입력"), this));
  Option1.Set(1, new QRadioButton(QStringLiteral("전액상환"), this));
  Option1.Set(2, new QRadioButton(QStringLiteral("전액미수"), this));

  // Index 4 has no caption here because the VAT row uses the Check1 box as its label.
  const struct {
    int index;
    const char* caption;
  } titles[] = {{0, "※ 거래항목"}, {1, "단    가"}, {2, "수    량"}, {3, "※ 거래금액"}, {5, "지급금액"},
                {6, "미결금액"},   {7, "거래내용"}, {8, "※ 결제방식"}, {9, "단    위"}, {10, "규    격"}};
  for (const auto& t : titles) LblTitle.Set(t.index, new QLabel(QString::fromUtf8(t.caption), this));

  auto* grid = new QGridLayout;
  // Puts a label in column 0 and the widgets side by side in column 1; the first widget takes the
  // spare width and the buttons after it keep their own size.
  auto row = [&](int r, QWidget* label, QList<QWidget*> widgets) {
    grid->addWidget(label, r, 0);
    auto* cell = new QHBoxLayout;
    for (QWidget* w : widgets) cell->addWidget(w, w == widgets.first() ? 1 : 0);
    grid->addLayout(cell, r, 1);
  };
  // Radio buttons with the same parent exclude each other. The sale/purchase pair and the three
  // settlement options therefore each get a container of their own, which becomes their parent
  // through its layout. With one common parent, choosing a settlement would uncheck the kind of
  // trade.
  auto* kinds = new QWidget(this);
  auto* kindsLay = new QHBoxLayout(kinds);
  kindsLay->setContentsMargins(0, 0, 0, 0);
  kindsLay->addWidget(OptType(1));
  kindsLay->addWidget(OptType(0));
  kindsLay->addStretch();
  auto* options = new QWidget(this);
  auto* optionsLay = new QHBoxLayout(options);
  optionsLay->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) optionsLay->addWidget(Option1(i));
  optionsLay->addStretch();
  row(0, new QLabel(QStringLiteral("※ 거래구분"), this), {kinds});
  row(1, new QLabel(QStringLiteral("※ 거래일시"), this), {txtUpdateDt, BtnDtSelect});
  row(2, LblTitle(0), {txtUpdate(0), BtnSelect, BtnCancel});
  row(3, new QLabel(QStringLiteral("※ 현금출납"), this), {CbType, BtnCashCode});
  row(4, LblTitle(9), {PLtxtBack(9)});
  row(5, LblTitle(10), {PLtxtBack(10)});
  row(6, LblTitle(1), {PLtxtBack(1)});
  row(7, LblTitle(2), {PLtxtBack(2)});
  row(8, LblTitle(3), {PLtxtBack(3)});
  row(9, Check1, {PLtxtBack(4)});
  row(10, new QLabel(QStringLiteral("결제구분"), this), {options});
  row(11, LblTitle(5), {PLtxtBack(5)});
  row(12, LblTitle(6), {PLtxtBack(6)});
  row(13, LblTitle(8), {txtUpdate(8), BtnSelect1, BtnCancel1});
  row(14, LblTitle(7), {PLtxtBack(7)});
  root->addLayout(grid);

  // The calendar panel is a child of the window but belongs to no layout, so it can float over the
  // fields; BtnDtSelect_Click sizes and places it each time it opens.
  PlMonthView = new QFrame(this);
  PlMonthView->setObjectName(QStringLiteral("PlMonthView"));
  PlMonthView->setFrameShape(QFrame::Box);
  PlMonthView->setAutoFillBackground(true);
  auto* calendarLay = new QVBoxLayout(PlMonthView);
  MonthView = new ::MonthView(PlMonthView);
  MonthView->show();  // shown and hidden with its panel
  MonthView->setObjectName(QStringLiteral("MonthView"));
  calendarLay->addWidget(MonthView);
  btnMonthView.Set(0, new QPushButton(QStringLiteral("오늘로"), PlMonthView));
  btnMonthView.Set(1, new QPushButton(QStringLiteral("취소"), PlMonthView));
  auto* calendarButtons = new QHBoxLayout;
  for (int i : {0, 1}) {
    calendarButtons->addWidget(btnMonthView(i));
    connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
  }
  calendarLay->addLayout(calendarButtons);
  PlMonthView->setProperty("Tag", QStringLiteral("0"));
  PlMonthView->hide();

  AddSaveCloseRow(root);

  // The date comes from the calendar, item and payment method from the picker.
  for (QLineEdit* box : {txtUpdateDt, txtUpdate(0), txtUpdate(8), txtUpdate(6)}) {
    box->setReadOnly(true);
    GreyField(box);
  }
  // Amounts and the quantity are whole numbers: digits only.
  for (int i = 1; i <= 6; ++i) {
    InstallWholeWonField(txtUpdate(i));
    // textChanged also fires when code sets the text, and the recalculation relies on that: a new
    // quantity sets the amount, whose own signal then updates the VAT and the open amount. The
    // gBusy test stops this during a load, so a stored amount of 2,900 beside 1,000 x 3 is not
    // turned into 3,000.
    connect(txtUpdate(i), &QLineEdit::textChanged, this, [this, i] {
      if (gBusy == 0) TrapSilently([&] { AmountTyped(i); });
    });
  }
  for (int i : {9, 10}) InstallByteLimit(txtUpdate(i), 40);
  connect(txtUpdate7, &QPlainTextEdit::textChanged, this, [this] {
    if (gBusy == 0) LimitBytes(txtUpdate7, 300);
  });
  for (int i : {1, 2, 3, 4, 5, 6, 9, 10}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  InstallFocusTint(txtUpdate7, PLtxtBack(7));
  for (int i : {9, 10}) SetInputMode(txtUpdate(i), InputMode::Korean);
  SetInputMode(txtUpdate7, InputMode::Korean);
  // The casts give the braced list a single element type, without which the loop would not
  // compile. The filter is what brings the Enter key of these widgets to eventFilter.
  for (QWidget* w : {static_cast<QWidget*>(CbType), static_cast<QWidget*>(txtUpdate7),
                     static_cast<QWidget*>(MonthView), static_cast<QWidget*>(txtUpdateDt)})
    w->installEventFilter(this);
  for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10}) txtUpdate(i)->installEventFilter(this);

  // toggled reports both the button switched on and the one switched off; acting on the first
  // alone refills the account list once for each change. It also fires on setChecked, which is why
  // OptType_Click checks gBusy.
  for (int i : {0, 1})
    connect(OptType(i), &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) OptType_Click(i);
    });
  // clicked, unlike toggled, is not emitted by setChecked, so the default set in Form_Load does
  // not touch the paid amount.
  for (int i = 0; i < 3; ++i) connect(Option1(i), &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(BtnSelect, &QPushButton::clicked, this, [this] { BtnSelect_Click(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
  connect(BtnSelect1, &QPushButton::clicked, this, [this] { BtnSelect1_Click(); });
  connect(BtnCancel1, &QPushButton::clicked, this, [this] { BtnCancel1_Click(); });
  connect(BtnCashCode, &QPushButton::clicked, this, [this] { BtnCashCode_Click(); });
  connect(BtnDtSelect, &QPushButton::clicked, this, [this] { BtnDtSelect_Click(); });
  // A date can be chosen with the mouse or with Enter, and a double click may raise both signals;
  // the handler ignores a second call once the panel is hidden.
  connect(MonthView, &MonthView::DateClick, this, [this] { MonthView_DateClick(); });
  connect(MonthView, &QCalendarWidget::activated, this, [this] { MonthView_DateClick(); });
  resize(560, 640);
}

// --- opening and loading ------------------------------------------------------------------

void dlgUpdateCompanyTrade::OpenNew(qint64 corpCd, const QString& partnerNm) {
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateCompanyTrade>();
    editor.Load();
    editor.pboolAdd = true;
    editor.partnerKey = QString::number(corpCd);
    // This label is data as well as display: SaveTradeCash copies its text into the cash-book
    // entry as the target name.
    editor.lblCompanyNm->setText(partnerNm);
    editor.pFrmNm.clear();
    editor.ShowModal();
  });
}

void dlgUpdateCompanyTrade::OpenEdit(qint64 tradeCd, const QString& partnerNm, const QString& opener) {
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateCompanyTrade>();
    editor.SetCaption(QStringLiteral("거래내역 수정"));
    editor.PLTitle->setText(QStringLiteral("거래내역 수정"));
    editor.lblCompanyNm->setText(partnerNm);
    editor.pboolAdd = false;
    editor.Sp_GetCorpTrade(qint32(tradeCd));
    editor.pFrmNm = opener;
    // The load returns no result, so the key is the sign of success. If it is not the key asked
    // for, the window is unloaded before it is ever shown.
    if (editor.record.key != QString::number(tradeCd)) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}

void dlgUpdateCompanyTrade::Form_Load() {
  // With the guard held, checking the purchase button below does not run OptType_Click, which
  // would open the connection and fill the account list a second time. ShowKind and FillAccounts
  // are called directly for that reason.
  BusyGuard busy;
  Trap([this] {
    SetTradeDate(appclock::Today().toString(QStringLiteral("yyyy-MM-dd")));
    OptType(1)->setChecked(true);
    ShowKind(false);
    Check1->setChecked(false);
    Option1(0)->setChecked(true);
    MonthView->SetValue(appclock::Today());
    DBOpenConnectionWithRetry();
    FillAccounts(QString(), false, true);
    DBCloseAll();
  });
}

// Keeps the date in two forms: the Tag holds 2024-03-05 for the save and the calendar, the box
// shows 2024년 03월 05일 화요일. Dates should be set through here so that the two stay the same.
void dlgUpdateCompanyTrade::SetTradeDate(const QString& isoDate) {
  txtUpdateDt->setProperty("Tag", isoDate);
  txtUpdateDt->setText(DateWithWeekday(isoDate));
}

// Changes captions only; figures already entered stay when the user switches between sale and
// purchase.
void dlgUpdateCompanyTrade::ShowKind(bool sale) {
  Option1(1)->setText(sale ? QStringLiteral("전액입금") : QStringLiteral("전액상환"));
  Option1(2)->setText(QStringLiteral("전액미수"));
  LblTitle(5)->setText(sale ? QStringLiteral("입금금액") : QStringLiteral("지급금액"));
  LblTitle(6)->setText(sale ? QStringLiteral("미수금액") : QStringLiteral("미결금액"));
}

// The kind is passed as "0" for a sale and "1" for a purchase, the same codes the trade stores in
// TradeType. An empty last argument lifts the in-use restriction.
void dlgUpdateCompanyTrade::FillAccounts(const QString& selectCd, bool sale, bool inUseOnly) {
  SetComboCashCode(CbType, selectCd, kTradeAccountTitle, sale ? QStringLiteral("0") : QStringLiteral("1"),
                   inUseOnly ? QStringLiteral("1") : QString());
}

void dlgUpdateCompanyTrade::Sp_GetCorpTrade(qint32 nCTradeCd) {
  // A call while busy loads nothing and gives no message; OpenEdit notices it by the key.
  if (gBusy != 0) return;
  Load();
  BusyGuard busy;
  Trap([&] {
    DBOpenConnectionWithRetry();
    adodb::Recordset rs;
    // The two names come from subqueries that fall back to an empty text, so a trade whose item or
    // payment code no longer exists still loads, with a blank name.
    const bool read = DBOpenRecordsetInto(
        rs,
        QStringLiteral("SELECT T.CTradeCd, T.CashType, T.TradeType, T.TradeDt, T.TradeCd, T.UnitAmt, T.TCnt, T.TAmt, "
                       "T.TVAmt, T.InAmt, T.DelayAmt, T.TradePayType, T.TradeRemark, T.TUnit, T.TSize, "
                       "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = T.TradeCd), '') AS TradeNm, "
                       "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = T.TradePayType), '') AS PayTypeNm "
                       "FROM CompanyTrade T WHERE T.CTradeCd = ?"),
        {nCTradeCd});
    if (!read) return;
    if (rs.Eof()) {
      // The key stays empty, so nothing can be saved over another trade.
      DBCloseAll();
      DBErrorMessage(adodb::kErrProcedure, kTradeGoneMessage);
      return;
    }
    // A trade without a stored kind counts as a sale. The trim lets a value padded with blanks
    // still match "0".
    const bool sale = rs.IsNull(QStringLiteral("TradeType")) || rs.Text(QStringLiteral("TradeType")).trimmed() == QLatin1String("0");
    OptType(sale ? 0 : 1)->setChecked(true);
    ShowKind(sale);
    // Ten characters are the date part: "2024-03-01 00:00:00" becomes "2024-03-01", the form that
    // the Tag needs.
    SetTradeDate(rs.Text(QStringLiteral("TradeDt")).trimmed().left(10));
    txtUpdate(0)->setText(rs.Text(QStringLiteral("TradeNm")).trimmed());
    codepicker::SetTag(txtUpdate(0), rs.Text(QStringLiteral("TradeCd")).trimmed());
    txtUpdate(8)->setText(rs.Text(QStringLiteral("PayTypeNm")).trimmed());
    codepicker::SetTag(txtUpdate(8), rs.Text(QStringLiteral("TradePayType")).trimmed());
    // In the order of boxes 1 to 5. WriteRecord reads the same boxes in the same order, so a
    // change here has to be made there too.
    const char* amounts[] = {"UnitAmt", "TCnt", "TAmt", "TVAmt", "InAmt"};
    for (int i = 1; i <= 5; ++i) txtUpdate(i)->setText(TradeAmountText(rs, QLatin1String(amounts[i - 1])));
    // The open amount as the save will store it, whatever an older row holds.
    ShowOpenAmount();
    txtUpdate7->setPlainText(rs.Text(QStringLiteral("TradeRemark")));
    txtUpdate(9)->setText(rs.Text(QStringLiteral("TUnit")));
    txtUpdate(10)->setText(rs.Text(QStringLiteral("TSize")));
    // Every item of the kind, so that one taken out of use since still shows.
    FillAccounts(rs.Text(QStringLiteral("CashType")).trimmed(), sale, false);
    // Set after the fields are filled. A read that fails on the way does not get this far, and
    // with the key still empty CheckRecord turns the save down.
    record.key = rs.Text(QStringLiteral("CTradeCd")).trimmed();
    DBCloseAll();
  });
}

// --- fields -------------------------------------------------------------------------------

void dlgUpdateCompanyTrade::OptType_Click(int index) {
  if (gBusy != 0) return;
  const bool sale = index == 0;
  ShowKind(sale);
  // Filling the list anew drops the account chosen before, since it belonged to the other kind;
  // the title row shows until the user chooses again, and CheckRecord insists on it.
  BusyGuard busy(this);
  Trap([&] {
    DBOpenConnectionWithRetry();
    FillAccounts(QString(), sale, true);
    DBCloseAll();
  });
}

// One step of the recalculation, by the box that changed. With Check1 ticked, 1,000 x 3 puts 3,000
// in box 3; that change comes back here as index 3 and puts 300 in box 4, and the open amount
// becomes 3,300 if nothing is paid.
void dlgUpdateCompanyTrade::AmountTyped(int index) {
  if (index == 1 || index == 2) {
    const auto price = WholeWonValue(txtUpdate(1)->text());
    const auto count = WholeWonValue(txtUpdate(2)->text());
    qint64 amount = 0;
    // With price or quantity empty the amount is left as it is, so it can also be typed by hand
    // without either of them.
    if (!price || !count) return;
    // A product the amount box cannot hold is refused, never cut to its digits.
    if (__builtin_mul_overflow(*price, *count, &amount) || GroupedNumber(amount).size() > kTradeAmountBytes) {
      // 1,000,000,000 x 100 gives 100,000,000,000, which is 15 characters and fits; x 1,000 gives
      // 17 characters and ends here. The overflow test comes first, so a wrapped product is never
      // measured. Clearing the box also blocks the save, because the amount is required.
      txtUpdate(3)->clear();
      MsgBox(QStringLiteral("거래금액 : 단가와 수량을 곱한 금액이 너무 커서 거래금액에 담을 수 없습니다. 단가와 수량을 "
                            "확인하여 주십시오."),
             vbExclamation, QStringLiteral("거래금액"));
      return;
    }
    txtUpdate(3)->setText(amount == 0 ? QString() : GroupedNumber(amount));
    return;
  }
  // The VAT follows the amount only while the box is ticked; otherwise a VAT typed by hand stands.
  // Half a won is rounded up: 12,345 gives 1,235.
  if (index == 3 && Check1->isChecked()) {
    if (const auto amount = WholeWonValue(txtUpdate(3)->text())) txtUpdate(4)->setText(GroupedNumber(VatOnTop(*amount)));
  }
  // Index 6 is left out because ShowOpenAmount writes that box itself, and its signal has to end
  // the chain here.
  if (index >= 3 && index <= 5) ShowOpenAmount();
}

void dlgUpdateCompanyTrade::ShowOpenAmount() {
  const qint64 open = OpenAmount();
  txtUpdate(6)->setText(open == 0 ? QString() : GroupedNumber(open));
}

// The amount with its VAT, what the partner is to pay or be paid.
qint64 dlgUpdateCompanyTrade::TotalAmount() const {
  // An empty box counts as 0, so a trade without VAT totals its plain amount; 60,000 with 6,000
  // VAT totals 66,000.
  return WholeWonValue(txtUpdate(3)->text()).value_or(0) + WholeWonValue(txtUpdate(4)->text()).value_or(0);
}

// What the trade leaves open: its amount with VAT less what was paid, the
// figure every partner screen shows.
qint64 dlgUpdateCompanyTrade::OpenAmount() const {
  // 66,000 less 40,000 paid leaves 26,000. Paying more than the total gives a negative result:
  // 3,000 less 5,000 is -2,000.
  return TotalAmount() - WholeWonValue(txtUpdate(5)->text()).value_or(0);
}

void dlgUpdateCompanyTrade::Check1_Click() {
  // Unticking leaves the VAT in its box, so the user can still correct or clear it by hand.
  if (gBusy != 0 || !Check1->isChecked()) return;
  if (const auto amount = WholeWonValue(txtUpdate(3)->text())) txtUpdate(4)->setText(GroupedNumber(VatOnTop(*amount)));
  ShowOpenAmount();
}

void dlgUpdateCompanyTrade::Option1_Click(int index) {
  // Manual entry changes nothing, and without an amount there is nothing to settle. The choice
  // acts once, at the click: an amount changed later does not carry the paid figure along, and the
  // option itself is not stored.
  if (gBusy != 0 || index == 0 || !WholeWonValue(txtUpdate(3)->text())) return;
  // The amount with its VAT is paid in full, or left open in full; the
  // open field follows the paid one.
  if (index == 1) txtUpdate(5)->setText(GroupedNumber(TotalAmount()));
  else txtUpdate(5)->clear();
  txtUpdate(5)->setFocus();
}

void dlgUpdateCompanyTrade::BtnSelect_Click() {
  if (gBusy != 0) return;
  // The type "02" makes the picker offer trade items, and the key tells it which box the choice is
  // for. The payment method further down works the same way with "03" and its own key.
  Trap([this] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("02"));
    picker.nFrmNm = kTradeItemKey;
    picker.ShowModal();
  });
  CbType->setFocus();
}

void dlgUpdateCompanyTrade::BtnCancel_Click() {
  if (gBusy != 0) return;
  txtUpdate(0)->clear();
  codepicker::SetTag(txtUpdate(0), QString());
}

void dlgUpdateCompanyTrade::BtnSelect1_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("03"));
    picker.nFrmNm = kTradePayTypeKey;
    picker.ShowModal();
  });
  txtUpdate7->setFocus();
}

void dlgUpdateCompanyTrade::BtnCancel1_Click() {
  if (gBusy != 0) return;
  txtUpdate(8)->clear();
  // The code has to go along with the text. The payment method is not required, so a code left in
  // the Tag would be saved although the box looks empty.
  codepicker::SetTag(txtUpdate(8), QString());
}

void dlgUpdateCompanyTrade::BtnCashCode_Click() {
  if (gBusy != 0) return;
  Trap([] { forms::Get<dlgCashCode>().ShowModal(); });
  txtUpdate(1)->setFocus();
}

void dlgUpdateCompanyTrade::BtnDtSelect_Click() {
  if (PlMonthView->isVisible()) {
    PlMonthView->hide();
    return;
  }
  // Read from the Tag, as the box text carries the weekday and would not parse. A missing or
  // invalid date opens the calendar on today.
  const QDate d = QDate::fromString(txtUpdateDt->property("Tag").toString().trimmed(), QStringLiteral("yyyy-MM-dd"));
  MonthView->SetValue(d.isValid() ? d : appclock::Today());
  PlMonthView->adjustSize();
  // The panel is positioned in the window's coordinates, so the top right corner of the date box
  // is mapped to them first; raise then puts the panel above the other fields.
  PlMonthView->move(txtUpdateDt->mapTo(this, QPoint(txtUpdateDt->width(), 0)));
  PlMonthView->raise();
  PlMonthView->show();
  MonthView->setFocus();
}

void dlgUpdateCompanyTrade::MonthView_DateClick() {
  if (PlMonthView->isHidden()) return;
  SetTradeDate(MonthView->Value().toString(QStringLiteral("yyyy-MM-dd")));
  PlMonthView->hide();
  txtUpdate(0)->setFocus();
}

void dlgUpdateCompanyTrade::btnMonthView_Click(int index) {
  if (index == 0) {
    MonthView->SetValue(appclock::Today());
    MonthView_DateClick();
  } else {
    PlMonthView->hide();
  }
}

bool dlgUpdateCompanyTrade::eventFilter(QObject* watched, QEvent* e) {
  // Enter alone is handled here, as a way through the fields; other keys and events go on to the
  // base class. Returning true consumes the key, so the widget does not act on it as well.
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return Form::eventFilter(watched, e);
  if (watched == MonthView) {
    MonthView_DateClick();
    return true;
  }
  if (gBusy != 0) return Form::eventFilter(watched, e);
  auto moveTo = [](QLineEdit* next) {
    next->setFocus();
    SelectAllText(next);
    return true;
  };
  if (watched == txtUpdateDt) {
    BtnDtSelect_Click();
    return true;
  }
  if (watched == txtUpdate7) {
    int k = kKeyEnter;
    EnterNewLine(k, txtUpdate7);
    return true;
  }
  if (watched == CbType) return moveTo(txtUpdate(1));
  // This box and the payment method are read only, so Enter opens their picker instead of moving
  // on. The click handler then sets the focus itself: to the account list after the item, to the
  // description after the payment method.
  if (watched == txtUpdate(0)) {
    BtnSelect_Click();
    return true;
  }
  if (watched == txtUpdate(8)) {
    BtnSelect1_Click();
    return true;
  }
  // unit -> size -> unit price -> quantity -> amount -> VAT -> paid -> open -> payment method
  const struct {
    int from, to;
  } order[] = {{9, 10}, {10, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}};
  for (const auto& o : order)
    if (watched == txtUpdate(o.from)) return moveTo(txtUpdate(o.to));
  return Form::eventFilter(watched, e);
}

// --- saving -------------------------------------------------------------------------------

bool dlgUpdateCompanyTrade::CheckRecord() {
  // The field name in the message comes from its label without blanks and mark: "※ 거래항목" becomes
  // "거래항목". The checks stop at the first failure, so the user sees one message at a time.
  if (!CheckRequired(txtUpdate(0), NoBlanks(LblTitle(0)->text()).remove(u'※'))) return false;
  if (!CheckRequired(txtUpdate(3), NoBlanks(LblTitle(3)->text()).remove(u'※'))) return false;
  // The title row is a real row of the list and is recognised by its data value; an index below 0
  // means that nothing is selected at all.
  if (CbType->currentIndex() < 0 || CbType->currentData().toInt() == kComboTitleData) {
    MsgBox(QStringLiteral("필수항목 : 현금출납장에 자동 등록되는 계정과목은 반드시 선택하여 주십시오.!"),
           vbOKOnly + vbCritical, QStringLiteral("현금출납장"));
    CbType->setFocus();
    return false;
  }
  if (!pboolAdd && record.key.trimmed().isEmpty()) {
    // The trade never loaded: there is nothing to change.
    MsgBox(kTradeGoneMessage, vbOKOnly + vbCritical, QStringLiteral("거래내역 수정"));
    return false;
  }
  return true;
}

void dlgUpdateCompanyTrade::SaySaved() {
  SayDone(txtUpdateDt->text() + QStringLiteral(" 일에 대한 거래내역을 "), QStringLiteral("거래내역"));
}

std::optional<qint64> dlgUpdateCompanyTrade::SaveTradeCash(qint64 cashCd, bool newEntry) {
  cashbook::CashEntry e;
  e.cashDt = txtUpdateDt->property("Tag").toString().trimmed();
  e.cashType = OptType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
  e.cashTypeCd = CbType->currentData().toLongLong();
  // The entry records the money paid, not the trade's amount. A purchase of 3,000 with nothing
  // paid still gets its entry, but with no amount in it.
  e.amount = WholeWonValue(txtUpdate(5)->text());
  e.taxAmt = WholeWonValue(txtUpdate(4)->text());
  // Without this test an empty code would convert to 0 and be passed on as a payment method.
  if (const QString means = codepicker::Tag(txtUpdate(8)).trimmed(); !means.isEmpty()) e.payType = means.toLongLong();
  e.targetNm = lblCompanyNm->text();
  e.remark = txtUpdate7->toPlainText();
  e.owner = {cashbook::CashOwner::Trade, record.key.trimmed().toLongLong()};
  return cashbook::SaveCashPayment(e, cashCd, newEntry);
}

// The cash-book entry, then the trade, inside the save's transaction: the
// two are written together or not at all.
bool dlgUpdateCompanyTrade::WriteRecord() {
  // The values are bound by position. These four, the five amounts, the open amount and the next
  // five match the 15 names in columns; the 16th, gAdminCd, fills AdminCd in an insert and
  // UpdateAdminCd in an update.
  QVariantList values{CbType->currentData().toLongLong(),
                      OptType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1"),
                      txtUpdateDt->property("Tag").toString().trimmed(),
                      KeyOrNull(codepicker::Tag(txtUpdate(0)))};
  for (int i = 1; i <= 5; ++i) values << TradeNumberOrNull(WholeWonValue(txtUpdate(i)->text()));
  // The open amount is always the amount less what was paid.
  const qint64 open = OpenAmount();
  values << (open == 0 ? kTradeNoNumber : QVariant(open));
  values << KeyOrNull(codepicker::Tag(txtUpdate(8))) << TextOrNull(txtUpdate7->toPlainText()) << TextOrNull(txtUpdate(9)->text())
         << TextOrNull(txtUpdate(10)->text()) << KeyOrNull(qint64(gAgentCd)) << KeyOrNull(qint64(gAdminCd));
  const QString columns = QStringLiteral(
      "CashType, TradeType, TradeDt, TradeCd, UnitAmt, TCnt, TAmt, TVAmt, InAmt, DelayAmt, TradePayType, "
      "TradeRemark, TUnit, TSize, AgentCd");

  if (pboolAdd) {
    // The cash entry goes first because the trade stores its key in CashCode.
    const std::optional<qint64> cash = SaveTradeCash(0, true);
    if (!cash) return false;
    // Partner and cash entry bring the list to 18 values, the number of placeholders repeated
    // below; RegDt takes the database's own time.
    values << partnerKey.trimmed().toLongLong() << *cash;
    return DBExecute(QStringLiteral("INSERT INTO CompanyTrade (") + columns +
                         QStringLiteral(", AdminCd, CorpCd, CashCode, RegDt) VALUES (") +
                         QStringLiteral("?, ").repeated(18) + QStringLiteral("getdate())"),
                     values);
  }

  // The entry that the stored trade names, read inside the transaction.
  const qint64 key = record.key.trimmed().toLongLong();
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT CashCode FROM CompanyTrade WHERE CTradeCd = ?"), {key}))
    return false;
  if (rs.Eof()) {
    DBErrorMessage(adodb::kErrProcedure, kTradeGoneMessage);
    return false;
  }
  // Stays null when the trade already has its entry. The COALESCE in the update then keeps the
  // stored CashCode and takes this value only where there was none.
  QVariant newCash = kTradeNoNumber;
  if (rs.IsNull(QStringLiteral("CashCode"))) {
    // A trade without its entry gets one, so that it shows in the cash book.
    const std::optional<qint64> cash = SaveTradeCash(0, true);
    if (!cash) return false;
    newCash = *cash;
  } else if (!SaveTradeCash(rs.Int(QStringLiteral("CashCode")), false)) {
    // A successful edit returns 0 inside the optional, which still counts as a value; only an
    // empty optional leads here.
    return false;  // an entry that is gone has been reported
  }
  QString sets;
  // Builds "CashType = ?, TradeType = ?, " and so on from the list the insert uses, so one order
  // of values serves both statements. The split relies on a comma and one blank between names.
  for (const QString& c : columns.split(QStringLiteral(", "))) sets += c + QStringLiteral(" = ?, ");
  values << newCash << key;
  // CorpCd, AdminCd and RegDt are not among the columns set, so an edit keeps the trade's partner,
  // its creator and its registration time.
  return DBExecuteChanged(QStringLiteral("UPDATE CompanyTrade SET ") + sets +
                              QStringLiteral("UpdateAdminCd = ?, CashCode = COALESCE(CashCode, ?), "
                                             "UpdateDt = getdate() WHERE CTradeCd = ?"),
                          values, kTradeGoneMessage);
}
