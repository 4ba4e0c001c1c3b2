/*
 * Builds the dialog that enters or changes one cash-book entry and carries it to the database. The
 * constructor makes the fields and wires their signals; the opener then fills them itself or has
 * Sp_GetCashPayment read a stored row into them. For a save, CheckRecord vets the fields,
 * WriteRecord copies them into a CashEntry for cashbook::SaveCashPayment, and SayNotWritten or
 * SaySaved reports the result. Date and payment means are held twice, as display text and as a
 * Tag, and the save reads the Tag. While gBusy is nonzero, handlers that test it return at once.
 */
#include "cashbook/dlgUpdateCash.h"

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
#include "customers/dlgSerchCustom.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateCash);

using namespace vb;

namespace {

const QString kTitleRow = QStringLiteral("   ---    계정과목   ---");

// The lambda runs during static initialisation, so the pickers' targets are registered before a
// dialog is built; the bool only carries the initialiser. The 4 is the index in txtUpdate.
const bool kUpdateCashPickerRows = [] {
  // The payment means from the code picker.
  codepicker::RegisterField<dlgUpdateCash>(QStringLiteral("dlgUpdateCash"), 4);
  // A trade partner as the counterpart: its key into the Tag, its name into the text.
  handback::Register<customerpicker::PickedRow>(handback::kPartner, QStringLiteral("dlgUpdateCash"),
                                                [](const customerpicker::PickedRow& row) {
                                                  if (auto* f = forms::Existing<dlgUpdateCash>()) {
                                                    // Cells count from 1: for the cells 12, empty,
                                                    // empty, name, Cell(1) is 12 and Cell(4) the name.
                                                    // WriteRecord stores the text as the counterpart.
                                                    codepicker::SetTag(f->txtUpdate(1), row.Cell(1));
                                                    f->txtUpdate(1)->setText(row.Cell(4));
                                                  }
                                                });
  return true;
}();

// A null column gives an empty field, not 0, so an entry without VAT shows none; 30000 becomes
// 30,000.
QString AmountText(const QVariant& v) { return v.isNull() ? QString() : FormatAmount(v.toString(), QStringLiteral("#,###,###")); }

}  // namespace

