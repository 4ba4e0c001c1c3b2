/*
 * Edits one sale: its buyer, lines, payment and delivery. Pickers hand their choice back through
 * handlers registered at start-up, which fill the boxes and grid of the open editor. A change to a
 * quantity, price or VAT mode flows from CalcSaleLines to CallCalu to FollowUnpaid, that is from
 * lines to totals to the amount owed. Those steps return at once while gBusy is set, which is how
 * loading keeps stored figures. On saving, CheckRecord comes before WriteRecord, and SayNotWritten
 * or SaySaved closes the round.
 */
#include "goods_trade/dlgUpdateGoodSale.h"

#include "cashbook/dlgUpdateCash.h"
#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "customers/dlgSerchCustom.h"
#include "goods/dlgGoodSelect.h"
#include "core/CalendarKeys.h"
#include "goods_trade/GoodsSale.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "statistics/dlgSerchRentList.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateGoodSale);

using namespace vb;

namespace {

// Both the form's own name and the target under which the goods and rental pickers hand back, so
// the pickers must be given this same text.
const QString kGoodSaleForm = QStringLiteral("dlgUpdateGoodSale");
constexpr int kGoodSaleCols = 12;

// The date fields and the field each moves on to; the calendar's Tag names them.
const int kGoodSaleDateFields[] = {0, 10, 14};
// Read together with the array above by slot: slot 1 fills field 10, the payment date, and then
// moves the focus to field 11.
const int kGoodSaleDateNext[] = {1, 11, 15};

// The goods keys already on the sale (column 12).
QStringList GoodSaleKeys(Spread* grid) {
  // Rows count from 1, as row 0 holds the titles. A line without a key contributes an empty text.
  QStringList keys;
  for (int r = 1; r <= grid->MaxRows(); ++r) keys << grid->GetText(12, r).trimmed();
  return keys;
}

// The number of a box or cell text: 0 when empty or no whole number.
qint64 GoodSaleNumber(const QString& text) { return WholeWonValue(text).value_or(0); }

// Keeps an empty box apart from a typed 0: the first gives no value, the second a real zero.
// GoodSaleNumber would turn both into 0.
std::optional<qint64> GoodSaleOptional(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return WholeWonValue(text);
}

// A NULL amount shows as an empty box, so GoodSaleOptional reads it back as no value.
QString GoodSaleWon(const QVariant& v) {
  return v.isNull() ? QString() : FormatAmount(v.toString(), QStringLiteral("#,###,###"));
}

// The lambda runs once during static initialisation, and the constant exists to give it a place to
// run. It stores handlers and touches no form; each one looks the editor up when called and does
// nothing if it is no longer open.
const bool kGoodSalePickerRows = [] {
  codepicker::RegisterField<dlgUpdateGoodSale>(QStringLiteral("dlgUpdateGoodSale_11"), 11);
  codepicker::RegisterField<dlgUpdateGoodSale>(QStringLiteral("dlgUpdateGoodSale_15"), 15);
  customerpicker::RegisterTarget(QStringLiteral("dlgUpdateGoodSale_2"), [](const customerpicker::PickedRow& row) {
    dlgUpdateGoodSale* f = forms::Existing<dlgUpdateGoodSale>();
    if (!f) return;
    f->txtUpdate(2)->setText(row.Cell(2));
    // The key is kept as the box's tag. Setting text from code does not emit textEdited, so the
    // connection that clears the key on typing leaves this one in place.
    codepicker::SetTag(f->txtUpdate(2), row.Cell(1));
    f->txtUpdate(3)->setText(row.Cell(4));
    f->txtUpdate(4)->setText(row.Cell(3));
    f->txtUpdate(5)->setText(row.Cell(5));
  });
  handback::Register<goodspicker::PickedGoods>(handback::kGoods, kGoodSaleForm,
                                               [](const goodspicker::PickedGoods& picked) {
                                                 dlgUpdateGoodSale* f = forms::Existing<dlgUpdateGoodSale>();
                                                 if (!f) return;
                                                 goodspicker::AppendSaleLines(f->fpSpread, picked, f->TaxMode());
                                                 // New lines arrive without counting towards the
                                                 // totals, so numbering and sums are redone after
                                                 // each pick.
                                                 f->CallCalu();
                                               });
  handback::Register<rentalhistory::PickedRecord>(
      handback::kRentalHistory, kGoodSaleForm, [](const rentalhistory::PickedRecord& picked) {
        dlgUpdateGoodSale* f = forms::Existing<dlgUpdateGoodSale>();
        if (!f) return;
        // The same item is sold once: a rental picked again adds nothing.
        rentalhistory::PickedRecord fresh = picked;
        // The copy keeps the rest of the picked record and only its goods are filtered. Keys are
        // added to onSale as the loop goes, so repeats within one pick drop out too: with 7 on the
        // sale, picking 7, 8 and 8 adds 8 once.
        fresh.goods.clear();
        QStringList onSale = GoodSaleKeys(f->fpSpread);
        for (const rentalhistory::GoodsLine& g : picked.goods) {
          if (g.goodCd.trimmed().isEmpty() || onSale.contains(g.goodCd.trimmed())) continue;
          onSale << g.goodCd.trimmed();
          fresh.goods << g;
        }
        rentalhistory::AppendSaleLines(f->fpSpread, fresh, f->TaxMode());
        f->CallCalu();
      });
  return true;
}();

}  // namespace

