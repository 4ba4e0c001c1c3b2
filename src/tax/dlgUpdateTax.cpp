/*
 * Builds the tax invoice editor as a paper form and recomputes its amounts as the user types.
 * Typing arrives through textChanged in PartyTyped or LineTyped; a new quantity or price, or a
 * switched option, runs SetTaxCalcu, which refills the lines not marked in lineGiven_ and ends in
 * SetTaxTotal. Pickers write through SetLine, which can mark a line's amounts as given. SetLine
 * and SetTaxCalcu hold a BusyGuard while they write, so that the handlers, which test gBusy, do
 * not take their writes for typing. taxKind_ decides which block is the other party's.
 */
#include "tax/dlgUpdateTax.h"

#include "core/DecimalText.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "tax/TaxAmounts.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

FORM_FACTORY(dlgUpdateTax);

namespace {

// The byte limits of the party fields, by index.
const int kTaxPartyLimits[] = {14, 80, 30, 160, 80, 80};
// Parallel to kTaxPartyLimits and to boxes 0 to 5 of both blocks, so the three have to keep the
// same order and length.
const char* const kTaxPartyCaptions[] = {"등록번호", "상호(법인명)", "성명", "사업장주소", "업태", "종목"};
// The byte limits of a line's seven fields, by k.
const int kTaxLineLimits[] = {5, 40, 5, 7, 15, 15, 15};
// The largest amount a 15-byte amount box shows: "999,999,999,999".
constexpr qint64 kTaxLineMaxAmount = 999'999'999'999;

// Month-day boxes take the digits only.
class TaxDigitKeys : public QObject {
 public:
  using QObject::QObject;
  // Returning true eats the key. Keys without text pass, as do Enter, Tab and Backspace; anything
  // else has to be one digit. The test below 128 matters because isDigit also accepts the digits
  // of other scripts, which the date parsing does not expect.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.isEmpty() || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab ||
        k->key() == Qt::Key_Backspace)
      return false;
    return !(t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isDigit());
  }
};

// Enter on a control that has no returnPressed of its own.
class TaxEnterKey : public QObject {
 public:
  TaxEnterKey(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
  // Either Enter key runs the action and is then eaten, so the control does not react to it as
  // well. Other keys and events pass through.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

// Entering a book or serial cell selects it.
class TaxSelectOnFocus : public QObject {
 public:
  using QObject::QObject;
  // Returns false in every case, so the box still does its own focus handling. Install it on line
  // edits only, as the cast is unchecked.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && gBusy == 0) SelectAllText(static_cast<QLineEdit*>(o));
    return false;
  }
};

QLabel* TaxCaption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::Box);
  return l;
}

