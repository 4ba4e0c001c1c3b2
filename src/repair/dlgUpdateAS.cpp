/*
 * Runs the editor of one repair case: it builds the window, fills it for a new or a stored case,
 * checks it and writes it through an insert or an update procedure. A chosen customer, item or
 * code shows its name in a field while its key sits in that field's Tag, and saving reads the Tag.
 * Handlers that follow text changes stand back while gBusy is set, so filling the window by code
 * does not set off the typing rules. CheckRecord has to pass before WriteRecord, which does no
 * checking itself. The receipt prints from the stored row and so needs a saved case.
 */
#include "repair/dlgUpdateAS.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "customers/dlgSerchCustom.h"
#include "goods/dlgGoodSelect.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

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

FORM_FACTORY(dlgUpdateAS);

using namespace vb;

namespace {

// The name under which the window asks the customer and goods finders for a pick, and under which
// the goods hand-back is registered; both sides must use the same text.
const QString kRepairCaseForm = QStringLiteral("dlgUpdateAS");
const QString kRepairCaseModule = QStringLiteral("B0006");
// Both the index of the done button in OptStatus and, as text, the status that WriteRecord stores.
constexpr int kRepairCaseDone = 2;

// The code fields and their groups, picker keys and the field that takes the
// focus after a pick.
struct RepairCodeField {
  // Index into txtUpdate; the field shows the code's name and keeps the code in its Tag.
  int field;
  const char* group;
  // Passed to the code picker as nFrmNm and registered below with the same field, so a pick finds
  // its way back.
  const char* key;
};
// The position is the index of BtnSelect and BtnCancel: button 1 serves txtUpdate(6), the
// processing result. A new row needs its buttons, and the range checks of both handlers widened.
const RepairCodeField kRepairCodeFields[] = {
    {2, "58", "dlgUpdateAS_02"}, {6, "59", "dlgUpdateAS_06"}, {9, "03", "dlgUpdateAS_09"}};

// Dates and the field each moves on to; the calendar panel's Tag names them.
const int kRepairDateFields[] = {0, 4, 11};
// Runs parallel to kRepairDateFields: slot 1 is the date in field 4 and moves on to its time in
// field 5. Change both arrays together.
const int kRepairDateNext[] = {1, 5, 12};

// The value is of no interest; its initialiser does the registering when the program loads. It
// reads kRepairCaseForm and kRepairCodeFields, so it must stay below them: objects of one source
// file are initialised in the order of their definition.
const bool kRepairCasePickerRows = [] {
  for (const RepairCodeField& c : kRepairCodeFields)
    codepicker::RegisterField<dlgUpdateAS>(QString::fromLatin1(c.key), c.field);
  // The goods finder's pick comes back through this entry and is written into the window that is
  // already there, not into a new one.
  handback::Register<goodspicker::PickedGoods>(handback::kGoods, kRepairCaseForm,
                                               [](const goodspicker::PickedGoods& picked) {
                                                 goodspicker::WriteRepairCase(forms::Existing<dlgUpdateAS>(), picked);
                                               });
  return true;
}();

// NULL stays a blank field, so an amount never entered is told apart from a stored amount.
QString RepairWon(const QVariant& v) {
  return v.isNull() ? QString() : FormatAmount(v.toString(), QStringLiteral("#,###,###"));
}

// A key or code as the procedure takes it: NULL when blank.
QVariant RepairKeyOrNull(const QString& text) {
  // Text that is not a number would become 0, not NULL, because toLongLong gives 0 on failure;
  // callers pass Tags, which hold codes or nothing.
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
}

// A staff or branch combo: NULL on its title row or with nothing chosen.
QVariant RepairComboKey(const QComboBox* c) {
  // Index -1 is no choice and 0 the title row, so real entries start at 1 and carry their code as
  // item data.
  return c->currentIndex() < 1 ? QVariant() : QVariant(c->currentData().toLongLong());
}

// An amount field that yields no whole number is stored as NULL rather than as 0.
QVariant RepairAmount(const QLineEdit* box) {
  const std::optional<qint64> v = WholeWonValue(box->text());
  return v ? QVariant(*v) : QVariant();
}

}  // namespace