// Builds all controls in code and then wires them. The grid's columns and the day's defaults wait
// for Form_Load.
dlgUpdateGoodSale::dlgUpdateGoodSale() : EditorForm(kGoodSaleForm, true) {
  SetCaption(QStringLiteral("판매 등록"));
  auto* root = new QVBoxLayout(this);
  LblKey = NamedLabel(QStringLiteral("(판매된 상품은 자동으로 렌탈상품에서 제외가 됩니다. )"), QStringLiteral("LblKey"));
  Label6 = AddBanner(root, QStringLiteral("판매 등록"), QStringLiteral("Label6"), LblKey);

  // The index is the field's identity in the whole file: 0 sale date, 1 sale number, 2 to 5 buyer,
  // 6 to 9 totals, 10 payment date, 11 method, 12 paid, 13 owed, 14 delivery date, 15 courier, 16
  // delivery cost, 17 waybill, 18 remark. Enter moves by index as well, so renumbering changes the
  // tab path.
  for (int i = 0; i <= 18; ++i) {
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
    PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
    PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));
  }
  // The totals are the lines' sums: shown, never typed.
  for (int i : {0, 2, 12, 16, 17, 18}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15}) GreyField(txtUpdate(i));
  // Fields 11 and 15 are greyed above but missing here, so they still take typing. Typing in them
  // drops the picked key, as wired further down.
  for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14}) txtUpdate(i)->setReadOnly(true);
  for (int i : {0, 1, 6, 10, 14}) txtUpdate(i)->setAlignment(Qt::AlignCenter);
  for (int i : {7, 8, 9, 12, 13, 16}) txtUpdate(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtUpdate(1)->setText(QStringLiteral("자동생성"));
  // The colour is appended to the style already set, so it has to come after GreyField or the grey
  // background would be lost.
  txtUpdate(13)->setStyleSheet(txtUpdate(13)->styleSheet() + QStringLiteral(" color: rgb(192, 0, 0);"));
  for (int i : {6, 7, 8, 9}) {
    QFont f = txtUpdate(i)->font();
    f.setPointSizeF(11.25);
    f.setBold(i == 9);
    txtUpdate(i)->setFont(f);
  }
  for (int i : {2, 11, 15, 18}) SetInputMode(txtUpdate(i), InputMode::Korean);
  for (int i : {0, 1, 2}) {
    ArrayButton(BtnDtSelect, "BtnDtSelect", i, QStringLiteral("▼"));
    ArrayButton(BtnDtCancel, "BtnDtCancel", i, QStringLiteral("×"));
  }
  for (int i : {0, 1}) {
    ArrayButton(BtnSelect, "BtnSelect", i, QStringLiteral("…"));
    ArrayButton(BtnCancel, "BtnCancel", i, QStringLiteral("×"));
  }
  BtnSerchCustom = new QPushButton(QStringLiteral("찾기"), this);
  BtnSerchCustom->setObjectName(QStringLiteral("BtnSerchCustom"));
  // In a dialog an auto-default button would be pressed by Enter, which here is meant to move
  // between fields.
  BtnSerchCustom->setAutoDefault(false);
  BtnSMS = new QPushButton(QStringLiteral("SMS"), this);
  BtnSMS->setObjectName(QStringLiteral("BtnSMS"));
  BtnSMS->setToolTip(QStringLiteral("문자메시지"));
  BtnSMS->setAutoDefault(false);
  PLAdmin = new QLabel(this);
  PLAdmin->setObjectName(QStringLiteral("PLAdmin"));
  PLAdmin->setFrameShape(QFrame::Panel);
  PLAdmin->setFrameShadow(QFrame::Sunken);
  CbTax = new QComboBox(this);
  CbTax->setObjectName(QStringLiteral("CbTax"));

  // The header.
  auto* head = new QGridLayout;
  root->addLayout(head);
  // Puts the label in the given column and the control in the next, so column arguments go up in
  // twos.
  auto pair = [&](QGridLayout* grid, int row, int col, const QString& label, QWidget* w) {
    grid->addWidget(new QLabel(label, this), row, col);
    grid->addWidget(w, row, col + 1);
  };
  pair(head, 0, 0, QStringLiteral("※ 판매일시"), FieldRow({PLtxtBack(0), BtnDtSelect(0), BtnDtCancel(0)}));
  pair(head, 0, 2, QStringLiteral("판매번호"), PLtxtBack(1));
  pair(head, 1, 0, QStringLiteral("판매사원"), PLAdmin);
  pair(head, 1, 2, QStringLiteral("계산서발행"), CbTax);
  pair(head, 2, 0, QStringLiteral("※ 고객성명"), FieldRow({PLtxtBack(2), BtnSerchCustom}));
  pair(head, 2, 2, QStringLiteral("사업자명"), PLtxtBack(3));
  pair(head, 3, 0, QStringLiteral("주민/사업"), PLtxtBack(4));
  pair(head, 3, 2, QStringLiteral("휴대번호"), FieldRow({PLtxtBack(5), BtnSMS}));

  // The lines.
  auto* lineBar = new QHBoxLayout;
  lineBar->addWidget(new QLabel(QStringLiteral("부가세 :"), this));
  static const char* const vatCaptions[] = {"없음", "포함", "별도"};
  for (int i = 0; i < 3; ++i) {
    CbTaxType.Set(i, new QRadioButton(QString::fromUtf8(vatCaptions[i]), this));
    CbTaxType(i)->setObjectName(forms::ControlName("CbTaxType", i));
    lineBar->addWidget(CbTaxType(i));
    // The clicked signal comes from the user and not from setChecked. Loading a sale can therefore
    // check its VAT mode without recomputing the stored amounts.
    connect(CbTaxType(i), &QRadioButton::clicked, this, [this, i] { CbTaxType_Click(i); });
  }
  CbTaxType(0)->setChecked(true);
  lineBar->addStretch();
  static const char* const lineButtons[] = {"상품선택", "대여내역", "전체삭제"};
  for (int i = 0; i < 3; ++i) {
    lineBar->addWidget(ArrayButton(BtnGoodSelect, "BtnGoodSelect", i, QString::fromUtf8(lineButtons[i])));
    connect(BtnGoodSelect(i), &QPushButton::clicked, this, [this, i] { BtnGoodSelect_Click(i); });
  }
  root->addLayout(lineBar);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  fpSpread->setMinimumHeight(180);
  root->addWidget(fpSpread, 1);
  auto* totals = new QGridLayout;
  root->addLayout(totals);
  pair(totals, 0, 0, QStringLiteral("판매수량"), PLtxtBack(6));
  pair(totals, 0, 2, QStringLiteral("공급가액"), PLtxtBack(7));
  pair(totals, 0, 4, QStringLiteral("부 가 세"), PLtxtBack(8));
  pair(totals, 0, 6, QStringLiteral("합계금액"), PLtxtBack(9));

  // Payment and delivery.
  auto* pay = new QGridLayout;
  root->addLayout(pay);
  pair(pay, 0, 0, QStringLiteral("입금일시"), FieldRow({PLtxtBack(10), BtnDtSelect(1), BtnDtCancel(1)}));
  pair(pay, 0, 2, QStringLiteral("결제방식"), FieldRow({PLtxtBack(11), BtnSelect(0), BtnCancel(0)}));
  pair(pay, 1, 0, QStringLiteral("입금금액"), PLtxtBack(12));
  pair(pay, 1, 2, QStringLiteral("미수금액"), PLtxtBack(13));
  pair(pay, 2, 0, QStringLiteral("배송일시"), FieldRow({PLtxtBack(14), BtnDtSelect(2), BtnDtCancel(2)}));
  pair(pay, 2, 2, QStringLiteral("택배회사"), FieldRow({PLtxtBack(15), BtnSelect(1), BtnCancel(1)}));
  pair(pay, 3, 0, QStringLiteral("배송비용"), PLtxtBack(16));
  pair(pay, 3, 2, QStringLiteral("운송장번호"), PLtxtBack(17));
  pay->addWidget(new QLabel(QStringLiteral("비고사항"), this), 4, 0);
  pay->addWidget(PLtxtBack(18), 4, 1, 1, 3);

  AddRegDateLines(LblRegDt, root);
  MonthView = AddCalendarPanel();

  auto* toolbar = new QHBoxLayout;
  // The table is indexed by button number. Entries 0 and 1 are null because this loop does not
  // make those buttons; the loop's own order 5, 3, 2, 4 is the order on screen.
  static const char* const captions[] = {nullptr, nullptr, "명 세 서", "계 산 서", "영 수 증", "현금출납"};
  for (int i : {5, 3, 2, 4}) {
    toolbar->addWidget(ArrayButton(BtnFunc, "BtnFunc", i, QString::fromUtf8(captions[i])));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  // The printouts of a sale are not made by this editor.
  for (int i : {2, 3, 4}) BtnFunc(i)->setEnabled(false);
  toolbar->addStretch();
  AddSaveCloseTo(toolbar);
  root->addLayout(toolbar);

  // Typing rules.
  for (int i : {6, 7, 8, 9, 12, 13, 16}) InstallWholeWonField(txtUpdate(i));
  for (int i : {2, 3, 4, 5, 11, 15}) InstallByteLimit(txtUpdate(i), 50);
  InstallByteLimit(txtUpdate(17), 30);
  InstallByteLimit(txtUpdate(18), 250);
  // Unlike textEdited, textChanged also fires when code sets the text. FollowUnpaid returns while
  // the form is busy, so loading a paid amount does not recompute the stored unpaid one.
  connect(txtUpdate(12), &QLineEdit::textChanged, this, [this] { FollowUnpaid(); });
  // Only a pick sets a picker field's key: a name typed over a chosen buyer,
  // payment method or courier names none any more.
  for (int i : {2, 11, 15})
    connect(txtUpdate(i), &QLineEdit::textEdited, this, [this, i] { codepicker::SetTag(txtUpdate(i), QString()); });
  // The filter turns Enter into a move to the next field, and needs to see the keys of each box
  // and of CbTax.
  for (int i = 0; i <= 18; ++i) txtUpdate(i)->installEventFilter(this);
  CbTax->installEventFilter(this);
  calendarkeys::WatchCalendarKeys(MonthView, this);

  for (int i : {0, 1, 2}) {
    connect(BtnDtSelect(i), &QPushButton::clicked, this, [this, i] { BtnDtSelect_Click(i); });
    connect(BtnDtCancel(i), &QPushButton::clicked, this, [this, i] { BtnDtCancel_Click(i); });
  }
  for (int i : {0, 1}) {
    connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
    connect(BtnCancel(i), &QPushButton::clicked, this, [this, i] { BtnCancel_Click(i); });
  }
  connect(BtnSerchCustom, &QPushButton::clicked, this, [this] { BtnSerchCustom_Click(); });
  connect(BtnSMS, &QPushButton::clicked, this, [this] { BtnSMS_Click(); });
  connect(MonthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // Qt emits activated for Enter or a double click on a day, so a choice by keyboard reaches the
  // same handler as a click.
  connect(MonthView, &QCalendarWidget::activated, this, [this](const QDate& d) { MonthView_DateClick(d); });
  connect(fpSpread, &Spread::Change, this, [this](int col, int row) { fpSpread_Change(col, row); });
  connect(fpSpread, &Spread::ButtonClicked, this, [this](int col, int row, int) { fpSpread_ButtonClicked(col, row); });
  // The key is passed by reference, and setting it to 0 keeps the grid from handling Enter itself
  // after GridEnter has moved the cell.
  connect(fpSpread, &Spread::KeyPress, this, [this](int& keyAscii) {
    if (keyAscii != kKeyEnter || gBusy != 0) return;
    keyAscii = 0;
    GridEnter();
  });
  resize(820, 720);
}

void dlgUpdateGoodSale::Form_Load() {
  // Held through the defaults so that the handlers wired in the constructor stay quiet while
  // fields are being set.
  BusyGuard busy(this);
  MonthView->setSelectedDate(appclock::Today());
  txtUpdate(0)->setText(appclock::Today().toString(QStringLiteral("yyyy-MM-dd")));
  CbTax->clear();
  CbTax->addItems({QStringLiteral("미발행"), QStringLiteral("발행완료")});
  CbTax->setCurrentIndex(0);
  PLAdmin->setText(gAdminNm);
  InitSaleGrid();
}

void dlgUpdateGoodSale::InitSaleGrid() {
  Spread* s = fpSpread;
  // Drawing is switched back on outside the Trap, so an error during set-up does not leave the
  // grid frozen.
  s->SetReDraw(false);
  Trap([&] {
    InitSpread(s);
    s->SetOperationMode(Spread::OperationModeNormal);
    s->SetMaxCols(kGoodSaleCols);
    s->SetMaxRows(0);
    s->SetFont(QStringLiteral("굴림"));
    s->SetFontSize(9);
    s->SetRowHeight(0, 16);
    s->SetRowHeight(-1, 17);
    // Entry 0 belongs to column 1. Column 12 repeats the title of column 2 but holds the item's
    // key; it is hidden, and saving and the duplicate check both read it.
    static const struct {
      const char* title;
      double width;
    } cols[] = {{"순번", 4.5}, {"상품번호", 11}, {"상품명칭", 24}, {"규격", 12},     {"수량", 9},     {"단가", 9},
                {"공급가액", 10}, {"부가세", 10}, {"합계금액", 12}, {"비고사항", 10.2}, {"삭제", 4.7}, {"상품번호", 0}};
    for (int c = 1; c <= kGoodSaleCols; ++c) {
      s->SetText(c, 0, QString::fromUtf8(cols[c - 1].title));
      s->SetColWidth(c, cols[c - 1].width);
    }
    for (int c : {1, 2, 4}) SetColAlign(s, c, 2);
    SetCellColor(s, 1, -1, Spread::Rgb(234, 233, 191), 0);
    for (int c : {2, 3, 4}) SetCellColor(s, c, -1, Spread::Rgb(228, 234, 244), 0);
    // SetLock names no column, so it acts on the block that SetCellCurrency has just selected.
    // Columns 5 and 6 come out unlocked, 7 to 9 locked.
    for (int c = 5; c <= 9; ++c) {
      SetCellCurrency(s, c, -1);
      // Amounts follow quantity and price; only those two take typing.
      s->SetLock(c >= 7);
    }
    // Row -1 addresses the whole column, so lines added later take the same cell type and length
    // limit.
    s->SetRow(-1);
    s->SetCol(10);
    s->SetCellType(Spread::CellTypeEdit);
    s->SetTypeMaxEditLen(50);
    s->SetLock(false);
    for (int c : {1, 2, 3, 4}) {
      s->SetCol(c);
      s->SetLock(true);
    }
    SetCellButton(s, 11, QStringLiteral("삭제"), QPixmap());
    s->SetRow(-1);
    s->SetCol(11);
    s->SetTypeButtonText(QStringLiteral("삭제"));
    HideCol(s, 12);
    s->SetProtect(true);
  });
  s->SetReDraw(true);
}

// Here 1 is VAT included and 2 is VAT on top, the reverse of the stock rows' modes 1 and 2. The
// number is stored with the sale as it stands, so the button order must not change.
int dlgUpdateGoodSale::TaxMode() const {
  if (CbTaxType(1)->isChecked()) return 1;
  if (CbTaxType(2)->isChecked()) return 2;
  return 0;
}

void dlgUpdateGoodSale::Sp_GetSale(int nSaleID) {
  if (gBusy != 0) return;
  // Load comes first so that its defaults are in place before the stored values overwrite them.
  Load();
  // The flag carries the finding out of the Trap, so the message and the closing wait until the
  // busy guard has ended and the database is closed.
  bool gone = false;
  {
    BusyGuard busy(this);
    Trap([&] {
      // A return here leaves the lambda only; the DBCloseAll below still runs.
      if (!DBOpenConnectionWithRetry()) return;
      if (!DBOpenRecordset(QStringLiteral("EXEC sGet_SaleMst ?"), {nSaleID})) return;
      adodb::Recordset& rs = *gAdoRs;
      if (rs.Eof()) {
        gone = true;
        return;
      }
      auto v = [&rs](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
      record.key = v("SaleID");
      const QString admin = v("AdminNm"), editor = v("UpdateAdminNm");
      // Shows whoever last changed the sale, or the one who registered it when it was never
      // changed.
      PLAdmin->setText(rs.IsNull(QStringLiteral("UpdateAdminNm")) ? admin : editor);
      CbTax->setCurrentIndex(v("VatStatus") == QLatin1String("1") ? 1 : 0);
      const QString vat = v("Vat");
      CbTaxType(vat == QLatin1String("1") ? 1 : vat == QLatin1String("2") ? 2 : 0)->setChecked(true);
      const QList<QPair<int, const char*>> texts{{0, "SaleDt"},  {1, "SaleNo"},  {2, "CustNm"}, {3, "CorpNm"},
                                                 {4, "JuminNo"}, {5, "HPhoneNo"}, {10, "PaidDt"}, {11, "PaidTypeNm"},
                                                 {14, "SendDt"}, {15, "SendCorpNm"}, {17, "SendNo"}, {18, "Remark"}};
      for (const auto& [i, column] : texts) txtUpdate(i)->setText(v(column));
      // The keys come from other columns than the names shown. Without them a save would find no
      // buyer, payment method or courier, however full the boxes look.
      codepicker::SetTag(txtUpdate(2), v("SaleCustCd"));
      codepicker::SetTag(txtUpdate(11), v("PaidType"));
      codepicker::SetTag(txtUpdate(15), v("SendCorp"));
      const QList<QPair<int, const char*>> amounts{{6, "sCnt"},     {7, "sAmt"},     {8, "sVat"},    {9, "sTotalAmt"},
                                                   {12, "PaidAmt"}, {13, "DelayAmt"}, {16, "SendAmt"}};
      // Totals and the unpaid amount are shown as stored, not summed again from the lines.
      for (const auto& [i, column] : amounts) txtUpdate(i)->setText(GoodSaleWon(rs.Value(QString::fromLatin1(column))));
      LblRegDt(0)->setText(QStringLiteral("등록일시 : ") + v("RegDt") + QStringLiteral(", 등록자 : ") + admin);
      if (!rs.IsNull(QStringLiteral("EditDt")))
        LblRegDt(1)->setText(QStringLiteral("수정일시 : ") + v("EditDt") + QStringLiteral(", 수정자 : ") + editor);
      LoadSaleLines(nSaleID);
    });
  }
  DBCloseAll();
  // A sale deleted elsewhere is not edited: said, and the editor closes.
  if (gone) CloseOnGoneSale();
}

void dlgUpdateGoodSale::CloseOnGoneSale() {
  DBErrorMessage(adodb::kErrProcedure, goodssale::SaleGoneMessage());
  Unload();
}

void dlgUpdateGoodSale::LoadSaleLines(int key) {
  // A recordset of its own leaves the shared one, which still holds the sale's header, untouched.
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, QStringLiteral("EXEC sGet_SaleSub ?"), {key})) return;
  int row = 0;
  fpSpread->SetMaxRows(0);
  for (; !rs.Eof(); rs.MoveNext()) {
    // The grid grows by one row before that row is filled, since the sale's line count is not
    // known beforehand.
    fpSpread->SetMaxRows(++row);
    auto v = [&rs](const char* column) { return rs.Text(QString::fromLatin1(column)); };
    fpSpread->SetText(1, row, v("SaleSeq"));
    fpSpread->SetText(2, row, v("GoodMNo"));
    fpSpread->SetText(3, row, v("GoodNm"));
    fpSpread->SetText(4, row, v("GoodUnitNm"));
    static const char* const amounts[] = {"SCnt", "SUnit", "SAmt", "SVat", "STAmt"};
    // The five names stand in grid order, so index 0 lands in column 5 and index 4 in column 9.
    for (int c = 0; c < 5; ++c) fpSpread->SetText(5 + c, row, GoodSaleWon(rs.Value(QString::fromLatin1(amounts[c]))));
    fpSpread->SetText(10, row, v("Remark"));
    fpSpread->SetText(12, row, v("SaleCd"));
  }
}

void dlgUpdateGoodSale::CalcSaleLines() {
  if (gBusy != 0) return;
  // Writing a cell can raise the grid's change event, which leads back here. The guard makes that
  // nested call return at once.
  BusyGuard busy;
  const int mode = TaxMode();
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    // Works from quantity and price alone, so whatever columns 7 to 9 held is replaced. An empty
    // quantity or price counts as 0.
    const VatLine line = VatLineFor(GoodSaleNumber(GetCellText(fpSpread, 5, r)), GoodSaleNumber(GetCellText(fpSpread, 6, r)),
                                    mode);
    fpSpread->SetText(7, r, Won(line.supply, WonZero::Shown));
    fpSpread->SetText(8, r, Won(line.vat, WonZero::Shown));
    fpSpread->SetText(9, r, Won(line.total, WonZero::Shown));
  }
}

