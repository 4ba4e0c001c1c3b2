/*
 * Edits one money row of a rental order: a payment received, a bill or a refund. OpenForRow
 * decides between a new row and an edit, presets or loads the fields and then shows the dialog
 * modally, so what the dialog needs has to be set before that last call. The date and the payment
 * means are held twice, as readable text in the field and as the stored value in its Tag;
 * WriteRecord saves the Tag. CheckRecord vets the fields that WriteRecord packs into one
 * RentalPayment for the insert or the update. Handlers that test gBusy stay quiet while code fills
 * the fields.
 */
#include "billing/dlgUpdatePayment.h"

#include "billing/PaymentWrite.h"
#include "cashbook/ModRentAmt.h"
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
#include "database/procedures/billing.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdatePayment);

using namespace vb;

namespace {

// Serves as the title row of the fee type list. CheckRecord takes index 0, or no selection at all,
// as "nothing chosen".
const QString kPaymentFeeTitle = QStringLiteral("   --  요금타입  --");
const QString kPaymentRowGone = QStringLiteral("수납내역 : 해당 수납내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
// The year at index 0 of the year list, so an index is the year less 2000: 2024 sits at 24.
// Filling the list, presetting it and loading a row all count from this value.
constexpr int kPaymentFirstYear = 2000;

// The constant exists for its initialiser, which registers the field during static initialisation.
// Index 1 is the payment means field, and the form name is the same text that BtnSelect_Click
// gives the picker.
const bool kUpdatePaymentPickerRows = [] {
  // The payment means from the code picker.
  codepicker::RegisterField<dlgUpdatePayment>(QStringLiteral("dlgUpdatePayment"), 1);
  return true;
}();

// The captions of the date and the amount by the kind of row.
const char* const kPaymentDateCaptions[] = {"입금일시", "미수일시", "환불일시"};
// Both caption arrays are indexed by the stored PayStatus, which is also the index of the radio
// button in OptType. The order of the three must stay the same in all of these places.
const char* const kPaymentAmountCaptions[] = {"입금금액", "미수금액", "환불금액"};

}  // namespace

dlgUpdatePayment::dlgUpdatePayment() : EditorForm(QStringLiteral("dlgUpdatePayment"), true) {
  SetCaption(QStringLiteral("수납관리"));
  auto* root = new QVBoxLayout(this);
  lblRentKey = NamedLabel(QStringLiteral("(수납된 내역은 현금출납관리에 자동등록 됩니다.)"), QStringLiteral("lblRentKey"));
  Label6 = AddBanner(root, QStringLiteral("수납내역 등록"), QStringLiteral("Label6"), lblRentKey);
  root->addWidget(new QLabel(QStringLiteral("1. 수납정보"), this));

  LblCustCd = NamedLabel(QStringLiteral("(매출 기준 해당월)"), QStringLiteral("LblCustCd"));
  lblCustNm = NamedLabel(QStringLiteral("(미수등록시 빈공란)"), QStringLiteral("lblCustNm"));
  LblCashCd = NamedLabel(QStringLiteral("(비용을 처리한 서비스)"), QStringLiteral("LblCashCd"));
  PlOrderPayID = NamedLabel(QStringLiteral("구    분"), QStringLiteral("PlOrderPayID"));
  PlPayType = NamedLabel(QStringLiteral("요금타입"), QStringLiteral("PlPayType"));
  PlPoint = NamedLabel(QString(), QStringLiteral("PlPoint"));
  PlPoint->setFrameShape(QFrame::Panel);
  LblDelayAmt = NamedLabel(QString(), QStringLiteral("LblDelayAmt"));
  // Index 1 is left unset: the numbers follow txtUpdate, and the caption of the payment means is a
  // plain label.
  for (int i : {0, 2}) LblTitle.Set(i, NamedLabel(QString(), forms::ControlName("LblTitle", i)));
  LblTitle(0)->setText(QStringLiteral("입금일시"));
  LblTitle(2)->setText(QStringLiteral("입금금액"));
  for (int i : {0, 1}) {
    LblRegDt.Set(i, NamedLabel(QString(), forms::ControlName("LblRegDt", i)));
    CbMonth.Set(i, new QComboBox(this));
    CbMonth(i)->setObjectName(forms::ControlName("CbMonth", i));
  }
  OptType.Set(0, new QRadioButton(QStringLiteral(" 입금"), this));
  OptType.Set(1, new QRadioButton(QStringLiteral(" 미수"), this));
  OptType.Set(2, new QRadioButton(QStringLiteral(" 환불"), this));
  for (int i = 0; i <= 2; ++i) OptType(i)->setObjectName(forms::ControlName("OptType", i));
  // Checked before the toggled signal is connected further down, so this default does not run
  // OptType_Click.
  OptType(0)->setChecked(true);
  for (int i = 0; i <= 2; ++i) {
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
  }
  // The memo needs several lines, so it cannot be an element of the QLineEdit array. It takes the
  // object name of element 3 instead.
  txtMemo = new QPlainTextEdit(this);
  txtMemo->setObjectName(forms::ControlName("txtUpdate", 3));
  txtMemo->setFixedHeight(70);
  // The amount and the memo go into the grid through these panels, which are also what the focus
  // tint is applied to.
  PLtxtBack.Set(2, FieldPanel(txtUpdate(2), this));
  PLtxtBack.Set(3, FieldPanel(txtMemo, this));
  CbPayType = new QComboBox(this);
  CbPayType->setObjectName(QStringLiteral("CbPayType"));
  BtnDtSelect.Set(0, new QPushButton(QStringLiteral("▼"), this));
  BtnSelect.Set(0, new QPushButton(QStringLiteral("선택"), this));
  BtnSelect.Set(1, new QPushButton(QStringLiteral("취소"), this));

  auto* grid = new QGridLayout;
  // Puts a caption in column 0 and the widgets side by side in column 1. The first widget gets
  // stretch 1 and the others 0, so in the payment means row the field takes the spare width while
  // the buttons and the hint keep their size.
  auto row = [&](int r, QWidget* caption, QList<QWidget*> widgets) {
    grid->addWidget(caption, r, 0);
    auto* cell = new QHBoxLayout;
    for (QWidget* w : widgets) cell->addWidget(w, w == widgets.first() ? 1 : 0);
    grid->addLayout(cell, r, 1);
  };
  row(0, new QLabel(QStringLiteral("정 산 월"), this), {CbMonth(0), CbMonth(1), LblCustCd});
  // The layout moves the three radio buttons into this one parent. Qt makes radio buttons of the
  // same parent exclusive, and CheckRecord and WriteRecord depend on just one kind being checked.
  auto* kinds = new QWidget(this);
  auto* kindsLay = new QHBoxLayout(kinds);
  kindsLay->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i <= 2; ++i) kindsLay->addWidget(OptType(i));
  kindsLay->addStretch();
  row(1, PlOrderPayID, {kinds});
  row(2, LblTitle(0), {txtUpdate(0), BtnDtSelect(0), lblCustNm});
  row(3, PlPayType, {CbPayType, LblCashCd});
  row(4, new QLabel(QStringLiteral("수납방식"), this),
      {txtUpdate(1), BtnSelect(0), BtnSelect(1), new QLabel(QStringLiteral("(비용을 지불받은 방식)"), this)});
  row(5, LblTitle(2), {PLtxtBack(2)});
  row(6, new QLabel(QStringLiteral("메모사항"), this), {PLtxtBack(3)});
  row(7, new QLabel(QStringLiteral("고객정보"), this), {PlPoint});
  grid->addWidget(LblDelayAmt, 8, 1);
  root->addLayout(grid);
  root->addWidget(LblRegDt(0));
  root->addWidget(LblRegDt(1));