QLineEdit* TaxBox(const QString& name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

dlgUpdateTax::dlgUpdateTax() : Form(QStringLiteral("dlgUpdateTax")) {
  SetCaption(QStringLiteral("세금계산서 발행"));
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);

  PLTitle = new QFrame(this);
  PLTitle->setObjectName(QStringLiteral("PLTitle"));
  auto* title = new QHBoxLayout(PLTitle);
  lblCustCorp = new QLabel(QStringLiteral("세금계산서 발행"), PLTitle);
  lblCustCorp->setObjectName(QStringLiteral("lblCustCorp"));
  QFont tf = lblCustCorp->font();
  tf.setBold(true);
  tf.setPointSize(tf.pointSize() + 3);
  lblCustCorp->setFont(tf);
  LblKey = new QLabel(PLTitle);
  LblKey->setObjectName(QStringLiteral("LblKey"));
  TxtETaxNo = TaxBox(QStringLiteral("TxtETaxNo"), PLTitle);
  TxtETaxNo->setReadOnly(true);
  TxtETaxNo->setFrame(false);
  title->addWidget(lblCustCorp);
  title->addWidget(LblKey);
  title->addStretch();
  title->addWidget(TxtETaxNo, 1);
  root->addWidget(PLTitle);

  auto* middle = new QHBoxLayout;
  middle->addWidget(BuildPaperForm(), 1);

  // Beside the form: the options and the other party's contact.
  auto* side = new QVBoxLayout;
  // Each pair needs its own QButtonGroup: radio buttons with the same parent otherwise exclude one
  // another, and choosing tax-exempt would clear the VAT choice. The index carries the meaning
  // used in ComputedAmounts: Option1(1) is exempt, Option2(0) is VAT included.
  auto group = [this](const QString& caption, ControlArray<QRadioButton>& options, const char* name, const char* a,
                      const char* b, QVBoxLayout* into) {
    auto* g = new QButtonGroup(this);
    into->addWidget(new QLabel(caption, this));
    auto* row = new QHBoxLayout;
    for (int i : {0, 1}) {
      auto* r = new QRadioButton(QString::fromUtf8(i == 0 ? a : b), this);
      r->setObjectName(forms::ControlName(name, i));
      options.Set(i, r);
      g->addButton(r, i);
      row->addWidget(r);
    }
    into->addLayout(row);
  };
  group(QStringLiteral("과세구분"), Option1, "Option1", "과세", "면세", side);
  group(QStringLiteral("부가세"), Option2, "Option2", "부가세(VAT)포함", "부가세(VAT)별도", side);
  LblStaff = TaxBox(QStringLiteral("LblStaff"), this);
  LblEmail = TaxBox(QStringLiteral("LblEmail"), this);
  LblTelNo = TaxBox(QStringLiteral("LblTelNo"), this);
  for (auto [caption, box] : {std::pair{"담당자", LblStaff}, std::pair{"이메일", LblEmail}, std::pair{"연락처", LblTelNo}}) {
    side->addWidget(new QLabel(QString::fromUtf8(caption), this));
    side->addWidget(box);
  }
  side->addStretch();
  middle->addLayout(side);
  root->addLayout(middle, 1);

  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오. (10초 ~ 1분)"), this);
  DataLoading->setObjectName(QStringLiteral("DataLoading"));
  DataLoading->hide();
  root->addWidget(DataLoading);

  auto* foot = new QHBoxLayout;
  foot->addStretch();
  BtnTax = new QPushButton(QStringLiteral("발행(F2)"), this);
  BtnETax = new QPushButton(QStringLiteral("전자발행"), this);
  BtnFuncPrint = new QPushButton(QStringLiteral("인쇄(F7)"), this);
  BtnFonts = new QPushButton(QStringLiteral("다시작성"), this);
  BtnCancel = new QPushButton(QStringLiteral("닫기(E)"), this);
  for (QPushButton* b : {BtnTax, BtnETax, BtnFuncPrint, BtnFonts, BtnCancel}) foot->addWidget(b);
  BtnFuncPrint->hide();
  root->addLayout(foot);

  // Needs every control made above. The options are checked only afterwards, so their toggled
  // signals already reach SetTaxCalcu, which by then finds all the boxes and total labels in
  // place.
  ConnectFields();
  Option1(0)->setChecked(true);
  Option2(1)->setChecked(true);
  OptTaxType(1)->setChecked(true);
  ShowKind(taxKind_, QStringLiteral("세금계산서 발행"));
  // ShowKind has just written the note of the default kind here; a fresh form shows none.
  LblKey->clear();
  BtnItemSelect(0)->show();
  BtnItemSelect(1)->show();
  resize(980, 640);
}