// Builds the controls first, then the typing rules, then the event filters and click handlers,
// since each later step takes controls made by an earlier one. Control arrays keep fixed index
// numbers, with gaps, and the rest of the class addresses the fields by these numbers.
dlgUpdateAS::dlgUpdateAS() : EditorForm(kRepairCaseForm, true) {
  SetCaption(QStringLiteral("수리내역 등록"));
  auto* root = new QVBoxLayout(this);
  Label5 = NamedLabel(QStringLiteral("(해당 상품에 대한 수리(AS)를 등록시 상품상태가 '수리중'으로 변경됩니다.)"),
                      QStringLiteral("Label5"));
  PLTitle = AddBanner(root, QStringLiteral("수리내역 등록"), QStringLiteral("PLTitle"), Label5);

  // Makes one sunken display label and files it under its index in PLRent; Sp_Get_AS fills the
  // labels by the same numbers, for instance 8 for the mobile phone that BtnSMS_Click reads.
  auto panel = [this](int index) {
    auto* l = new QLabel(this);
    l->setObjectName(forms::ControlName("PLRent", index));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    PLRent.Set(index, l);
    return l;
  };

  // 1. 기본정보
  LblKey = NamedLabel(QStringLiteral("1. 기본정보"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);
  auto* basic = new QGridLayout;
  root->addLayout(basic);
  // The order is the stored status: the button at index 2 is the done state, so captions may not
  // be rearranged freely.
  static const char* const statusCaptions[] = {" 접 수", " 진행중", " 완 료", " 보 류", " 취 소"};
  auto* statusRow = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    OptStatus.Set(i, new QRadioButton(QString::fromUtf8(statusCaptions[i]), this));
    OptStatus(i)->setObjectName(forms::ControlName("OptStatus", i));
    statusRow->addWidget(OptStatus(i));
  }
  statusRow->addStretch();
  OptStatus(0)->setChecked(true);
  basic->addWidget(new QLabel(QStringLiteral("처리상태"), this), 0, 0);
  basic->addLayout(statusRow, 0, 1, 1, 3);
  LblTitle11.Set(2, new QLabel(QStringLiteral("접수번호"), this));
  LblTitle11(2)->setObjectName(forms::ControlName("LblTitle11", 2));
  // A new case has no number to show yet; Sp_Get_AS shows the label once a stored case is read.
  LblTitle11(2)->hide();
  basic->addWidget(LblTitle11(2), 0, 4);
  basic->addWidget(panel(0), 0, 5);
  for (int i : {0, 1}) {
    TxtSerch.Set(i, new QLineEdit(this));
    TxtSerch(i)->setObjectName(forms::ControlName("TxtSerch", i));
    InstallByteLimit(TxtSerch(i), 50);
    ArrayButton(BtnSerch, "BtnSerch", i, QStringLiteral("찾기"));
  }
  BtnSMS = new QPushButton(QStringLiteral("SMS"), this);
  BtnSMS->setObjectName(QStringLiteral("BtnSMS"));
  BtnSMS->setAutoDefault(false);
  basic->addWidget(new QLabel(QStringLiteral("※ 고객성명"), this), 1, 0);
  basic->addWidget(FieldRow({TxtSerch(0), BtnSerch(0)}), 1, 1);
  basic->addWidget(new QLabel(QStringLiteral("주민/사업"), this), 1, 2);
  basic->addWidget(panel(3), 1, 3);
  basic->addWidget(new QLabel(QStringLiteral("사업자명"), this), 1, 4);
  basic->addWidget(panel(6), 1, 5);
  basic->addWidget(new QLabel(QStringLiteral("전화번호"), this), 2, 0);
  basic->addWidget(panel(7), 2, 1);
  basic->addWidget(new QLabel(QStringLiteral("휴대번호"), this), 2, 2);
  basic->addWidget(FieldRow({panel(8), BtnSMS}), 2, 3);
  basic->addWidget(new QLabel(QStringLiteral("팩스번호"), this), 2, 4);
  basic->addWidget(panel(10), 2, 5);
  basic->addWidget(new QLabel(QStringLiteral("※ 상품선택"), this), 3, 0);
  basic->addWidget(FieldRow({TxtSerch(1), BtnSerch(1)}), 3, 1);
  basic->addWidget(new QLabel(QStringLiteral("상품번호"), this), 3, 2);
  basic->addWidget(panel(5), 3, 3);
  basic->addWidget(new QLabel(QStringLiteral("시리얼넘버"), this), 3, 4);
  basic->addWidget(panel(9), 3, 5);

  // 2. 접수정보 and 3. 처리정보
  for (int i = 0; i <= 13; ++i) {
    // Fields 3 and 7 are the two multi-line texts, made below as txtReceipt and txtResult. They
    // have no entry in txtUpdate, so loops over the whole range must skip them.
    if (i == 3 || i == 7) continue;
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
  }
  // Carries the object name of index 3 although it lives outside the array, which keeps the
  // numbering of the control names whole.
  txtReceipt = new QPlainTextEdit(this);
  txtReceipt->setObjectName(forms::ControlName("txtUpdate", 3));
  txtResult = new QPlainTextEdit(this);
  txtResult->setObjectName(forms::ControlName("txtUpdate", 7));
  for (QPlainTextEdit* m : {txtReceipt, txtResult}) m->setFixedHeight(56);
  for (int i : {1, 5, 8, 12, 13}) {
    PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
    InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  }
  PLtxtBack.Set(3, FieldPanel(txtReceipt, this));
  PLtxtBack.Set(7, FieldPanel(txtResult, this));
  InstallFocusTint(txtReceipt, PLtxtBack(3));
  InstallFocusTint(txtResult, PLtxtBack(7));
  for (int i : {1, 3, 5, 7, 8, 12, 13}) PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));
  for (int i : {0, 1}) {
    CbAdmin.Set(i, new QComboBox(this));
    CbAdmin(i)->setObjectName(forms::ControlName("CbAdmin", i));
    CbAgent.Set(i, new QComboBox(this));
    CbAgent(i)->setObjectName(forms::ControlName("CbAgent", i));
    ArrayButton(PlTime, "PlTime", i, QStringLiteral("HH:MM형식"))->setFlat(true);
  }
  for (int i : {0, 1, 2}) {
    ArrayButton(BtnDtSelect, "BtnDtSelect", i, QStringLiteral("▼"));
    ArrayButton(BtnDtCancel, "BtnDtCancel", i, QStringLiteral("×"));
    ArrayButton(BtnSelect, "BtnSelect", i, QStringLiteral("…"));
    ArrayButton(BtnCancel, "BtnCancel", i, QStringLiteral("×"));
  }
  for (int i : {0, 4, 11}) {
    GreyField(txtUpdate(i));
    txtUpdate(i)->setAlignment(Qt::AlignCenter);
  }
  for (int i : {2, 6, 9, 10}) GreyField(txtUpdate(i));
  for (int i : {1, 5}) txtUpdate(i)->setAlignment(Qt::AlignCenter);
  txtUpdate(10)->setReadOnly(true);
  // Appended to the present style, because setStyleSheet replaces the whole sheet and would drop
  // what GreyField may have set.
  txtUpdate(10)->setStyleSheet(txtUpdate(10)->styleSheet() + QStringLiteral(" color: rgb(192, 0, 0);"));
  for (int i : {8, 10, 12}) txtUpdate(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* detail = new QGridLayout;
  root->addWidget(new QLabel(QStringLiteral("2. 접수정보"), this));
  root->addLayout(detail);
  // Takes `detail` by reference, so the grid it fills can be switched between the two sections.
  auto pair = [&](int row, int col, const QString& label, QWidget* w) {
    detail->addWidget(new QLabel(label, this), row, col);
    detail->addWidget(w, row, col + 1);
  };
  pair(0, 0, QStringLiteral("※ 접수일시"), FieldRow({txtUpdate(0), BtnDtSelect(0), BtnDtCancel(0)}));
  pair(0, 2, QStringLiteral("접수시간"), FieldRow({PLtxtBack(1), PlTime(0)}));
  pair(1, 0, QStringLiteral("접 수 자"), CbAdmin(0));
  pair(1, 2, QStringLiteral("접수항목"), FieldRow({txtUpdate(2), BtnSelect(0), BtnCancel(0)}));
  pair(2, 0, QStringLiteral("영 업 소"), CbAgent(0));
  pair(3, 0, QStringLiteral("접수내용"), PLtxtBack(3));
  // The pair call has put the panel into a single column; adding it again moves it to the same row
  // spanning three columns, as Qt takes a widget out of its old cell first.
  detail->addWidget(PLtxtBack(3), 3, 1, 1, 3);
  auto* processing = new QGridLayout;
  root->addWidget(new QLabel(QStringLiteral("3. 처리정보"), this));
  root->addLayout(processing);
  // From here on pair() fills the processing grid; without this line the rows below would land on
  // top of the receipt section.
  detail = processing;
  // The processing date uses date button 2 and the payment date button 1, not the order on screen;
  // RepairDateSlot turns the button number into the date's slot.
  pair(0, 0, QStringLiteral("처리일시"), FieldRow({txtUpdate(4), BtnDtSelect(2), BtnDtCancel(2)}));
  pair(0, 2, QStringLiteral("처리시간"), FieldRow({PLtxtBack(5), PlTime(1)}));
  pair(1, 0, QStringLiteral("처 리 자"), CbAdmin(1));
  pair(1, 2, QStringLiteral("처리결과"), FieldRow({txtUpdate(6), BtnSelect(1), BtnCancel(1)}));
  pair(2, 0, QStringLiteral("영 업 소"), CbAgent(1));
  pair(3, 0, QStringLiteral("처리내용"), PLtxtBack(7));
  detail->addWidget(PLtxtBack(7), 3, 1, 1, 3);
  pair(4, 0, QStringLiteral("처리비용"), PLtxtBack(8));
  pair(4, 2, QStringLiteral("결재방식"), FieldRow({txtUpdate(9), BtnSelect(2), BtnCancel(2)}));
  pair(5, 0, QStringLiteral("미수금액"), txtUpdate(10));
  pair(5, 2, QStringLiteral("입금일시"), FieldRow({txtUpdate(11), BtnDtSelect(1), BtnDtCancel(1)}));
  pair(6, 0, QStringLiteral("입금금액"), PLtxtBack(12));
  pair(6, 2, QStringLiteral("비고사항"), PLtxtBack(13));

  AddRegDateLines(LblRegDt, root);

  MonthView = AddCalendarPanel();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ArrayButton(BtnFunc, "BtnFunc", 2, QStringLiteral("접 수 증")));
  connect(BtnFunc(2), &QPushButton::clicked, this, [this] { BtnFunc_Click(2); });
  AddSaveCloseTo(buttons);
  root->addLayout(buttons);

  // Typing rules.
  for (int i : {0, 1, 4, 5, 11}) InstallNumericKeys(txtUpdate(i));
  for (int i : {8, 12}) InstallWholeWonField(txtUpdate(i));
  for (int i : {2, 6, 9, 13}) InstallByteLimit(txtUpdate(i), 80);
  // textChanged also fires when code sets the text, so TypedDate checks gBusy before it moves the
  // focus. The same holds for TypedTime and FollowUnpaid.
  for (int i : {0, 4, 11})
    connect(txtUpdate(i), &QLineEdit::textChanged, this, [this, i] { TypedDate(i); });
  for (int i : {1, 5})
    connect(txtUpdate(i), &QLineEdit::textChanged, this, [this, i] { TypedTime(i); });
  for (QPlainTextEdit* m : {txtReceipt, txtResult}) {
    connect(m, &QPlainTextEdit::textChanged, this, [m] {
      // The limit is in bytes, not characters, so Korean text reaches it with fewer letters.
      if (gBusy == 0) LimitBytes(m, 500);
    });
    SetInputMode(m, InputMode::Korean);
  }
  // A change to the charge or to the payment alters the unpaid rest, so both lead to the same
  // calculation.
  for (int i : {8, 12}) connect(txtUpdate(i), &QLineEdit::textChanged, this, [this] { FollowUnpaid(); });
  // A name typed over a chosen customer or item names no record any more.
  for (int i : {0, 1})
    connect(TxtSerch(i), &QLineEdit::textEdited, this, [this, i] { codepicker::SetTag(TxtSerch(i), QString()); });

  // Has() passes over the gaps at 3 and 7; the two multi-line fields join in the next loop.
  for (int i = 0; i <= 13; ++i)
    if (txtUpdate.Has(i)) txtUpdate(i)->installEventFilter(this);
  for (QWidget* w : {static_cast<QWidget*>(txtReceipt), static_cast<QWidget*>(txtResult),
                     static_cast<QWidget*>(TxtSerch(0)), static_cast<QWidget*>(TxtSerch(1)),
                     static_cast<QWidget*>(CbAdmin(0)), static_cast<QWidget*>(CbAdmin(1)),
                     static_cast<QWidget*>(CbAgent(0)), static_cast<QWidget*>(CbAgent(1)),
                     static_cast<QWidget*>(MonthView)})
    w->installEventFilter(this);

  for (int i : {0, 1}) {
    connect(BtnSerch(i), &QPushButton::clicked, this, [this, i] { BtnSerch_Click(i); });
    connect(PlTime(i), &QPushButton::clicked, this, [this, i] { PlTime_Click(i); });
  }
  for (int i : {0, 1, 2}) {
    connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
    connect(BtnCancel(i), &QPushButton::clicked, this, [this, i] { BtnCancel_Click(i); });
    connect(BtnDtSelect(i), &QPushButton::clicked, this, [this, i] { BtnDtSelect_Click(i); });
    connect(BtnDtCancel(i), &QPushButton::clicked, this, [this, i] { BtnDtCancel_Click(i); });
  }
  connect(BtnSMS, &QPushButton::clicked, this, [this] { BtnSMS_Click(); });
  connect(MonthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // QCalendarWidget emits activated on Enter or a double click, so a date chosen that way takes
  // the same path as a single click.
  connect(MonthView, &QCalendarWidget::activated, this, [this](const QDate& d) { MonthView_DateClick(d); });
  resize(760, 700);
}