  // Has to come before the event filters are installed, as monthView is one of the watched
  // widgets.
  monthView = AddCalendarPanel();

  AddSaveCloseRow(root);

  // The date comes from the calendar, the payment means from the picker.
  for (int i : {0, 1}) {
    // Typing here would change the text but not the Tag, and the Tag is what gets saved.
    txtUpdate(i)->setReadOnly(true);
    GreyField(txtUpdate(i));
  }
  InstallWholeWonField(txtUpdate(2));
  // QPlainTextEdit has no maximum length of its own, so the memo is cut back after a change. Text
  // set while gBusy is raised is left as it is.
  connect(txtMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (gBusy == 0) LimitBytes(txtMemo, 255);
  });
  InstallFocusTint(txtUpdate(2), PLtxtBack(2));
  InstallFocusTint(txtMemo, PLtxtBack(3));
  SetInputMode(txtMemo, InputMode::Korean);
  // The casts give the braced list a single element type, without which the range loop does not
  // compile. A widget that eventFilter handles must be in this list or in the txtUpdate loop after
  // it.
  for (QWidget* w : {static_cast<QWidget*>(CbMonth(0)), static_cast<QWidget*>(CbMonth(1)),
                     static_cast<QWidget*>(CbPayType), static_cast<QWidget*>(txtMemo),
                     static_cast<QWidget*>(monthView)})
    w->installEventFilter(this);
  for (int i = 0; i <= 2; ++i) txtUpdate(i)->installEventFilter(this);

  for (int i = 0; i <= 2; ++i)
    connect(OptType(i), &QRadioButton::toggled, this, [this, i](bool on) {
      // A change of kind emits toggled twice, once for the button going off and once for the one
      // going on. Only the second may act.
      if (on) OptType_Click(i);
    });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so
  // presetting the month does not move the focus.
  connect(CbMonth(0), &QComboBox::activated, this, [this] {
    if (gBusy == 0) CbMonth(1)->setFocus();
  });
  connect(CbMonth(1), &QComboBox::activated, this, [this] {
    if (gBusy == 0) OptType(0)->setFocus();
  });
  connect(BtnDtSelect(0), &QPushButton::clicked, this, [this] { BtnDtSelect_Click(); });
  for (int i : {0, 1}) {
    connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
  }
  connect(monthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  resize(520, 560);
}