// Renumbers the lines from 1 and adds up the columns. It trusts the amounts in 7 to 9, so after a
// change of quantity, price or VAT mode CalcSaleLines has to run first.
void dlgUpdateGoodSale::CallCalu() {
  if (gBusy != 0) return;
  {
    BusyGuard busy;
    qint64 count = 0, supply = 0, vat = 0, total = 0;
    for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
      fpSpread->SetText(1, r, QString::number(r));
      count += GoodSaleNumber(GetCellText(fpSpread, 5, r));
      supply += GoodSaleNumber(GetCellText(fpSpread, 7, r));
      vat += GoodSaleNumber(GetCellText(fpSpread, 8, r));
      total += GoodSaleNumber(GetCellText(fpSpread, 9, r));
    }
    const qint64 sums[] = {count, supply, vat, total};
    // The order of sums matches fields 6 to 9. Two lines with totals of 1100 and 2200 put 3,300 in
    // field 9.
    for (int i = 0; i < 4; ++i) txtUpdate(6 + i)->setText(Won(sums[i], WonZero::Shown));
  }
  // What is owed follows the new total.
  FollowUnpaid();
}

void dlgUpdateGoodSale::FollowUnpaid() {
  if (gBusy != 0) return;
  BusyGuard busy;
  // With a total of 3300 and 1000 paid, 2,300 is owed. A settled sale leaves the box empty, and a
  // payment above the total gives a negative figure.
  const qint64 owed = GoodSaleNumber(txtUpdate(9)->text()) - GoodSaleNumber(txtUpdate(12)->text());
  txtUpdate(13)->setText(owed == 0 ? QString() : Won(owed, WonZero::Shown));
}