// The paper form: title and numbers, the two blocks, the amount row, four
// lines and the bottom row, each field over its cell.
QFrame* dlgUpdateTax::BuildPaperForm() {
  ImgTax = new QFrame(this);
  ImgTax->setObjectName(QStringLiteral("ImgTax"));
  ImgTax->setFrameShape(QFrame::Box);
  auto* form = new QVBoxLayout(ImgTax);

  auto* head = new QHBoxLayout;
  LblFormTitle = new QLabel(ImgTax);
  QFont big = LblFormTitle->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  LblFormTitle->setFont(big);
  head->addWidget(LblFormTitle, 1);
  // Boxes 0 and 1 are the two book numbers, boxes 2 to 7 the serial number with one character
  // each. ConnectFields sets limits of 4 bytes and 1 byte to match.
  for (int i = 0; i < 8; ++i) {
    QLineEdit* e = TaxBox(forms::ControlName("TxtTaxIndex", i), ImgTax);
    e->setAlignment(i < 2 ? Qt::AlignRight : Qt::AlignCenter);
    e->setFixedWidth(i < 2 ? 48 : 22);
    TxtTaxIndex.Set(i, e);
  }
  head->addWidget(TaxCaption(QStringLiteral("책번호"), ImgTax));
  head->addWidget(TxtTaxIndex(0));
  head->addWidget(new QLabel(QStringLiteral("권"), ImgTax));
  head->addWidget(TxtTaxIndex(1));
  head->addWidget(new QLabel(QStringLiteral("호"), ImgTax));
  head->addWidget(TaxCaption(QStringLiteral("일련번호"), ImgTax));
  for (int i = 2; i < 8; ++i) head->addWidget(TxtTaxIndex(i));
  form->addLayout(head);

  auto* blocks = new QHBoxLayout;
  // Side 0 is the supplier and side 1 the buyer. The same number picks the block and its button in
  // BtnItemSelect.
  for (int side : {0, 1}) {
    ControlArray<QLineEdit>& block = side == 0 ? LblInputTax : LblOutPutTax;
    auto* g = new QGridLayout;
    g->addWidget(TaxCaption(side == 0 ? QStringLiteral("공\n급\n자") : QStringLiteral("공\n급\n받\n는\n자"), ImgTax),
                 0, 0, 6, 1);
    auto* pick = new QPushButton(QStringLiteral("…"), ImgTax);
    pick->setObjectName(forms::ControlName("BtnItemSelect", side));
    pick->setFixedWidth(28);
    BtnItemSelect.Set(side, pick);
    for (int i = 0; i < 6; ++i) {
      QLineEdit* e = TaxBox(forms::ControlName(side == 0 ? "LblInputTax" : "LblOutPutTax", i), ImgTax);
      if (i == 0) {
        QFont bold = e->font();
        bold.setBold(true);
        e->setFont(bold);
      }
      block.Set(i, e);
      g->addWidget(TaxCaption(QString::fromUtf8(kTaxPartyCaptions[i]), ImgTax), i, 1);
      g->addWidget(e, i, 2);
    }
    g->addWidget(pick, 1, 3);
    blocks->addLayout(g, 1);
  }
  form->addLayout(blocks);

  // The amount row: date of making, blank count, supply and VAT digit cells, remark.
  auto* amounts = new QGridLayout;
  DTPMakeDt = new DTPicker(ImgTax);
  DTPMakeDt->setObjectName(QStringLiteral("DTPMakeDt"));
  amounts->addWidget(TaxCaption(QStringLiteral("작성 년월일"), ImgTax), 0, 0);
  amounts->addWidget(DTPMakeDt, 1, 0);
  amounts->addWidget(TaxCaption(QStringLiteral("공란수"), ImgTax), 0, 1);
  auto cell = [this](const QString& name) {
    auto* l = new QLabel(ImgTax);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(16);
    return l;
  };
  // LblTaxAmt(0) is the blank count, so the supply digits start at index 1 and fill grid columns 2
  // to 12. The VAT digits also start at 1 and fill columns 13 to 22, which leaves column 23 for
  // the remark.
  LblTaxAmt.Set(0, cell(forms::ControlName("LblTaxAmt", 0)));
  amounts->addWidget(LblTaxAmt(0), 1, 1);
  amounts->addWidget(TaxCaption(QStringLiteral("공급가액"), ImgTax), 0, 2, 1, 11);
  for (int i = 1; i <= 11; ++i) {
    LblTaxAmt.Set(i, cell(forms::ControlName("LblTaxAmt", i)));
    amounts->addWidget(LblTaxAmt(i), 1, 1 + i);
  }
  amounts->addWidget(TaxCaption(QStringLiteral("세액"), ImgTax), 0, 13, 1, 10);
  for (int i = 1; i <= 10; ++i) {
    LblTaxVatAmt.Set(i, cell(forms::ControlName("LblTaxVatAmt", i)));
    amounts->addWidget(LblTaxVatAmt(i), 1, 12 + i);
  }
  // Box 0 is the remark beside the digits; boxes 1 to 4 are placed further down in the bottom row.
  for (int i = 0; i <= 4; ++i) TxtTax.Set(i, TaxBox(forms::ControlName("TxtTax", i), ImgTax));
  amounts->addWidget(TaxCaption(QStringLiteral("비고"), ImgTax), 0, 23);
  amounts->addWidget(TxtTax(0), 1, 23);
  amounts->setColumnStretch(23, 1);
  form->addLayout(amounts);

  // The four lines.
  PlTaxLine = new QFrame(ImgTax);
  PlTaxLine->setObjectName(QStringLiteral("PlTaxLine"));
  PlTaxLine->setFrameShape(QFrame::Box);
  auto* lines = new QGridLayout(PlTaxLine);
  const char* heads[] = {"월일", "품목/규격", "단위", "수량", "단가", "공급가액", "세액"};
  for (int k = 0; k < 7; ++k) lines->addWidget(TaxCaption(QString::fromUtf8(heads[k]), PlTaxLine), 0, k);
  for (int i = 0; i < 4; ++i) {
    // A box's index is 7 * line + field, both counted from 0: the quantity of the third line is 7
    // * 2 + 3 = 17. The handlers undo this with j / 7 and j % 7, so a change in the number of
    // fields touches them all.
    for (int k = 0; k < 7; ++k) {
      QLineEdit* e = TaxBox(forms::ControlName("TxtTax1", 7 * i + k), PlTaxLine);
      if (k == 2) e->setAlignment(Qt::AlignCenter);
      if (k >= 3) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      TxtTax1.Set(7 * i + k, e);
      lines->addWidget(e, i + 1, k);
    }
    // Line buttons are numbered from 2, as 0 and 1 belong to the party blocks: the first line has
    // button 2, the fourth button 5.
    auto* pick = new QPushButton(QStringLiteral("…"), PlTaxLine);
    pick->setObjectName(forms::ControlName("BtnItemSelect", i + 2));
    auto* clear = new QPushButton(QStringLiteral("X"), PlTaxLine);
    clear->setObjectName(forms::ControlName("BtnSelectCancel", i + 2));
    for (QPushButton* b : {pick, clear}) b->setFixedWidth(28);
    BtnItemSelect.Set(i + 2, pick);
    BtnSelectCancel.Set(i + 2, clear);
    lines->addWidget(pick, i + 1, 7);
    lines->addWidget(clear, i + 1, 8);
  }
  lines->setColumnStretch(1, 3);
  form->addWidget(PlTaxLine);

  // The bottom row.
  auto* bottom = new QGridLayout;
  const char* foot[] = {"합계금액", "현금", "수표", "어음", "외상미수금"};
  for (int i = 0; i < 5; ++i) bottom->addWidget(TaxCaption(QString::fromUtf8(foot[i]), ImgTax), 0, i);
  LblTaxTotalAmt = new QLabel(ImgTax);
  LblTaxTotalAmt->setObjectName(QStringLiteral("LblTaxTotalAmt"));
  LblTaxTotalAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblTaxTotalAmt->setFrameShape(QFrame::Box);
  bottom->addWidget(LblTaxTotalAmt, 1, 0);
  for (int i = 1; i <= 4; ++i) {
    TxtTax(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(TxtTax(i), 1, i);
  }
  auto* claim = new QHBoxLayout;
  auto* g = new QButtonGroup(this);
  claim->addWidget(new QLabel(QStringLiteral("이 금액을"), ImgTax));
  // Index 1 is added first, so the receipt choice stands to the left of the claim choice while
  // each keeps its index as group id.
  for (int i : {1, 0}) {
    auto* r = new QRadioButton(i == 0 ? QStringLiteral("청구") : QStringLiteral("영수"), ImgTax);
    r->setObjectName(forms::ControlName("OptTaxType", i));
    OptTaxType.Set(i, r);
    g->addButton(r, i);
    claim->addWidget(r);
  }
  claim->addWidget(new QLabel(QStringLiteral("함"), ImgTax));
  bottom->addLayout(claim, 0, 5, 2, 1);
  form->addLayout(bottom);
  return ImgTax;
}

// EnterToNext is off, so the path of the Enter key is wired by hand here. From the last serial box
// it goes to the other party's button, the date, the first line's item, on through the lines and
// the bottom row to the receipt option, where Enter issues the invoice.
void dlgUpdateTax::ConnectFields() {
  for (int side : {0, 1}) {
    ControlArray<QLineEdit>& block = side == 0 ? LblInputTax : LblOutPutTax;
    InstallNumericKeys(block(0));
    for (int i = 0; i < 6; ++i) {
      QLineEdit* e = block(i);
      if (i > 0) SetInputMode(e, InputMode::Korean);
      // Capturing block by reference is sound although the name ends with the loop: it refers to
      // the member array, which lives as long as the form.
      connect(e, &QLineEdit::textChanged, this, [this, &block, i] {
        if (gBusy == 0) TrapSilently([&] { PartyTyped(block, i); });
      });
      connect(e, &QLineEdit::returnPressed, this, [this, side, i] {
        if (gBusy != 0) return;
        // In the firm name Enter acts as that side's pick button instead of moving on. Elsewhere
        // it goes down the block, then from the supplier's last box to the buyer's first, and from
        // the buyer's last to the remark.
        if (i == 1) {
          BtnItemSelect_Click(side);
          return;
        }
        QLineEdit* next = i < 5 ? (side == 0 ? LblInputTax(i + 1) : LblOutPutTax(i + 1))
                                : (side == 0 ? LblOutPutTax(0) : TxtTax(0));
        next->setFocus();
        SelectAllText(next);
      });
    }
  }
  for (auto [box, limit] : {std::pair{LblStaff, 50}, std::pair{LblEmail, 100}, std::pair{LblTelNo, 50}})
    InstallByteLimit(box, limit);
  for (int i = 0; i < 8; ++i) {
    QLineEdit* e = TxtTaxIndex(i);
    InstallByteLimit(e, i < 2 ? 4 : 1);
    e->installEventFilter(new TaxSelectOnFocus(e));
    connect(e, &QLineEdit::returnPressed, this, [this, i] {
      if (i < 7) {
        TxtTaxIndex(i + 1)->setFocus();
        return;
      }
      // The button is looked up when the key comes, not when the signal is connected, because
      // ShowKind can change the kind later.
      BtnItemSelect(OtherButton())->setFocus();
    });
  }
  InstallByteLimit(TxtTax(0), 200);
  connect(TxtTax(0), &QLineEdit::returnPressed, this, [this] {
    TxtTax1(0)->setFocus();
    SelectAllText(TxtTax1(0));
  });
  for (int i = 1; i <= 4; ++i) {
    InstallWholeWonField(TxtTax(i));
    InstallByteLimit(TxtTax(i), 10);
    connect(TxtTax(i), &QLineEdit::returnPressed, this, [this, i] {
      if (i < 4) TxtTax(i + 1)->setFocus();
      else OptTaxType(1)->setFocus();
    });
  }
  for (int j = 0; j < 28; ++j) {
    QLineEdit* e = TxtTax1(j);
    // Field k is 0 date, 1 item, 2 unit, 3 quantity, 4 unit price, 5 supply, 6 VAT.
    const int k = j % 7;
    if (k == 0) e->installEventFilter(new TaxDigitKeys(e));
    if (k >= 3) InstallWholeWonField(e);
    if (k == 1) SetInputMode(e, InputMode::Korean);
    connect(e, &QLineEdit::textChanged, this, [this, j] {
      if (gBusy == 0) TrapSilently([&] { LineTyped(j); });
    });
    connect(e, &QLineEdit::returnPressed, this, [this, j] { LineEnter(j); });
  }
  for (int i : {0, 1}) {
    for (QRadioButton* r : {Option1(i), Option2(i)})
      connect(r, &QRadioButton::toggled, this, [this](bool on) {
        // A switch toggles two buttons, one off and one on; reacting only to the one turned on
        // recalculates once.
        if (on) SetTaxCalcu();
      });
    Option1(i)->installEventFilter(new TaxEnterKey(Option1(i), [this] { Option2(0)->setFocus(); }));
    OptTaxType(i)->installEventFilter(new TaxEnterKey(OptTaxType(i), [this] { BtnTax_Click(); }));
  }
  DTPMakeDt->Edit()->installEventFilter(new TaxEnterKey(DTPMakeDt, [this] { TxtTax1(1)->setFocus(); }));
  connect(DTPMakeDt, &DTPicker::CloseUp, this, [this] {
    if (gBusy == 0) TxtTax1(1)->setFocus();
  });
  for (int i = 0; i < 6; ++i) {
    connect(BtnItemSelect(i), &QPushButton::clicked, this, [this, i] { BtnItemSelect_Click(i); });
    // Enter on a pick button moves to the date instead of opening a picker; a click or the space
    // bar still presses it.
    BtnItemSelect(i)->installEventFilter(new TaxEnterKey(BtnItemSelect(i), [this] { DTPMakeDt->setFocus(); }));
  }
  for (int i = 2; i <= 5; ++i)
    connect(BtnSelectCancel(i), &QPushButton::clicked, this, [this, i] { BtnSelectCancel_Click(i); });
  connect(BtnTax, &QPushButton::clicked, this, [this] { BtnTax_Click(); });
  connect(BtnETax, &QPushButton::clicked, this, [this] { BtnETax_Click(); });
  connect(BtnFuncPrint, &QPushButton::clicked, this, [this] { BtnFuncPrint_Click(); });
  connect(BtnFonts, &QPushButton::clicked, this, [this] { BtnFonts_Click(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
}

// --- life cycle and keys ----------------------------------------------------------------

void dlgUpdateTax::Form_Load() {
  BusyGuard busy(this);
  DTPMakeDt->SetDate(appclock::Today());
  // The line sources arrive with their picker.
  const bool picker = forms::HasFactory(QStringLiteral("dlgUpdateTaxTarget"));
  for (int i = 2; i <= 5; ++i) BtnItemSelect(i)->setVisible(picker);
}

// Clears the pFrm that ConnectOpener hands to link_, so the next opening does not start with this
// one's.
void dlgUpdateTax::Form_Unload(bool&) { pFrm.clear(); }

void dlgUpdateTax::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &dlgUpdateTax::saved, pFrm, opener, name, std::move(onSaved));
}

void dlgUpdateTax::ConnectOrder(QObject* order, const QString& rentKey,
                                std::function<void(const QString& number)> onNumbered) {
  OpenerLink::OnSaved onSaved;
  // With a blank rentKey or no callback the opener is still connected, only with an empty onSaved.
  // InvoiceNumber() is called when the save is reported, not while connecting, so the callback
  // gets the number as it stands then.
  if (!rentKey.trimmed().isEmpty() && onNumbered)
    onSaved = [this, onNumbered = std::move(onNumbered)](const QString&) { onNumbered(InvoiceNumber()); };
  ConnectOpener(order, rentKey, std::move(onSaved));
}

bool dlgUpdateTax::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While busy the form's own three keys are swallowed, so they cannot start a second action;
  // other keys go on as usual.
  if (gBusy != 0) return key == Qt::Key_F2 || key == Qt::Key_F7 || key == Qt::Key_Escape;
  switch (key) {
    case Qt::Key_F2: BtnTax_Click(); return true;
    case Qt::Key_F7: BtnFuncPrint_Click(); return true;
    case Qt::Key_Escape: BtnCancel_Click(); return true;
    default: return false;
  }
}

// The picture, captions and party buttons of a kind.
void dlgUpdateTax::ShowKind(const QString& kind, const QString& caption) {
  taxKind_ = kind;
  // Only IN is a purchase. Other texts count as a sale, here as in OtherButton, OtherBlock and
  // OwnBlock.
  const bool purchase = kind == QLatin1String("IN");
  const QString colour = purchase ? QStringLiteral("#0000ff") : QStringLiteral("#ff0000");
  ImgTax->setProperty("Picture", purchase ? QStringLiteral("TaxInput") : QStringLiteral("TaxOutPut"));
  // The border rule names the object because QLabel is itself a QFrame: a plain QFrame rule would
  // draw this border around the labels inside as well.
  ImgTax->setStyleSheet(QStringLiteral("QFrame#ImgTax { border: 2px solid %1; } QLabel { color: %1; }").arg(colour));
  PlTaxLine->setStyleSheet(QStringLiteral("QFrame#PlTaxLine { border: 2px solid %1; }").arg(colour));
  LblFormTitle->setText(purchase ? QStringLiteral("세금계산서 (매입)") : QStringLiteral("세금계산서 (매출)"));
  LblKey->setText(purchase ? QStringLiteral("(매입 계산서)") : QStringLiteral("(매출 계산서)"));
  SetCaption(caption);
  lblCustCorp->setText(caption);
}

// --- fields -----------------------------------------------------------------------------

void dlgUpdateTax::PartyTyped(ControlArray<QLineEdit>& block, int index) {
  // The mask comes first, so that the byte limit applies to the text it leaves.
  if (index == 0) MaskRegNo(block(0));
  LimitBytes(block(index), kTaxPartyLimits[index]);
}

void dlgUpdateTax::LineTyped(int j) {
  const int k = j % 7;
  LimitBytes(TxtTax1(j), kTaxLineLimits[k]);
  if (k == 0) MonthDayTyped(TxtTax1(j));
  if (k == 3 || k == 4) {
    // Typing over the quantity or price ends the source's hold on the amounts. A picked trade of
    // 100,000 and 10,000 with quantity 2 and price 300 typed in becomes 600 and 60 with VAT on
    // top. The flag has to fall before SetTaxCalcu, which skips given lines.
    lineGiven_[j / 7] = false;
    SetTaxCalcu();
  }
}

// Four digits typed make the month-day of the issue date's year, when that
// day exists; any other text keeps the date held before.
void dlgUpdateTax::MonthDayTyped(QLineEdit* box) {
  // With an issue date in 2030, "0301" becomes the text 03-01 with the tag 2030-03-01. "0229" is
  // no day of that year, so the box keeps the four digits and the tag stays as it was.
  const QString t = box->text().trimmed();
  if (t.size() != 4) return;
  const QString year = QString::number(DTPMakeDt->Date().year());
  const QString text = t.left(2) + u'-' + t.right(2);
  const QDate d = QDate::fromString(year + u'-' + text, QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return;
  // The tag holds the full date, as the box has no room for a year. The setText below fires
  // textChanged again, but its five characters fail the length test above, and that ends the
  // recursion.
  SetTagOf(box, d.toString(QStringLiteral("yyyy-MM-dd")));
  box->setText(text);
}

void dlgUpdateTax::LineEnter(int j) {
  // Enter in the item of a line without a date gives it the issue date, say 2030-03-01 as tag and
  // 03-01 as text. A date already there is kept.
  if (j % 7 == 1) {
    QLineEdit* day = TxtTax1(j - 1);
    if (day->text().trimmed().isEmpty()) {
      const QString issued = IssueDate();
      SetTagOf(day, issued);
      day->setText(issued.right(5));
    }
  }
  // After the last box, 27, the path goes on to the cash box, TxtTax(1); TxtTax(0) is the remark
  // above the lines.
  QLineEdit* next = j < 27 ? TxtTax1(j + 1) : TxtTax(1);
  next->setFocus();
  SelectAllText(next);
}

QString dlgUpdateTax::IssueDate() const { return DTPMakeDt->Date().toString(QStringLiteral("yyyy-MM-dd")); }

// On a purchase the other party is the supplier, number 0; on a sale it is the buyer, number 1.
// OtherBlock follows the same rule and OwnBlock its opposite, so the three have to agree.
int dlgUpdateTax::OtherButton() const { return taxKind_ == QLatin1String("IN") ? 0 : 1; }

QLineEdit* dlgUpdateTax::OtherBlock(int index) const {
  return taxKind_ == QLatin1String("IN") ? LblInputTax(index) : LblOutPutTax(index);
}

QLineEdit* dlgUpdateTax::OwnBlock(int index) const {
  return taxKind_ == QLatin1String("IN") ? LblOutPutTax(index) : LblInputTax(index);
}

// --- amounts ----------------------------------------------------------------------------

// Line i's supply and VAT from its quantity and unit price under the
// options; false when it has none (no numbers, or a product past what the
// amount box holds).
bool dlgUpdateTax::ComputedAmounts(int i, qint64& supply, qint64& vat) const {
  qint64 quantity = 0, price = 0, amount = 0;
  if (!decimal::ParseWhole(TxtTax1(7 * i + 3)->text(), quantity) ||
      !decimal::ParseWhole(TxtTax1(7 * i + 4)->text(), price))
    return false;
  // The overflow test runs first, so amount is a true product when it is compared with the limit.
  // Both tests are needed: 10,000 times 100,000,000 fits qint64 easily but is one more than the
  // box can show.
  if (__builtin_mul_overflow(quantity, price, &amount) || amount > kTaxLineMaxAmount || amount < -kTaxLineMaxAmount)
    return false;
  supply = amount;
  vat = 0;
  // Exempt is decided before the VAT option, which then has no effect: the whole product is supply
  // and VAT stays 0.
  if (Option1(1)->isChecked()) return true;  // tax-exempt
  // A product of 11,000 with VAT included splits into 10,000 and 1,000; with VAT on top the supply
  // stays 11,000 and the VAT is 1,100.
  if (Option2(0)->isChecked()) SplitVatIncluded(amount, supply, vat, tax::kInvoiceRounding);
  else vat = VatOnTop(amount, tax::kInvoiceRounding);
  return true;
}

void dlgUpdateTax::SetTaxCalcu() {
  // Lets a caller fill several boxes under its own guard and recalculate once afterwards, as
  // SetLine does.
  if (gBusy != 0) return;
  Trap([this] {
    BusyGuard busy;
    const bool exempt = Option1(1)->isChecked();
    for (int i = 0; i < 4; ++i) {
      // Amounts a source gave are the source's: nothing here rounds them again.
      if (lineGiven_[i]) continue;
      // Both boxes are emptied before the line is computed, so a line that has lost its quantity
      // or price does not leave old amounts in the total.
      TxtTax1(7 * i + 5)->clear();
      TxtTax1(7 * i + 6)->clear();
      qint64 supply = 0, vat = 0;
      if (!ComputedAmounts(i, supply, vat)) continue;
      TxtTax1(7 * i + 5)->setText(Won(supply));
      // An exempt line leaves the VAT box empty instead of showing 0.
      if (!exempt) TxtTax1(7 * i + 6)->setText(Won(vat));
    }
    // Runs even when every line is given and nothing was computed, which is how a picked line gets
    // into the totals.
    SetTaxTotal();
  });
}

void dlgUpdateTax::SetLine(int line, const QString& day, const QString& item, const QString& quantity,
                          const QString& unitPrice, bool given, qint64 supply, qint64 vat) {
  if (line < 1 || line > 4) return;
  {
    // The writes are no typing: no formatting and no recalculation per field.
    BusyGuard busy;
    // The whole line is emptied first, because the writes below skip the unit: an "EA" from the
    // entry before would otherwise stay beside the new item.
    ClearLine(line);
    const int b = 7 * (line - 1);
    TxtTax1(b)->setText(day.right(5));
    // The tag keeps the day as the source gave it, with its year; the box shows only the last five
    // characters.
    SetTagOf(TxtTax1(b), day);
    TxtTax1(b + 1)->setText(item);
    TxtTax1(b + 3)->setText(quantity);
    TxtTax1(b + 4)->setText(unitPrice);
    if (given) {
      TxtTax1(b + 5)->setText(Won(supply));
      TxtTax1(b + 6)->setText(Won(vat));
    }
    lineGiven_[line - 1] = given;
  }
  // Stands outside the block because SetTaxCalcu returns at once while the guard is held. For a
  // given line it only renews the totals; otherwise it computes supply and VAT from the quantity
  // and price just written. A caller that is busy itself gets no recalculation here.
  SetTaxCalcu();
}

// Sums what the boxes show, so given and computed lines count alike and empty ones add nothing: a
// single line of 100,000 and 10,000 gives 110,000.
void dlgUpdateTax::SetTaxTotal() {
  qint64 supply = 0, vat = 0;
  for (int i = 0; i < 4; ++i) {
    supply += tax::ReadWhole(TxtTax1(7 * i + 5)->text());
    vat += tax::ReadWhole(TxtTax1(7 * i + 6)->text());
  }
  FillDigits(supply, vat);
  // The 11 is the number of supply cells and has to match FillDigits and BuildPaperForm.
  LblTaxAmt(0)->setText(Won(tax::BlankCount(supply, 11)));
  // Each cell shows a single digit, so the full sums are kept as the tags of the first supply cell
  // and the first VAT cell.
  SetTagOf(LblTaxAmt(1), Won(supply));
  SetTagOf(LblTaxVatAmt(1), Won(vat));
  SetTagOf(LblTaxTotalAmt, Won(supply + vat));
  LblTaxTotalAmt->setText(Won(supply + vat));
}

// The digit lists count from 0 and the labels from 1, hence i + 1. at() needs the entry to exist,
// so the widths asked for, 11 and 10, have to equal the loop bounds.
void dlgUpdateTax::FillDigits(qint64 supply, qint64 vat) {
  const QStringList s = tax::DigitCells(supply, 11), v = tax::DigitCells(vat, 10);
  for (int i = 0; i < 11; ++i) LblTaxAmt(i + 1)->setText(s.at(i));
  for (int i = 0; i < 10; ++i) LblTaxVatAmt(i + 1)->setText(v.at(i));
}