// Fills the month lists for both modes and presets the remaining fields for a new payment only.
// Sp_GetPayment selects the month by index, which has no effect on lists that are still empty.
void dlgUpdatePayment::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    for (int y = kPaymentFirstYear; y < kPaymentFirstYear + 100; ++y)
      CbMonth(0)->addItem(QStringLiteral("     ") + QString::number(y) + QStringLiteral("년"));
    // The leading blank is padding and the month has two digits, so March reads " 03월".
    // WriteRecord trims the text and takes the first two characters, which makes the padding and
    // the zero part of the stored format.
    for (int m = 1; m <= 12; ++m) CbMonth(1)->addItem(u' ' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + QStringLiteral("월"));
    const QDate today = appclock::Today();
    if (pboolAdd) {
      CbMonth(0)->setCurrentIndex(today.year() - kPaymentFirstYear);
      CbMonth(1)->setCurrentIndex(today.month() - 1);
      // Without a connection the fee list stays empty and its index is -1, so CheckRecord refuses
      // to save.
      if (!DBOpenConnectionWithRetry()) return;
      SetComboPayType(CbPayType, QString(), kPaymentFeeTitle);
      DBCloseAll();
      // Index 0 is the title row. The count is tested first because the list comes from the
      // database and may be shorter.
      if (CbPayType->count() > 2) CbPayType->setCurrentIndex(2);
      // Nothing owed (or overpaid) presets no amount.
      if (!LblDelayAmt->text().trimmed().isEmpty()) {
        // Reached only if the opener passed an owed amount. Text that is not whole won clears the
        // preset just as 0 or less does.
        const auto owed = WholeWonValue(LblDelayAmt->text());
        if (!owed || *owed <= 0) txtUpdate(2)->clear();
      }
    }
    SetDate(today);
  });
}