void dlgUpdateGoodSale::fpSpread_Change(int col, int) {
  // Columns 5 to 9 carry numbers; an edit to the remark in column 10 changes no amount and is
  // ignored.
  if (gBusy != 0 || col < 5 || col > 9) return;
  CalcSaleLines();
  CallCalu();
}

void dlgUpdateGoodSale::CbTaxType_Click(int) {
  if (gBusy != 0) return;
  // The mode holds for the whole sale, so the lines are recomputed before they are summed.
  CalcSaleLines();
  CallCalu();
}

void dlgUpdateGoodSale::fpSpread_ButtonClicked(int col, int row) {
  // The button event can come from a title row or an empty grid, so the row is checked against the
  // lines present.
  if (gBusy != 0 || col != 11 || fpSpread->MaxRows() == 0 || row < 1 || row > fpSpread->MaxRows()) return;
  if (GetCellText(fpSpread, 1, row).isEmpty()) {
    MsgBox(QStringLiteral("삭제확인 : 삭제하실 대상이 없습니다. 해당 항목을 선택하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("삭제불가!!!"));
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row) +
                 QStringLiteral("에 대한 판매상품을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("상품 삭제")) != vbYes)
    return;
  // Deleting moves the later lines up, and lowering the row count then removes the spare row at
  // the end. CallCalu closes the gap in the numbering.
  fpSpread->DeleteRows(row, 1);
  fpSpread->SetMaxRows(fpSpread->MaxRows() - 1);
  CallCalu();
}

// Enter walks along a line. From the remark in column 10 of row 1 of 2 it goes to the quantity in
// column 5 of row 2; from the last row it leaves the grid for the payment date.
void dlgUpdateGoodSale::GridEnter() {
  const int col = fpSpread->ActiveCol(), row = fpSpread->ActiveRow();
  if (col == 10) {
    if (row >= fpSpread->MaxRows()) {
      txtUpdate(10)->setFocus();
      return;
    }
    fpSpread->SetActiveCell(5, row + 1);
  } else {
    fpSpread->SetActiveCell(col + 1, row);
  }
  CallCalu();
}

bool dlgUpdateGoodSale::BuyerChosen() {
  // The key decides, not the text: a name typed without a pick counts as no buyer.
  if (!codepicker::Tag(txtUpdate(2)).trimmed().isEmpty()) return true;
  MsgBox(QStringLiteral("판매대상 : 판매대상을 선택하여 주십시오.!"), vbOKOnly + vbCritical,
         QStringLiteral("판매대상 선택"));
  txtUpdate(2)->setFocus();
  return false;
}

void dlgUpdateGoodSale::BtnGoodSelect_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 2) return;
  // Applies to all three buttons, so even clearing the lines asks for a buyer first.
  if (!BuyerChosen()) return;
  Trap([&] {
    if (index == 0) {
      auto& picker = forms::Get<dlgGoodSelect>();
      picker.nType = 0;
      picker.nFrm = kGoodSaleForm;
      picker.BtnFunc(2)->hide();
      picker.ShowModal();
    } else if (index == 1) {
      auto& picker = forms::Get<dlgSerchRentList>();
      picker.pFrmNm = kGoodSaleForm;
      picker.TxtSerch->setText(txtUpdate(2)->text());
      // With a name in the box, the rental search has already run when the window opens.
      if (!txtUpdate(2)->text().trimmed().isEmpty()) picker.BtnSerch_Click();
      picker.ShowModal();
    } else {
      fpSpread->SetMaxRows(0);
      CallCalu();
    }
  });
  fpSpread->setFocus();
}

void dlgUpdateGoodSale::BtnSerchCustom_Click() {
  if (gBusy != 0) return;
  Trap([&] {
    auto& search = forms::Get<dlgSerchCustom>();
    // The window is loaded before its search text is set, so that loading cannot overwrite the
    // text.
    search.Load();
    if (!txtUpdate(2)->text().trimmed().isEmpty()) search.TxtSerch->setText(txtUpdate(2)->text().trimmed());
    // Must equal the target name registered at the top of the file, or the picked row finds no
    // handler.
    search.nType = QStringLiteral("dlgUpdateGoodSale_2");
    search.ShowModal();
  });
  txtUpdate(3)->setFocus();
}

void dlgUpdateGoodSale::BtnSelect_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 1) return;
  Trap([&] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(index == 0 ? QStringLiteral("03") : QStringLiteral("21"));
    // The two target names end in the field number they fill, 11 for the payment method and 15 for
    // the courier, and must match those registered at start-up.
    picker.nFrmNm = index == 0 ? QStringLiteral("dlgUpdateGoodSale_11") : QStringLiteral("dlgUpdateGoodSale_15");
    picker.ShowModal();
  });
  txtUpdate(index == 0 ? 12 : 16)->setFocus();
}