dlgUpdateCash::dlgUpdateCash() : EditorForm(QStringLiteral("dlgUpdateCash"), true) {
  SetCaption(QStringLiteral("현금출납 등록"));
  auto* root = new QVBoxLayout(this);
  PLTitle = AddBanner(root, QStringLiteral("현금출납 등록"), QString(),
                      new QLabel(QStringLiteral("(수입, 지출을 구분하여 등록하여 주십시오.!)"), this));
  LblKey = NamedLabel(QStringLiteral("1. 출납정보"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  for (int i = 0; i <= 4; ++i) {
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
  }
  // The content needs several lines and so cannot sit in the QLineEdit array, yet it takes the
  // name with index 5 so that openers address it like the others.
  txtRemark = new QPlainTextEdit(this);
  txtRemark->setObjectName(forms::ControlName("txtUpdate", 5));
  txtRemark->setFixedHeight(70);
  for (int i : {1, 2, 3}) PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
  PLtxtBack.Set(5, FieldPanel(txtRemark, this));
  for (int i : {1, 2, 3, 5}) PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));

  OptType.Set(0, new QRadioButton(QStringLiteral(" 수  입"), this));
  OptType.Set(1, new QRadioButton(QStringLiteral(" 지 출"), this));
  for (int i : {0, 1}) OptType(i)->setObjectName(forms::ControlName("OptType", i));
  // Checked before the toggled signals are connected below, so the default kind does not query the
  // database from the constructor.
  OptType(0)->setChecked(true);
  CbType = new QComboBox(this);
  CbType->setObjectName(QStringLiteral("CbType"));
  Check1 = new QCheckBox(QStringLiteral("부가세(10%)"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  BtnDtSelect.Set(0, new QPushButton(QStringLiteral("▼"), this));
  BtnCashCode = new QPushButton(QStringLiteral("계정과목 관리"), this);
  BtnSelect.Set(1, new QPushButton(QStringLiteral("선택"), this));
  BtnCancel.Set(1, new QPushButton(QStringLiteral("취소"), this));
  for (int i : {2, 4}) LblTitle.Set(i, new QLabel(this));
  LblTitle(2)->setText(QStringLiteral("수입금액"));
  LblTitle(4)->setText(QStringLiteral("결재방식"));

  auto* grid = new QGridLayout;
  auto row = [&](int r, const QString& label, QList<QWidget*> widgets, QWidget* labelWidget = nullptr) {
    grid->addWidget(labelWidget ? labelWidget : new QLabel(label, this), r, 0);
    auto* cell = new QHBoxLayout;
    for (QWidget* w : widgets) cell->addWidget(w, w == widgets.first() ? 1 : 0);
    grid->addLayout(cell, r, 1);
  };
  row(0, QStringLiteral("일   시"), {txtUpdate(0), BtnDtSelect(0)});
  // Adding the buttons to this layout makes kinds their parent. Qt keeps radio buttons of one
  // parent exclusive, so they form a group of their own.
  auto* kinds = new QWidget(this);
  auto* kindsLay = new QHBoxLayout(kinds);
  kindsLay->setContentsMargins(0, 0, 0, 0);
  kindsLay->addWidget(OptType(0));
  kindsLay->addWidget(OptType(1));
  kindsLay->addStretch();
  row(1, QStringLiteral("구   분"), {kinds});
  row(2, QStringLiteral("계정과목"), {CbType, BtnCashCode});
  row(3, QStringLiteral("거래대상"), {PLtxtBack(1)});
  row(4, QString(), {PLtxtBack(2)}, LblTitle(2));
  row(5, QString(), {PLtxtBack(3)}, Check1);
  row(6, QString(), {txtUpdate(4), BtnSelect(1), BtnCancel(1)}, LblTitle(4));
  row(7, QStringLiteral("내    용"), {PLtxtBack(5)});
  root->addLayout(grid);

  monthView = AddCalendarPanel();
  AddSaveCloseRow(root);

  // The date is set through the calendar; the payment means by the picker.
  txtUpdate(0)->setReadOnly(true);
  GreyField(txtUpdate(0));
  GreyField(txtUpdate(4));
  InstallByteLimit(txtUpdate(1), 50);
  for (int i : {2, 3}) InstallWholeWonField(txtUpdate(i));
  // Text set under a BusyGuard, as when Sp_GetCashPayment loads an entry, skips this limit; it
  // applies to edits made afterwards.
  connect(txtRemark, &QPlainTextEdit::textChanged, this, [this] {
    if (gBusy == 0) LimitBytes(txtRemark, 100);
  });
  for (int i : {1, 2, 3}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  InstallFocusTint(txtRemark, PLtxtBack(5));
  SetInputMode(txtUpdate(1), InputMode::Korean);
  SetInputMode(txtRemark, InputMode::Korean);
  for (QWidget* w : {static_cast<QWidget*>(CbType), static_cast<QWidget*>(txtRemark), static_cast<QWidget*>(monthView)})
    w->installEventFilter(this);
  for (int i = 0; i <= 4; ++i) txtUpdate(i)->installEventFilter(this);

  // A switch toggles both buttons, one off and one on; acting on the one turned on loads the list
  // once. toggled also fires for setChecked, so an opener that switches the kind in code gets the
  // matching items.
  for (int i : {0, 1})
    connect(OptType(i), &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) OptType_Click(i);
    });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(BtnDtSelect(0), &QPushButton::clicked, this, [this] { BtnDtSelect_Click(); });
  connect(BtnSelect(1), &QPushButton::clicked, this, [this] { BtnSelect_Click(); });
  connect(BtnCancel(1), &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
  connect(BtnCashCode, &QPushButton::clicked, this, [this] { BtnCashCode_Click(); });
  connect(monthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  connect(monthView, &QCalendarWidget::activated, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // Today, unless an opener sets another date before the dialog shows.
  SetDate(appclock::Today());
  resize(520, 520);
}

// Refills only CbType, for the kind now checked, so values an opener has already put in the other
// fields stay.
void dlgUpdateCash::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    DBOpenConnectionWithRetry();
    SetComboCashCode(CbType, QString(), kTitleRow, OptType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1"),
                     QString());
    DBCloseAll();
  });
}

// Sets both forms of the date: Tag 2024-03-05 for the save, text 2024년 03월 05일 화요일 for the user.
void dlgUpdateCash::SetDate(const QDate& date) {
  const QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
  txtUpdate(0)->setProperty("Tag", iso);
  txtUpdate(0)->setText(DateWithWeekday(iso));
}

// Load() comes before the fill because Form_Load refills CbType and would replace the entry's
// item. The BusyGuard then keeps OptType_Click out when the kind is checked, so the label and the
// list are set by hand here. When no row is found record.key is not filled, and CheckRecord later
// refuses the save.
void dlgUpdateCash::Sp_GetCashPayment(int CashCd) {
  if (gBusy != 0) return;
  Load();
  BusyGuard busy;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (!DBOpenRecordset(QStringLiteral("SELECT C.CashCd, C.CashDt, C.CashType, C.CashTypeCd, C.CashPayType, "
                                        "(SELECT B.Value1 FROM BasicCode B WHERE B.BasicCd = C.CashPayType) AS CashPayTypeNm, "
                                        "C.CashIAmt, C.CashOAmt, C.TaxAmt, C.CashTargetNm, C.Remark "
                                        "FROM CashPayment C WHERE C.CashCd = ?"),
                         {CashCd}))
      return;
    adodb::Recordset& rs = *gAdoRs;
    if (rs.Eof()) {
      DBErrorMessage(adodb::kErrProcedure, cashbook::kCashEntryGoneMessage);
      return;
    }
    record.key = rs.Text(QStringLiteral("CashCd")).trimmed();
    const bool income = rs.Text(QStringLiteral("CashType")).trimmed() == QLatin1String("0");
    OptType(income ? 0 : 1)->setChecked(true);
    const QString day = rs.Text(QStringLiteral("CashDt")).trimmed();
    txtUpdate(0)->setProperty("Tag", day);
    txtUpdate(0)->setText(DateWithWeekday(day));
    txtUpdate(1)->setText(rs.Text(QStringLiteral("CashTargetNm")).trimmed());
    txtUpdate(2)->setText(AmountText(rs.Value(income ? QStringLiteral("CashIAmt") : QStringLiteral("CashOAmt"))));
    txtUpdate(3)->setText(AmountText(rs.Value(QStringLiteral("TaxAmt"))));
    txtUpdate(4)->setText(rs.Text(QStringLiteral("CashPayTypeNm")).trimmed());
    txtUpdate(4)->setProperty("Tag", rs.Text(QStringLiteral("CashPayType")).trimmed());
    txtRemark->setPlainText(rs.Text(QStringLiteral("Remark")).trimmed());
    LblTitle(2)->setText(income ? QStringLiteral("수입금액") : QStringLiteral("지출금액"));
    // Every item of both kinds, the entry's own first.
    SetComboCashCode(CbType, rs.Text(QStringLiteral("CashTypeCd")).trimmed(), QString(), QString(), QString());
    DBCloseAll();
  });
}