void dlgUpdatePayment::Form_Activate() {
  if (gBusy != 0) return;
  ShowPoints();
}

// Reads the customer's balance for display and for the points check. Without a customer, or if no
// row is found, payment.points keeps the 0 it got in OpenForRow.
void dlgUpdatePayment::ShowPoints() {
  const QString cust = payment.custCd;
  if (cust.isEmpty()) return;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // COALESCE is needed because a difference with a null is null: 10,000 earned and nothing used
    // must give 10,000. The use count leaves out orders with RStatus '4'.
    DBReadRows(QStringLiteral("SELECT COALESCE(C.TPoint, 0) - COALESCE(C.UsePoint, 0) AS UsePoint, C.CustNm, "
                              "(SELECT COUNT(*) FROM RentOrder R WHERE R.CustCd = C.CustCd AND R.RStatus <> '4') "
                              "AS UseCnt FROM Customer C WHERE C.CustCd = ?"),
               {cust.toLongLong()}, [this](const adodb::Cursor& row) {
                 const qint64 balance = row.Int(row.Column(QStringLiteral("UsePoint")));
                 PlPoint->setText(row.Text(QStringLiteral("CustNm")).trimmed() +
                                  QStringLiteral("님의 포인트 잔액 : ") + GroupedNumber(balance) +
                                  QStringLiteral("  / 이용횟수 : ") +
                                  GroupedNumber(row.Int(row.Column(QStringLiteral("UseCnt")))));
                 // Kept for CheckRecord, which compares the amount with this figure and does not
                 // query again.
                 payment.points = balance;
               });
    DBCloseAll();
  });
}

// Keeps the two forms of the date together: for 5 March 2024 the Tag is "2024-03-05" and the field
// shows "2024년 03월 05일 화요일". Setting only one of them would let the user see a different day from
// the one saved.
void dlgUpdatePayment::SetDate(const QDate& date) {
  const QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
  codepicker::SetTag(txtUpdate(0), iso);
  txtUpdate(0)->setText(DateWithWeekday(iso));
}

// Prepares the dialog for one row and returns when it closes. An orderPayId of 0 means a new
// payment, and only then are `owed` and the disabled refund button applied.
void dlgUpdatePayment::OpenForRow(const QString& opener, const QString& rentKey, const QString& custCd,
                                  const QString& custNm, int orderPayId, const QString& owed) {
  pboolAdd = orderPayId == 0;
  // Assigning a whole new struct also resets payType, cashCd and points, so nothing of an earlier
  // row or customer remains. It must precede the load, which writes into the same struct.
  payment = {rentKey.trimmed(), custCd.trimmed(), custNm.trimmed()};
  record.key.clear();
  if (pboolAdd) {
    // The amount goes to two places: the label stays as the figure CheckRecord compares with,
    // while the field can be changed. If `owed` is empty, that comparison is skipped.
    LblDelayAmt->setText(owed);
    txtUpdate(2)->setText(owed);
    OptType(2)->setEnabled(false);
  } else {
    SetCaption(QStringLiteral("수납내역 수정"));
    Label6->setText(QStringLiteral("수납내역 수정"));
  }
  pFrm = opener;
  if (!pboolAdd) Sp_GetPayment(orderPayId);
  ShowModal();
}