void dlgUpdateGoodSale::BtnCancel_Click(int index) {
  QLineEdit* field = txtUpdate(index == 0 ? 11 : 15);
  field->clear();
  // Clearing by code does not emit textEdited, so the key has to be dropped here. Otherwise the
  // save would still store the old choice behind an empty box.
  codepicker::SetTag(field, QString());
}

void dlgUpdateGoodSale::BtnDtSelect_Click(int index) {
  if (index < 0 || index > 2) return;
  // One calendar serves three date fields. The slot is noted on the panel before it opens, and
  // MonthView_DateClick reads it to know where the date goes.
  PlMonthView->setProperty("Tag", QString::number(index));
  ToggleCalendarPanel(PlMonthView, MonthView, txtUpdate(kGoodSaleDateFields[index])->text().trimmed());
  if (PlMonthView->isHidden())  // it was open for another field: reopen it here
    ToggleCalendarPanel(PlMonthView, MonthView, txtUpdate(kGoodSaleDateFields[index])->text().trimmed());
}

void dlgUpdateGoodSale::BtnDtCancel_Click(int index) {
  if (index < 0 || index > 2) return;
  QLineEdit* field = txtUpdate(kGoodSaleDateFields[index]);
  field->clear();
  codepicker::SetTag(field, QString());
}