// Swaps the list for the items of the chosen kind under the title row; an item chosen before is
// lost and must be chosen again before a save.
void dlgUpdateCash::OptType_Click(int index) {
  if (gBusy != 0) return;
  LblTitle(2)->setText(index == 0 ? QStringLiteral("수입금액") : QStringLiteral("지출금액"));
  BusyGuard busy(this);
  Trap([&] {
    DBOpenConnectionWithRetry();
    SetComboCashCode(CbType, QString(), kTitleRow, index == 0 ? QStringLiteral("0") : QStringLiteral("1"), QString());
    DBCloseAll();
  });
}

// Works out the VAT once, at the click: an amount of 12,345 gives 1,235. Unticking, or an amount
// that does not read as whole won, leaves the VAT field as it is.
void dlgUpdateCash::Check1_Click() {
  if (gBusy != 0 || !Check1->isChecked()) return;
  if (const auto amount = WholeWonValue(txtUpdate(2)->text()))
    txtUpdate(3)->setText(FormatAmount(QString::number(VatOnTop(*amount)), QStringLiteral("#,###,###")));
}

void dlgUpdateCash::BtnDtSelect_Click() {
  if (gBusy != 0) return;
  ToggleCalendarPanel(PlMonthView, monthView, txtUpdate(0)->property("Tag").toString());
}

void dlgUpdateCash::MonthView_DateClick(const QDate& date) {
  SetDate(date);
  PlMonthView->hide();
  CbType->setFocus();
}

void dlgUpdateCash::btnMonthView_Click(int index) {
  if (index == 0) MonthView_DateClick(appclock::Today());
  else PlMonthView->hide();
}

// The choice comes back through the field registered under this form name, so nFrmNm must match
// the name given to RegisterField. The focus moves on even if the picker was closed without a
// choice.
void dlgUpdateCash::BtnSelect_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("03"));
    picker.nFrmNm = QStringLiteral("dlgUpdateCash");
    picker.TxtSerch->setText(txtUpdate(4)->text());
    picker.ShowModal();
  });
  txtRemark->setFocus();
}

// The Tag has to go with the text: WriteRecord reads the Tag, and one left behind would save
// payment means the field no longer shows.
void dlgUpdateCash::BtnCancel_Click() {
  txtUpdate(4)->clear();
  codepicker::SetTag(txtUpdate(4), QString());
}