// Gives a new case its starting values: today, the present time and the combos. The guard keeps
// the date set here from moving the focus through TypedDate.
void dlgUpdateAS::Form_Load() {
  BusyGuard busy;
  MonthView->setSelectedDate(appclock::Today());
  // A stored case gets its fields and combos from Sp_Get_AS, so nothing is preset that it would
  // have to undo.
  if (!pboolAdd) return;
  txtUpdate(0)->setText(appclock::Today().toString(QStringLiteral("yyyy-MM-dd")));
  txtUpdate(1)->setText(appclock::Now().toString(QStringLiteral("HH:mm")));
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    // Code 0 means no branch and becomes an empty text; a branch user's own code goes to both
    // branch combos and both staff combos.
    const QString branch = gAgentCd == 0 ? QString() : QString::number(gAgentCd);
    SetComboAgent(CbAgent(0), branch, QStringLiteral("   --  접수 영업소 --"));
    SetComboAgent(CbAgent(1), branch, QStringLiteral("   --  처리 영업소 --"));
    SetComboAdmin(CbAdmin(0), QString(), QStringLiteral("    --   접수자  --"), branch);
    SetComboAdmin(CbAdmin(1), QString(), QStringLiteral("    --   처리자  --"), branch);
  });
  // Stands outside the trapped block, so the early return on a failed connection still reaches it.
  DBCloseAll();
}