// Fills the fields from the stored row and sets record.key, which WriteRecord needs to address the
// row. The names come from scalar subqueries, so a payment whose code or admin no longer exists
// still loads, only without the name.
void dlgUpdatePayment::Sp_GetPayment(int nOrderPayID) {
  LoadRecord(
      QStringLiteral("SELECT P.OrderPayID, P.ReqMonth, P.PayStatus, P.PayType, P.CashCd, P.PaidDt, P.PaidType, "
                     "COALESCE((SELECT B.Value1 FROM BasicCode B WHERE B.BasicCd = P.PaidType), '') AS PaidTypeNm, "
                     "P.PaidAmt, P.Remark, (SELECT A.AdminNm FROM Admin A WHERE A.AdminCd = P.AdminCd) AS AdminNm, "
                     "P.RegDt, (SELECT A.AdminNm FROM Admin A WHERE A.AdminCd = P.UpdateAdminCd) AS UpdateAdminNm, "
                     "P.EditDt FROM OrderPayment P WHERE P.OrderPayID = ?"),
      {nOrderPayID}, kPaymentRowGone, [&](adodb::Recordset& rs) {
        auto text = [&](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
        record.key = text("OrderPayID");
        // "202403" gives 2024 - 2000 = index 24 for the year and 3 - 1 = index 2 for the month.
        const QString month = text("ReqMonth");
        CbMonth(0)->setCurrentIndex(month.left(4).toInt() - kPaymentFirstYear);
        CbMonth(1)->setCurrentIndex(month.right(2).toInt() - 1);
        // The bound keeps the index inside the caption arrays: a stored 7 becomes 2, and text that
        // is no number becomes 0.
        const int status = qBound(0, text("PayStatus").toInt(), 2);
        OptType(status)->setChecked(true);
        // Set here and not left to OptType_Click, because checking a button that is already
        // checked emits no signal and the handler does nothing while gBusy is raised.
        LblTitle(0)->setText(QString::fromUtf8(kPaymentDateCaptions[status]));
        LblTitle(2)->setText(QString::fromUtf8(kPaymentAmountCaptions[status]));
        // Read after the kind is checked, since OptType_Click can clear the date or put today in
        // it. The stored day has to be written last.
        const QString day = text("PaidDt");
        codepicker::SetTag(txtUpdate(0), day);
        txtUpdate(0)->setText(day.isEmpty() ? QString() : DateWithWeekday(day));
        payment.payType = text("PayType");
        txtUpdate(1)->setText(text("PaidTypeNm"));
        codepicker::SetTag(txtUpdate(1), text("PaidType"));
        txtUpdate(2)->setText(FormatAmount(text("PaidAmt"), QStringLiteral("#,###,###")));
        // A stored 0 shows as an empty field, which CheckRecord treats as a missing amount.
        if (text("PaidAmt").toLongLong() == 0) txtUpdate(2)->clear();
        txtMemo->setPlainText(text("Remark"));
        LblRegDt(0)->setText(QStringLiteral("등록일시 : ") + text("RegDt") + QStringLiteral(" (") + text("AdminNm") +
                             u')');
        // A null EditDt means there is no change to report, and the second label stays empty.
        if (!rs.Value(QStringLiteral("EditDt")).isNull())
          LblRegDt(1)->setText(QStringLiteral("수정일시 : ") + text("EditDt") + QStringLiteral(" (") +
                               text("UpdateAdminNm") + u')');
        payment.cashCd = text("CashCd");
        // Form_Load fills this list only for a new payment, so an edit gets it here, together with
        // the row's own fee type.
        SetComboPayType(CbPayType, text("PayType"), kPaymentFeeTitle);
      });
}

// Adapts the captions and the date to the chosen kind. Choosing a bill clears the text but not the
// Tag: with 7 March picked, the field goes blank and 2024-03-07 is still saved. Going back to a
// payment or refund replaces that day with today.
void dlgUpdatePayment::OptType_Click(int index) {
  if (gBusy != 0) return;
  LblTitle(0)->setText(QString::fromUtf8(kPaymentDateCaptions[index]));
  LblTitle(2)->setText(QString::fromUtf8(kPaymentAmountCaptions[index]));
  // A bill hides its date only: it is saved with the date last set.
  if (index == 1) txtUpdate(0)->clear();
  else Trap([this] { SetDate(appclock::Today()); });
  txtUpdate(0)->setFocus();
}

void dlgUpdatePayment::BtnDtSelect_Click() {
  if (gBusy != 0) return;
  // The calendar serves the date field.
  PlMonthView->setProperty("Tag", QStringLiteral("0"));
  // Takes the Tag because the shown text carries the weekday and is blank for a bill.
  ToggleCalendarPanel(PlMonthView, monthView, codepicker::Tag(txtUpdate(0)));
}

void dlgUpdatePayment::MonthView_DateClick(const QDate& date) {
  Trap([&] { SetDate(date); });
  // The focus moves before the panel is hidden, as Qt would otherwise choose the next widget
  // itself when the focused calendar disappears.
  CbPayType->setFocus();
  PlMonthView->hide();
}

void dlgUpdatePayment::btnMonthView_Click(int index) {
  if (index == 0) MonthView_DateClick(appclock::Today());
  else PlMonthView->hide();
}

// Index 1 clears the means and index 0 opens the code picker. Text and Tag are cleared together,
// or a blank field would still save the old code.
void dlgUpdatePayment::BtnSelect_Click(int index) {
  if (index == 1) {
    txtUpdate(1)->clear();
    codepicker::SetTag(txtUpdate(1), QString());
    return;
  }
  if (gBusy != 0) return;
  Trap([this] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("03"));
    picker.nFrmNm = QStringLiteral("dlgUpdatePayment");
    // The field's text serves as the search text only while no code is held in the Tag.
    if (codepicker::Tag(txtUpdate(1)).trimmed().isEmpty()) picker.TxtSerch->setText(txtUpdate(1)->text());
    picker.ShowModal();
  });
  txtUpdate(2)->setFocus();
}