void dlgUpdateGoodSale::MonthView_DateClick(const QDate& date) {
  const QString tag = PlMonthView->property("Tag").toString().trimmed();
  PlMonthView->hide();
  // Without a slot the calendar was not opened for a field. The test is needed because an empty
  // text would convert to 0 and fill the sale date.
  if (tag.isEmpty()) return;
  const int slot = tag.toInt();
  if (slot < 0 || slot > 2) return;
  txtUpdate(kGoodSaleDateFields[slot])->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
  txtUpdate(kGoodSaleDateNext[slot])->setFocus();
}

void dlgUpdateGoodSale::btnMonthView_Click(int index) {
  MonthView->setSelectedDate(appclock::Today());
  // Index 0 takes today as if it had been clicked, while another index closes the panel and leaves
  // the field alone.
  if (index == 0) MonthView_DateClick(appclock::Today());
  else PlMonthView->hide();
}

void dlgUpdateGoodSale::BtnSMS_Click() {
  if (gBusy != 0) return;
  Trap([&] {
    SendSMSOne(codepicker::Tag(txtUpdate(2)).trimmed(), txtUpdate(2)->text().trimmed(), txtUpdate(5)->text().trimmed());
  });
}

void dlgUpdateGoodSale::FuncButton(int index) {
  if (index == 5) {
    const QString key = record.key.trimmed();
    // Stays 0 for a sale not yet saved, for one without a cash row and when the lookup fails; all
    // three lead to the message instead of the cash editor.
    qint64 cash = 0;
    if (!key.isEmpty()) {
      Trap([&] {
        if (!DBOpenConnectionWithRetry()) return;
        adodb::Recordset rs;
        if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT CashCd FROM Sale_Mst WHERE SaleID = ?"), {key.toLongLong()}) &&
            !rs.Eof())
          cash = rs.Int(QStringLiteral("CashCd"));
      });
      TrapSilently([] { DBCloseAll(); });
    }
    // The sale writes its own cash row when it is saved with a payment.
    if (cash == 0) {
      MsgBox(QStringLiteral("현금출납 : 입금금액은 판매내역을 저장하면 현금출납에 등록됩니다."), vbOKOnly + vbInformation,
             QStringLiteral("현금출납"));
      return;
    }
    Trap([&] {
      auto& editor = forms::Get<dlgUpdateCash>();
      editor.pboolAdd = false;
      editor.pFrm = QStringLiteral("CASH");
      editor.Sp_GetCashPayment(int(cash));
      editor.ShowModal();
    });
  }
}