// Reads one stored case into the window and keeps its key in record.key for the update and the
// receipt. It does not set pboolAdd, by which WriteRecord picks insert or update, so that flag
// must already say that this is no new case.
void dlgUpdateAS::Sp_Get_AS(int nASKey) {
  if (gBusy != 0) return;
  Load();
  BusyGuard busy(this);
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // A subselect that turns a code column into its name; %1 is the column of Good_AS and %2 the
    // name of the result. It serves the receipt item, the result and the payment type.
    const QString name = QStringLiteral("(SELECT Value1 FROM BasicCode WHERE BasicCd = P.%1) AS %2");
    // The left joins keep the case readable when its customer or item row is missing. In DelayAmt
    // a NULL amount counts as 0: a charge of 50000 with no payment gives 50000.
    if (!DBOpenRecordset(
            QStringLiteral("SELECT P.ASKey, P.ASStatus, P.ASNo, P.CustCd, C.CustNm, C.JuminNo, C.HPhoneNo, C.TelNo, "
                           "C.CorpNm, C.FaxNo, P.GoodCd, G.GoodNm, G.GoodMNo, G.SerialNo, P.S_Dt, P.S_Time, "
                           "P.S_SawonCd, P.S_AgentCd, P.S_ReceiptCd, ") +
                name.arg(QStringLiteral("S_ReceiptCd"), QStringLiteral("S_ReceiptNm")) +
                QStringLiteral(", P.S_Receipt, P.E_Dt, P.E_Time, P.E_SawonCd, P.E_AgentCd, P.E_ResultCd, ") +
                name.arg(QStringLiteral("E_ResultCd"), QStringLiteral("E_ResultNm")) +
                QStringLiteral(", P.E_Result, P.ResultAmt, P.PaidDt, P.PaidAmt, "
                               "COALESCE(P.ResultAmt, 0) - COALESCE(P.PaidAmt, 0) AS DelayAmt, P.Remark, P.PayType, ") +
                name.arg(QStringLiteral("PayType"), QStringLiteral("PayTypeNm")) +
                QStringLiteral(", (SELECT AdminNm FROM Admin WHERE AdminCd = P.AdminCd) AS RegAdminNm, P.RegDt, "
                               "(SELECT AdminNm FROM Admin WHERE AdminCd = P.UpdateAdminCd) AS UpdateAdminNm, P.EditDt "
                               "FROM Good_AS P LEFT JOIN Good_Sub G ON G.GoodCd = P.GoodCd "
                               "LEFT JOIN Customer C ON C.CustCd = P.CustCd WHERE P.ASKey = ?"),
            {nASKey}))
      return;
    adodb::Recordset& rs = *gAdoRs;
    // No row has this key, for instance because the case was deleted meanwhile; the user is told
    // and the fields are left as they were.
    if (rs.Eof()) {
      DBErrorMessage(adodb::kErrProcedure, kNoRowChangedMessage);
      return;
    }
    auto v = [&rs](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
    record.key = v("ASKey");
    const int status = v("ASStatus").toInt();
    // A status outside 0 to 4 falls back to the first button, as does text that is no number, for
    // which toInt gives 0.
    OptStatus(status >= 0 && status <= 4 ? status : 0)->setChecked(true);
    PLRent(0)->setText(v("ASNo"));
    TxtSerch(0)->setText(v("CustNm"));
    // The Tag set here is what WriteRecord saves. The setText before it does not clear it, because
    // textEdited fires on typing and not on changes made by code.
    codepicker::SetTag(TxtSerch(0), v("CustCd"));
    TxtSerch(1)->setText(v("GoodNm"));
    codepicker::SetTag(TxtSerch(1), v("GoodCd"));
    // The pairs name the label index and its column, and the indexes follow the labels' places in
    // the constructor rather than the order of the columns.
    const QList<QPair<int, const char*>> panels{{3, "JuminNo"}, {6, "CorpNm"},   {7, "TelNo"}, {8, "HPhoneNo"},
                                                {5, "GoodMNo"}, {9, "SerialNo"}, {10, "FaxNo"}};
    for (const auto& [i, column] : panels) PLRent(i)->setText(v(column));
    const QList<QPair<int, const char*>> texts{{0, "S_Dt"}, {1, "S_Time"}, {4, "E_Dt"}, {5, "E_Time"},
                                               {11, "PaidDt"}, {13, "Remark"}};
    for (const auto& [i, column] : texts) txtUpdate(i)->setText(v(column));
    const QList<std::tuple<int, const char*, const char*>> codes{
        {2, "S_ReceiptNm", "S_ReceiptCd"}, {6, "E_ResultNm", "E_ResultCd"}, {9, "PayTypeNm", "PayType"}};
    for (const auto& [i, nameColumn, codeColumn] : codes) {
      txtUpdate(i)->setText(v(nameColumn));
      // Name and code must be set together; a name without its code would be stored as NULL.
      codepicker::SetTag(txtUpdate(i), v(codeColumn));
    }
    txtReceipt->setPlainText(v("S_Receipt"));
    txtResult->setPlainText(v("E_Result"));
    // Reads the raw value instead of going through v(), since RepairWon needs to see the NULL that
    // text would hide.
    txtUpdate(8)->setText(RepairWon(rs.Value(QStringLiteral("ResultAmt"))));
    txtUpdate(12)->setText(RepairWon(rs.Value(QStringLiteral("PaidAmt"))));
    // Set from the query because FollowUnpaid does nothing while the window is busy.
    txtUpdate(10)->setText(RepairWon(rs.Value(QStringLiteral("DelayAmt"))));
    LblRegDt(0)->setText(QStringLiteral("등록일시 : ") + v("RegDt") + QStringLiteral(", 등록자 : ") + v("RegAdminNm"));
    LblRegDt(1)->setText(v("EditDt").isEmpty() ? QString()
                                               : QStringLiteral("수정일시 : ") + v("EditDt") +
                                                     QStringLiteral(", 수정자 : ") + v("UpdateAdminNm"));
    LblTitle11(2)->show();
    // A stored staff member or branch that the combos no longer list is held,
    // so the next save keeps it.
    const QString sAdmin = v("S_SawonCd"), eAdmin = v("E_SawonCd"), sAgent = v("S_AgentCd"), eAgent = v("E_AgentCd");
    // The staff lists go by the branch of the user at work, while the branch combos above get the
    // branch stored in the case.
    const QString branch = gAgentCd == 0 ? QString() : QString::number(gAgentCd);
    SetComboAgent(CbAgent(0), sAgent, QStringLiteral("   --  접수영업소 --"), StoredCode::Hold);
    SetComboAgent(CbAgent(1), eAgent, QStringLiteral("   --  처리영업소 --"), StoredCode::Hold);
    SetComboAdmin(CbAdmin(0), sAdmin, QStringLiteral("   --  접수자 --"), branch, StoredCode::Hold);
    SetComboAdmin(CbAdmin(1), eAdmin, QStringLiteral("   --  처리자 --"), branch, StoredCode::Hold);
  });
  DBCloseAll();
}