// Makes Enter step through the form: year, month, kind, and fee type, means. On the date it opens
// the calendar, on the means the picker, and from the amount it goes to the memo. Returning true
// ends the key press here, so it does not also reach the widget.
bool dlgUpdatePayment::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnterPress(e)) {
    if (watched == txtUpdate(0)) {
      BtnDtSelect_Click();
      return true;
    }
    if (watched == txtUpdate(1)) {
      BtnSelect_Click(0);
      return true;
    }
    if (watched == txtUpdate(2)) {
      txtMemo->setFocus();
      SelectAllText(txtMemo);
      return true;
    }
    if (watched == txtMemo) {
      int k = kKeyEnter;
      EnterNewLine(k, txtMemo);
      return true;
    }
    if (watched == CbMonth(0)) {
      CbMonth(1)->setFocus();
      return true;
    }
    if (watched == CbMonth(1)) {
      OptType(0)->setFocus();
      return true;
    }
    if (watched == CbPayType) {
      txtUpdate(1)->setFocus();
      return true;
    }
    if (watched == monthView) {
      // Enter on the calendar takes the highlighted day along the same path as a click.
      MonthView_DateClick(monthView->selectedDate());
      return true;
    }
  }
  return Form::eventFilter(watched, e);
}

// Stops at the first rule that fails, tells the user and returns false. The amount comes first
// because the later comparisons use it. The owed amount and the points are compared for a new
// payment only.
bool dlgUpdatePayment::CheckRecord() {
  // Whole won above 0 only: anything else asks for the amount as an empty field does.
  if (const auto amount = WholeWonValue(txtUpdate(2)->text()); !amount || *amount <= 0) txtUpdate(2)->clear();
  if (!CheckRequired(txtUpdate(2), NoBlanks(LblTitle(2)->text()))) return false;
  // Can be dereferenced because anything but whole won above 0 was cleared above and then refused
  // as an empty field.
  const qint64 amount = *WholeWonValue(txtUpdate(2)->text());
  if (CbPayType->currentIndex() <= 0) {
    MsgBox(QStringLiteral("필수항목 : 요금타입은 필수항목입니다. 반드시 선택하여 주십시오.!"), vbCritical,
           QStringLiteral("요금타입"));
    CbPayType->setFocus();
    return false;
  }
  // Money that changes hands is booked on its day.
  if (!OptType(1)->isChecked() && codepicker::Tag(txtUpdate(0)).trimmed().isEmpty() &&
      !CheckRequired(txtUpdate(0), NoBlanks(LblTitle(0)->text())))
    return false;
  if (pboolAdd) {
    if (!LblDelayAmt->text().trimmed().isEmpty()) {
      // An unreadable figure counts as 0, so the question is asked for whatever amount was
      // entered. With 50,000 owed, 50,000 passes without a question and 60,000 asks.
      const qint64 owed = WholeWonValue(LblDelayAmt->text()).value_or(0);
      // A new payment may be meant to exceed what is owed (a deposit on a
      // settled order): the user is asked. Collecting a bill is an edit, and
      // the procedure refuses more than the bill holds.
      if (owed < amount &&
          MsgBox(QStringLiteral("미수금액 초과 : 등록하실 금액이 미수금액보다 초과 되었습니다. 그래도 계속 등록 하시겠습니까?"),
                 vbYesNo | vbCritical, QStringLiteral("미수금액 초과")) == vbNo) {
        txtUpdate(2)->setFocus();
        return false;
      }
    }
    // No balance read (no customer row) holds no points.
    if (codepicker::Tag(txtUpdate(1)).trimmed() == QLatin1String("65") && !txtUpdate(1)->text().isEmpty() &&
        amount > payment.points) {
      // Equal is enough: with a balance of 10,000, an amount of 10,000 passes and 10,001 stops
      // here.
      MsgBox(QStringLiteral("포인트 부족 : 정산하실 금액이 포인트 잔액보다 많습니다. 확인하여 주십시오.!!!"), vbCritical,
             QStringLiteral("포인트 부족"));
      return false;
    }
  }
  // Money taken or given back was taken or given some way: the cash book needs it.
  if (!OptType(1)->isChecked() && codepicker::Tag(txtUpdate(1)).trimmed().isEmpty()) {
    MsgBox(QStringLiteral("필수항목 : 수납방식은 필수항목입니다. 반드시 선택하여 주십시오.!"), vbCritical,
           QStringLiteral("수납방식"));
    // The field itself is read-only, so the focus goes to the button that can fill it.
    BtnSelect(0)->setFocus();
    return false;
  }
  return true;
}