// The sale and its lines, inside the save's transaction.
bool dlgUpdateGoodSale::WriteRecord() {
  goodssale::Sale s;
  // Key 0 tells StoreSale to add a new sale. CheckRecord has already turned away an edit whose key
  // is missing.
  s.saleId = pboolAdd ? 0 : record.key.trimmed().toLongLong();
  const QString cust = codepicker::Tag(txtUpdate(2)).trimmed();
  // Keys are set only when present, here and for the payment method and courier below, so an
  // unpicked one is passed on as no value and not as 0.
  if (!cust.isEmpty()) s.custCd = cust.toLongLong();
  s.custNm = txtUpdate(2)->text().trimmed();
  s.saleDt = txtUpdate(0)->text().trimmed();
  s.vat = QString::number(TaxMode());
  s.paidDt = txtUpdate(10)->text().trimmed();
  if (const QString t = codepicker::Tag(txtUpdate(11)).trimmed(); !t.isEmpty()) s.paidType = t.toLongLong();
  s.paidAmt = GoodSaleOptional(txtUpdate(12)->text());
  s.vatStatus = CbTax->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0");
  s.sendDt = txtUpdate(14)->text().trimmed();
  if (const QString t = codepicker::Tag(txtUpdate(15)).trimmed(); !t.isEmpty()) s.sendCorp = t.toLongLong();
  s.sendAmt = GoodSaleOptional(txtUpdate(16)->text());
  s.sendNo = txtUpdate(17)->text().trimmed();
  s.remark = txtUpdate(18)->text().trimmed();
  // The amounts are read as the grid shows them, without another calculation, so what is stored is
  // what the user saw.
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    goodssale::SaleLine line;
    if (const QString g = GetCellText(fpSpread, 12, r); !g.isEmpty()) line.goodCd = g.toLongLong();
    line.cnt = GoodSaleNumber(GetCellText(fpSpread, 5, r));
    line.unit = GoodSaleNumber(GetCellText(fpSpread, 6, r));
    line.amt = GoodSaleNumber(GetCellText(fpSpread, 7, r));
    line.vat = GoodSaleNumber(GetCellText(fpSpread, 8, r));
    line.total = GoodSaleNumber(GetCellText(fpSpread, 9, r));
    line.remark = GetCellText(fpSpread, 10, r);
    s.lines << line;
  }
  // The totals the sale keeps are its lines' sums (the server sums them too).
  s.cnt = s.amt = s.vatAmt = s.totalAmt = 0;
  // The sums are optionals, and adding through an empty one is undefined, so the line above sets
  // them to 0 first. A sale with no lines would keep those zeros.
  for (const goodssale::SaleLine& l : s.lines) {
    *s.cnt += l.cnt;
    *s.amt += l.amt;
    *s.vatAmt += l.vat;
    *s.totalAmt += l.total;
  }
  bool gone = false;
  const std::optional<qint64> key = goodssale::StoreSale(s, &gone);
  if (!key) {
    // Only noted here, because the transaction is still open. SayNotWritten acts on it afterwards.
    saleGone_ = gone;
    return false;
  }
  // A new sale learns its key here, which the cash button uses to find the sale's payment.
  record.key = QString::number(*key);
  return true;
}