// Gives the index of the checked button, which is the status as stored, or 0 when none is checked.
int dlgUpdateAS::StatusIndex() const {
  for (int i = 0; i < 5; ++i)
    if (OptStatus(i)->isChecked()) return i;
  return 0;
}

// Recalculates the unpaid rest while the user types. An empty amount counts as 0: a charge of
// 50,000 and a payment of 30,000 leave 20,000, and a payment above the charge gives a negative
// rest. The result is for display; WriteRecord does not store it.
void dlgUpdateAS::FollowUnpaid() {
  if (gBusy != 0) return;
  const qint64 charge = WholeWonValue(txtUpdate(8)->text()).value_or(0);
  const qint64 paid = WholeWonValue(txtUpdate(12)->text()).value_or(0);
  txtUpdate(10)->setText(FormatAmount(QString::number(charge - paid), QStringLiteral("#,###,###")));
}

// Moves on to the field after a date as soon as the typed date is complete. The limit of 10 is the
// length of "YYYY-MM-DD".
void dlgUpdateAS::TypedDate(int index) {
  if (gBusy != 0) return;
  QLineEdit* box = txtUpdate(index);
  LimitBytes(box, 10);
  if (!TypedDateComplete(box)) return;
  for (int i = 0; i < 3; ++i)
    if (kRepairDateFields[i] == index) {
      QLineEdit* next = txtUpdate(kRepairDateNext[i]);
      next->setFocus();
      // With the text selected, the next keystroke replaces what the field held.
      SelectAllText(next);
    }
}