void dlgUpdateCash::BtnCashCode_Click() {
  if (gBusy != 0) return;
  // The chart of accounts changes under the cash book's right, as from its list.
  if (!ShowCashCodes()) return;
  txtUpdate(1)->setFocus();
}

// Makes Enter walk the form from the account item through counterpart, amount and VAT to the
// payment means; on the date and the payment means it opens the calendar or the picker. Returning
// true keeps the key from the widget itself; other events go on to Form.
bool dlgUpdateCash::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnterPress(e)) {
    if (watched == txtUpdate(0)) {
      BtnDtSelect_Click();
      return true;
    }
    if (watched == CbType) {
      txtUpdate(1)->setFocus();
      return true;
    }
    for (int i : {1, 2, 3})
      if (watched == txtUpdate(i)) {
        txtUpdate(i + 1)->setFocus();
        SelectAllText(txtUpdate(i + 1));
        return true;
      }
    if (watched == txtUpdate(4)) {
      BtnSelect_Click();
      return true;
    }
    if (watched == txtRemark) {
      int k = kKeyEnter;
      EnterNewLine(k, txtRemark);
      return true;
    }
    if (watched == monthView) {
      MonthView_DateClick(monthView->selectedDate());
      return true;
    }
  }
  return Form::eventFilter(watched, e);
}

bool dlgUpdateCash::CheckRecord() {
  if (!CheckRequired(txtUpdate(0), QStringLiteral("일시"))) return false;
  // An amount of 0 is no entry: it asks for the amount as an empty field does.
  if (const auto amount = WholeWonValue(txtUpdate(2)->text()); !amount || *amount <= 0) txtUpdate(2)->clear();
  // The label follows the kind, so the message names 수입금액 or 지출금액.
  if (!CheckRequired(txtUpdate(2), LblTitle(2)->text().remove(u' '))) return false;
  // A negative index means nothing is selected; the title row is recognised by its data, not its
  // text.
  if (CbType->currentIndex() < 0 || CbType->currentData().toInt() == kComboTitleData) {
    MsgBox(QStringLiteral("계정과목 : 계정과목을 선택하여 주십시오.!"), vbOKOnly + vbCritical, QStringLiteral("현금출납"));
    CbType->setFocus();
    return false;
  }
  if (!pboolAdd && record.key.trimmed().isEmpty()) {
    // The entry never loaded: there is nothing to change.
    MsgBox(cashbook::kCashEntryGoneMessage, vbOKOnly + vbCritical, QStringLiteral("현금출납"));
    return false;
  }
  // Forgets the refusal of an earlier try; otherwise a later failure of another sort would show
  // the old owner's message.
  refused_.reset();
  return true;
}

// For a new entry the empty key converts to 0. An empty VAT field or payment-means Tag leaves its
// member unset instead of 0.
bool dlgUpdateCash::WriteRecord() {
  cashbook::CashEntry e;
  e.cashDt = txtUpdate(0)->property("Tag").toString().trimmed();
  e.cashType = OptType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
  e.cashTypeCd = CbType->currentData().toLongLong();
  e.amount = WholeWonValue(txtUpdate(2)->text());
  e.taxAmt = WholeWonValue(txtUpdate(3)->text());
  if (const QString means = codepicker::Tag(txtUpdate(4)).trimmed(); !means.isEmpty()) e.payType = means.toLongLong();
  e.targetNm = txtUpdate(1)->text();
  e.remark = txtRemark->toPlainText();
  // What an owner booked stays as it booked it: the writer refuses, and the
  // refusal is shown once the transaction has let the file go.
  cashbook::CashOwner owner = cashbook::CashOwner::None;
  if (cashbook::SaveCashPayment(e, record.key.trimmed().toLongLong(), pboolAdd, &owner)) return true;
  // None here means the write failed for some other reason; refused_ stays empty and SayNotWritten
  // shows no message.
  if (owner != cashbook::CashOwner::None) refused_ = owner;
  return false;
}

void dlgUpdateCash::SayNotWritten() {
  if (refused_) MsgBox(cashbook::OwnedEntryMessage(*refused_), vbOKOnly + vbCritical, QStringLiteral("현금출납"));
}

// The first text goes into the sentence and so carries its particle and trailing space; the second
// begins the title, as in 현금출납정보 등록완료.
void dlgUpdateCash::SaySaved() { SayDone(QStringLiteral("현금출납정보를 "), QStringLiteral("현금출납정보")); }