// Returns true when the save may go on: no line has a key, no item is reported on an order, or the
// user agrees. The sale's own key goes along with the items, 0 for a new one.
bool dlgUpdateGoodSale::SellGoodsOnOrders() {
  QStringList keys;
  for (int r = 1; r <= fpSpread->MaxRows(); ++r)
    if (const QString g = GetCellText(fpSpread, 12, r); !g.isEmpty()) keys << g;
  if (keys.isEmpty()) return true;
  const qint64 sale = pboolAdd ? 0 : record.key.trimmed().toLongLong();
  QList<goodssale::GoodsOnOrder> taken;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    taken = goodssale::GoodsOnOrders(keys, sale);
  });
  // The connection is let go before the question is shown, so it is not held while the user
  // thinks.
  TrapSilently([] { DBCloseAll(); });
  if (taken.isEmpty()) return true;
  return MsgBox(goodssale::GoodsOnOrdersQuestion(taken), vbYesNo + vbQuestion, QStringLiteral("상품 판매")) == vbYes;
}

// The checks go from cheap to costly: the fields first, then the lines, and the question that
// needs the database last. A refusal moves the focus to the buyer's box where that is the cause.
bool dlgUpdateGoodSale::CheckRecord() {
  if (!CheckRequired(txtUpdate(0), QStringLiteral("판매일시"))) return false;
  if (codepicker::Tag(txtUpdate(2)).trimmed().isEmpty()) {
    MsgBox(QStringLiteral("필수항목 : 판매대상은 필수항목입니다. 반드시 선택하여 주십시오.!"), vbOKOnly + vbCritical,
           QStringLiteral("판매대상"));
    txtUpdate(2)->setFocus();
    return false;
  }
  if (fpSpread->MaxRows() == 0) {
    MsgBox(QStringLiteral("판매상품 선택 : 선택된 판매상품이 없습니다. 상품을 선택하여 주십시오.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("상품 판매"));
    return false;
  }
  // Goods out on a rental or reserved are sold only when the user says so.
  if (!SellGoodsOnOrders()) return false;
  // Forgets the result of an earlier attempt, so a later failure of another kind does not close
  // the editor.
  saleGone_ = false;
  // An edit without its sale never becomes a new one.
  if (!pboolAdd && record.key.trimmed().toLongLong() <= 0) {
    DBErrorMessage(adodb::kErrProcedure, goodssale::SaleGoneMessage());
    Unload();
    return false;
  }
  return true;
}

// A sale gone meanwhile closes the editor once the database is let go.
void dlgUpdateGoodSale::SayNotWritten() {
  if (saleGone_) Unload();
}

void dlgUpdateGoodSale::SaySaved() { SayDone(QStringLiteral("상품판매 내역을 "), QStringLiteral("판매")); }

bool dlgUpdateGoodSale::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  // The calendar gets the key first, so Enter there picks a day and does not move on. An empty
  // result means the key was not the calendar's and falls through to the fields.
  if (const auto used = CalendarPanelKey(MonthView, watched, e, [this](const QDate& d) { MonthView_DateClick(d); }))
    return *used || Form::eventFilter(watched, e);
  if ((key != Qt::Key_Return && key != Qt::Key_Enter) || gBusy != 0) return Form::eventFilter(watched, e);
  // The box for the invoice state lies outside the numbered fields, so its step to the buyer is
  // written out. The sale number in turn leads here.
  if (watched == CbTax) {
    txtUpdate(2)->setFocus();
    return true;
  }
  for (int i = 0; i <= 18; ++i) {
    if (watched != txtUpdate(i)) continue;
    // Fields with a picker or a calendar open it, and the focus moves on after the choice. The
    // remark saves, which also keeps i + 1 from running past field 18.
    switch (i) {
      case 0: BtnDtSelect_Click(0); break;
      case 1: CbTax->setFocus(); break;
      case 2: BtnSerchCustom_Click(); break;
      case 10: BtnDtSelect_Click(1); break;
      case 11: BtnSelect_Click(0); break;
      case 14: BtnDtSelect_Click(2); break;
      case 15: BtnSelect_Click(1); break;
      case 18: BtnFunc_Click(0); break;
      default:
        txtUpdate(i + 1)->setFocus();
        SelectAllText(txtUpdate(i + 1));
    }
    // True consumes the key, so neither the box nor the dialog handles Enter a second time.
    return true;
  }
  return Form::eventFilter(watched, e);
}