void dlgUpdateAS::TypedTime(int index) {
  if (gBusy != 0) return;
  QLineEdit* box = txtUpdate(index);
  // Up to three characters are left alone so that the user can go on typing; "0930" is passed on
  // at its fourth digit. The limit of 5 below is the length of "HH:MM".
  if (box->text().trimmed().size() > 3) MaskDigitsInput(box);
  LimitBytes(box, 5);
}

void dlgUpdateAS::FuncButton(int index) {
  if (index == 2) {
    const QString key = record.key.trimmed();
    // The key is what PrintReceipt looks up, so a case without one has nothing to print.
    if (key.isEmpty()) {
      MsgBox(QStringLiteral("접수증 : 저장된 접수내역만 접수증을 출력하실수 있습니다. 먼저 저장하여 주십시오."),
             vbOKOnly + vbExclamation, QStringLiteral("수리 접수증"));
      return;
    }
    if (!CheckRightPrint(kRepairCaseModule)) return;
    // The receipt is read from the database by key: changes on the screen that are not yet saved
    // do not appear on it.
    PrintReceipt(key.toInt());
  }
}

// A done case needs its processing date, time and result, while other states pass at once. The
// chain stops at the first field that fails, so the user gets one message at a time.
bool dlgUpdateAS::CompletionValid() {
  if (StatusIndex() != kRepairCaseDone) return true;
  return CheckRequired(txtUpdate(4), QStringLiteral("처리일시")) &&
         CheckRequired(txtUpdate(5), QStringLiteral("처리시간")) &&
         CheckRequired(txtUpdate(6), QStringLiteral("처리결과"));
}

// Checks in the order required fields, chosen item, form of dates and times, then the order of
// receipt and processing. The comparison comes last because it relies on texts that already have
// their full form.
bool dlgUpdateAS::ValuesValid() {
  if (!CheckRequired(txtUpdate(0), QStringLiteral("접수일시")) ||
      !CheckRequired(txtUpdate(1), QStringLiteral("접수시간")) ||
      !CheckRequired(txtUpdate(2), QStringLiteral("접수제목")))
    return false;
  // Tests the Tag and not the text: a typed name that was never picked has no key to store.
  if (codepicker::Tag(TxtSerch(1)).trimmed().isEmpty()) {
    MsgBox(QStringLiteral("필수항목 : 수리하실 상품을 반드시 선택하여 주십시오.!!!"), vbOKOnly + vbInformation,
           QStringLiteral("수리처리"));
    TxtSerch(1)->setFocus();
    return false;
  }
  // The lists compare dates and times as text: only whole ones are stored.
  for (int i : {0, 4, 11})
    if (!CheckDateText(txtUpdate(i))) return false;
  for (int i : {1, 5})
    if (!CheckTimeText(txtUpdate(i))) return false;
  // Whole dates and times, "YYYY-MM-DD" and "HH:MM", compare as text.
  const QString processed = txtUpdate(4)->text().trimmed();
  if (!processed.isEmpty()) {
    // Without a processing time the day alone tells.
    const QString time = txtUpdate(5)->text().trimmed();
    const QString at = time.isEmpty() ? processed : processed + u' ' + time;
    const QString received = txtUpdate(0)->text().trimmed() + u' ' + txtUpdate(1)->text().trimmed();
    // The receipt is cut to the length of the processing text. Received "2024-03-05 14:30" and
    // processed "2024-03-05" without a time compares equal and passes; processed "2024-03-05
    // 14:00" is earlier and is refused. The same minute passes.
    if (at < received.left(at.size())) {
      MsgBox(QStringLiteral("잘못된 처리일시 : 처리일시가 접수일시보다 이전입니다. 다시 확인하여 주십시오."),
             vbOKOnly + vbExclamation, QStringLiteral("처리일시"));
      txtUpdate(4)->setFocus();
      return false;
    }
  }
  return CompletionValid();
}

void dlgUpdateAS::AskCompletion(const QString& text) {
  const int status = StatusIndex();
  // Asks for received and running cases. Held and cancelled ones keep the state the user gave
  // them, and a done case has nothing left to ask.
  if (status != 0 && status != 1) return;
  if (MsgBox(text, vbYesNo + vbQuestion, Caption()) == vbYes) OptStatus(kRepairCaseDone)->setChecked(true);
}