// Packs the fields into one record and returns whether the procedure accepted it. It expects
// CheckRecord to have passed, as it reports nothing about missing values itself.
bool dlgUpdatePayment::WriteRecord() {
  cashbook::RentalPayment p;
  p.rentKey = payment.rentKey.toLongLong();
  p.payStatus = OptType(0)->isChecked() ? QStringLiteral("0") : OptType(1)->isChecked() ? QStringLiteral("1")
                                                                                         : QStringLiteral("2");
  // "     2024년" and " 03월" are trimmed and cut to "2024" and "03", giving "202403", the form
  // Sp_GetPayment takes apart again.
  p.reqMonth = CbMonth(0)->currentText().trimmed().left(4) + CbMonth(1)->currentText().trimmed().left(2);
  p.paidDt = codepicker::Tag(txtUpdate(0)).trimmed();
  p.payType = CbPayType->currentData().toLongLong();
  // Without a code paidType keeps its default. Converting the empty text would give 0, which would
  // pass for a code.
  if (const QString means = codepicker::Tag(txtUpdate(1)).trimmed(); !means.isEmpty()) p.paidType = means.toLongLong();
  p.paidAmt = WholeWonValue(txtUpdate(2)->text()).value_or(0);
  p.remark = txtMemo->toPlainText().trimmed();
  // An insert is tied to its order by rentKey, while an update finds its row by the OrderPayID
  // that the load put in record.key.
  return pboolAdd ? cashbook::InsertRentalPayment(p) : billing::UpdateRentalPayment(record.key.toLongLong(), p);
}

void dlgUpdatePayment::SaySaved() {
  // Uses the field's text because the sentence is meant for reading. SayDone adds the rest, which
  // differs between a new row and an edit.
  SayDone(txtUpdate(0)->text() + QStringLiteral("에 처리된 내역을 "), QStringLiteral("수납"));
}