// Runs the checks, then offers to set the case to done when a processing date or result is
// present. A Yes to the first question also prevents the second, since AskCompletion then finds
// the status done; after a No the second can still come.
bool dlgUpdateAS::CheckRecord() {
  if (!ValuesValid()) return false;
  // Remembered because ValuesValid has checked the completion fields for this status, and a Yes
  // below may change it.
  const int before = StatusIndex();
  if (!txtUpdate(4)->text().trimmed().isEmpty())
    AskCompletion(QStringLiteral("처리일시 : 처리일시가 있습니다. 현재 처리상태를 '완료' 상태로 변경 하시겠습니까"));
  if (!txtUpdate(6)->text().trimmed().isEmpty())
    AskCompletion(QStringLiteral("처리결과 : 처리결과가 있습니다. 현재 처리상태를 '완료' 상태로 변경 하시겠습니까"));
  // A case made done by a Yes needs what a done case needs.
  return StatusIndex() == before || CompletionValid();
}

void dlgUpdateAS::SaySaved() { SayDone(QStringLiteral("해당 상품에 대한 수리내역을 "), QStringLiteral("수리내역")); }

// Hands the fields to the procedure by position, so the order of the list must match its
// parameters. Blank fields go as NULL, customer, item and codes come from the Tags, and the user's
// own code goes last.
bool dlgUpdateAS::WriteRecord() {
  QVariantList values{QString::number(StatusIndex()),
                      RepairKeyOrNull(codepicker::Tag(TxtSerch(0))),
                      RepairKeyOrNull(codepicker::Tag(TxtSerch(1))),
                      TextOrNull(txtUpdate(0)->text()),
                      TextOrNull(txtUpdate(1)->text()),
                      RepairComboKey(CbAdmin(0)),
                      RepairComboKey(CbAgent(0)),
                      RepairKeyOrNull(codepicker::Tag(txtUpdate(2))),
                      TextOrNull(txtReceipt->toPlainText()),
                      TextOrNull(txtUpdate(4)->text()),
                      TextOrNull(txtUpdate(5)->text()),
                      RepairComboKey(CbAdmin(1)),
                      RepairComboKey(CbAgent(1)),
                      RepairKeyOrNull(codepicker::Tag(txtUpdate(6))),
                      TextOrNull(txtResult->toPlainText()),
                      RepairAmount(txtUpdate(8)),
                      RepairKeyOrNull(codepicker::Tag(txtUpdate(9))),
                      TextOrNull(txtUpdate(11)->text()),
                      RepairAmount(txtUpdate(12)),
                      TextOrNull(txtUpdate(13)->text()),
                      gAdminCd};
  QStringList marks;
  for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  if (pboolAdd) return DBExecute(QStringLiteral("EXEC sI_Good_AS ") + marks.join(QStringLiteral(", ")), values);
  // The update takes the key in front of the same values. The marks were built before this, so the
  // statement text adds its own "?" for the key: 21 values and 22 marks.
  values.prepend(record.key.toLongLong());
  return DBExecute(QStringLiteral("EXEC sU_Good_AS ?, ") + marks.join(QStringLiteral(", ")), values);
}

// Opens the customer finder for index 0 and the goods finder for index 1. The focus moves on after
// the finder closes, whether or not something was picked.
void dlgUpdateAS::BtnSerch_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    if (index == 0) {
      auto& search = forms::Get<dlgSerchCustom>();
      search.nType = kRepairCaseForm;
      // The typed name goes along as the search text.
      search.TxtSerch->setText(TxtSerch(0)->text());
      search.ShowModal();
    } else {
      auto& picker = forms::Get<dlgGoodSelect>();
      picker.nType = 0;
      picker.nFrm = kRepairCaseForm;
      picker.BtnFunc(2)->hide();
      // A name typed over no chosen item is what the user looks for, as the
      // other finders of the editors take their typed text.
      const QString typed = TxtSerch(1)->text().trimmed();
      // With an item already chosen the Tag is filled, and the finder opens without a search for
      // its name.
      if (!typed.isEmpty() && codepicker::Tag(TxtSerch(1)).trimmed().isEmpty()) {
        // The finder is loaded before its search field is set, so that its loading cannot
        // overwrite the text.
        picker.Load();
        picker.TxtSerch->setText(typed);
        picker.BtnSerch_Click();
      }
      picker.ShowModal();
    }
  });
  if (index == 0) TxtSerch(1)->setFocus();
  else txtUpdate(0)->setFocus();
}

// Opens the code picker on the group of this field; the key tells the picker which registered
// field gets the result.
void dlgUpdateAS::BtnSelect_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 2) return;
  const RepairCodeField& c = kRepairCodeFields[index];
  QLineEdit* field = txtUpdate(c.field);
  Trap([&] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QString::fromLatin1(c.group));
    picker.nFrmNm = QString::fromLatin1(c.key);
    // Text without a code is taken as the search text, whereas the name of a code already chosen
    // is not.
    if (codepicker::Tag(field).trimmed().isEmpty()) picker.TxtSerch->setText(field->text());
    picker.ShowModal();
  });
  if (index == 0) CbAgent(0)->setFocus();
  else if (index == 1) CbAgent(1)->setFocus();
  else txtUpdate(10)->setFocus();
}

// Clears name and code together: WriteRecord reads the Tag, so a code left behind would still be
// saved under an empty field.
void dlgUpdateAS::BtnCancel_Click(int index) {
  if (index < 0 || index > 2) return;
  QLineEdit* field = txtUpdate(kRepairCodeFields[index].field);
  field->clear();
  codepicker::SetTag(field, QString());
}

// Button i serves the date field with panel Tag i: 0 receipt, 1 processing,
// 2 payment (the buttons 1 and 2 are the payment and processing dates).
static int RepairDateSlot(int button) { return button == 1 ? 2 : button == 2 ? 1 : 0; }

void dlgUpdateAS::BtnDtSelect_Click(int index) {
  if (index < 0 || index > 2) return;
  const int slot = RepairDateSlot(index);
  // The calendar is shared by three dates, and the Tag is how MonthView_DateClick knows which one
  // it was opened for. Button 1 gives slot 2 and so field 11, the payment date.
  PlMonthView->setProperty("Tag", QString::number(slot));
  ToggleCalendarPanel(PlMonthView, MonthView, txtUpdate(kRepairDateFields[slot])->text().trimmed());
}

void dlgUpdateAS::BtnDtCancel_Click(int index) {
  if (index < 0 || index > 2) return;
  txtUpdate(kRepairDateFields[RepairDateSlot(index)])->clear();
}

// Writes the date into the field noted in the panel's Tag, closes the panel and moves on to the
// field after it. The Tag must have been set by BtnDtSelect_Click.
void dlgUpdateAS::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  const int slot = PlMonthView->property("Tag").toInt();
  if (slot < 0 || slot > 2) return;
  PlMonthView->hide();
  {
    // The calendar's date is whole: the typing rule has nothing to check.
    BusyGuard busy;
    txtUpdate(kRepairDateFields[slot])->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
  }
  // Done by hand here, because the guard above has kept TypedDate from moving the focus.
  txtUpdate(kRepairDateNext[slot])->setFocus();
}

// Index 0 takes today as if it had been clicked in the calendar; any other index closes the panel
// and leaves the date as it was.
void dlgUpdateAS::btnMonthView_Click(int index) {
  if (index == 0) {
    MonthView->setSelectedDate(appclock::Today());
    MonthView_DateClick(appclock::Today());
  } else {
    PlMonthView->hide();
  }
}

// Puts the present time into field 1 for the receipt or field 5 for the processing.
void dlgUpdateAS::PlTime_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 1) return;
  txtUpdate(index == 0 ? 1 : 5)->setText(appclock::Now().toString(QStringLiteral("HH:mm")));
}

void dlgUpdateAS::BtnSMS_Click() {
  if (gBusy != 0) return;
  // The number comes from the display label of the stored customer data, not from an input field;
  // without one the button does nothing.
  const QString phone = PLRent(8)->text().trimmed();
  if (phone.isEmpty()) return;
  Trap([&] { SendSMSOne(codepicker::Tag(TxtSerch(0)).trimmed(), TxtSerch(0)->text().trimmed(), phone); });
}

// Makes Enter walk through the form. Other events, and keys pressed while the window is busy, go
// on to the base class; returning true ends the event here, so the control does not see that
// Enter.
bool dlgUpdateAS::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || gBusy != 0) return Form::eventFilter(watched, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return Form::eventFilter(watched, e);
  auto focus = [](QWidget* next) {
    next->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(next)) SelectAllText(box);
    return true;
  };
  // Enter takes the selected day, just as a click on it does.
  if (watched == MonthView) {
    MonthView_DateClick(MonthView->selectedDate());
    return true;
  }
  if (watched == TxtSerch(0) || watched == TxtSerch(1)) {
    BtnSerch_Click(watched == TxtSerch(0) ? 0 : 1);
    return true;
  }
  // In the multi-line texts Enter belongs to the text and does not move the focus.
  if (watched == txtReceipt || watched == txtResult) {
    int k = kKeyEnter;
    EnterNewLine(k, static_cast<QPlainTextEdit*>(watched));
    return true;
  }
  // Plain steps from one field to the next. Date and code fields are missing as starting points
  // because Enter opens their calendar or picker below, and those handlers set the next focus:
  // after the receipt item, BtnSelect_Click goes to the branch combo, from where this list leads
  // on to the text.
  const QList<QPair<QObject*, QWidget*>> moves{
      {txtUpdate(1), CbAdmin(0)}, {CbAdmin(0), txtUpdate(2)},  {CbAgent(0), txtReceipt},   {txtUpdate(5), CbAdmin(1)},
      {CbAdmin(1), txtUpdate(6)}, {CbAgent(1), txtResult},     {txtUpdate(8), txtUpdate(9)}, {txtUpdate(10), txtUpdate(11)},
      {txtUpdate(12), txtUpdate(13)}};
  for (const auto& [from, to] : moves)
    if (watched == from) return focus(to);
  // The numbers are those of the buttons, not of the fields: processing date 4 opens with button 2
  // and payment date 11 with button 1.
  if (watched == txtUpdate(0)) BtnDtSelect_Click(0);
  else if (watched == txtUpdate(4)) BtnDtSelect_Click(2);
  else if (watched == txtUpdate(11)) BtnDtSelect_Click(1);
  else if (watched == txtUpdate(2)) BtnSelect_Click(0);
  else if (watched == txtUpdate(6)) BtnSelect_Click(1);
  else if (watched == txtUpdate(9)) BtnSelect_Click(2);
  else if (watched == txtUpdate(13)) BtnFunc_Click(0);
  else return Form::eventFilter(watched, e);
  return true;
}
