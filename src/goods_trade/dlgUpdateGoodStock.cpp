/*
 * Builds and runs the modal editor for one Good_Stock row, receipt or issue. An opener sets
 * pboolAdd and pInOutType and loads the form for a new row, or calls Sp_GetStock for a stored one.
 * Price and quantity then feed the amount, and the amount with the VAT mode feeds the VAT and the
 * total. The handlers return while gBusy is nonzero, so code can fill fields under a BusyGuard
 * without setting off recalculation. On save, CheckRecord, WriteRecord and SaySaved supply the
 * checks, the statement and the closing words.
 */
#include "goods_trade/dlgUpdateGoodStock.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "customers/dlgSerchCustom.h"
#include "goods_trade/GoodsStock.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "core/CalendarKeys.h"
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
#include <QVBoxLayout>
#include <optional>

FORM_FACTORY(dlgUpdateGoodStock);

using namespace vb;

namespace {

// Serves as the form's name, as the key of the partner callback below and as the nType handed to
// the lookup. These must stay equal or a picked partner does not come back here.
const QString kGoodStockForm = QStringLiteral("dlgUpdateGoodStock");
const QString kGoodStockCategoryTitle = QStringLiteral("      --  분   류 --");
const QString kGoodStockItemTitle = QStringLiteral("      --  소 모 품 --");
// The text shown in the date field is also what WriteRecord binds to StockDt, so changing this
// pattern changes what is sent to the database.
const QString kGoodStockDay = QStringLiteral("yyyy-MM-dd");

// A NULL column shows as an empty field rather than as a zero.
QString GoodStockWon(const QVariant& v) {
  return v.isNull() ? QString() : GroupedNumber(v.toLongLong());
}

// The way back from GoodStockWon: "10,500" binds 10500, and text that gives no whole number binds
// NULL.
QVariant GoodStockNumber(const QLineEdit* box) {
  const std::optional<qint64> n = WholeWonValue(box->text());
  return n ? QVariant(*n) : QVariant();
}

// The partner lookup writes the partner's key into the field's Tag and its name.
const bool kGoodStockPartner = [] {
  // This runs during static initialization, before an editor exists, so the callback looks the
  // form up at each pick and drops the pick when there is none.
  customerpicker::RegisterTarget(kGoodStockForm, [](const customerpicker::PickedRow& row) {
    dlgUpdateGoodStock* f = forms::Existing<dlgUpdateGoodStock>();
    if (!f) return;
    // setText does not emit textEdited, so the handler that empties the Tag on typing stays quiet
    // and the key set next survives.
    f->txtUpdate(0)->setText(row.Cell(4));
    SetTagOf(f->txtUpdate(0), row.Cell(1));
  });
  return true;
}();

}  // namespace

dlgUpdateGoodStock::dlgUpdateGoodStock() : EditorForm(kGoodStockForm, false) {
  SetCaption(QStringLiteral("입고 등록"));
  auto* root = new QVBoxLayout(this);
  Label6 = BoldLabel(QStringLiteral("입고 등록"), QStringLiteral("Label6"));
  root->addWidget(Label6);
  Label5 = NamedLabel(QStringLiteral("(입출고하신 물품을 정보를 입력하여 주십시오.!)"), QStringLiteral("Label5"));
  root->addWidget(Label5);
  LblKey = NamedLabel(QStringLiteral("1. 입고정보"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  // Each field shares its index with the panel that frames it. The layout below places the panels,
  // not the bare fields, and panel 7 belongs to the remarks.
  for (int i = 0; i <= 6; ++i) {
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
    PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
    PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));
  }
  txtRemark = new QPlainTextEdit(this);
  txtRemark->setObjectName(QStringLiteral("txtRemark"));
  // Without this, Tab would put a tab character into the remarks instead of leaving them.
  txtRemark->setTabChangesFocus(true);
  PLtxtBack.Set(7, FieldPanel(txtRemark, this));
  PLtxtBack(7)->setObjectName(forms::ControlName("PLtxtBack", 7));
  CbType = new QComboBox(this);
  CbType->setObjectName(QStringLiteral("CbType"));
  CbGoods = new QComboBox(this);
  CbGoods->setObjectName(QStringLiteral("CbGoods"));
  CbTax = new QComboBox(this);
  CbTax->setObjectName(QStringLiteral("CbTax"));
  for (int i : {0, 1, 5, 6}) GreyField(txtUpdate(i));
  // The partner is grey but stays editable, because a typed name serves as the search word. The
  // date is filled by the calendar, and VAT and total by AmountTyped.
  for (int i : {1, 5, 6}) txtUpdate(i)->setReadOnly(true);
  txtUpdate(1)->setAlignment(Qt::AlignCenter);
  for (int i = 2; i <= 6; ++i) txtUpdate(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (int i : {2, 3, 4}) InstallWholeWonField(txtUpdate(i));
  InstallByteLimit(txtUpdate(0), 50);
  SetInputMode(txtUpdate(0), InputMode::Korean);
  SetInputMode(txtRemark, InputMode::Korean);
  for (int i : {2, 3, 4, 5}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  InstallFocusTint(txtRemark, PLtxtBack(7));
  for (int i : {0, 1}) {
    BtnSelect.Set(i, new QPushButton(i == 0 ? QStringLiteral("…") : QStringLiteral("×"), this));
    BtnSelect(i)->setObjectName(forms::ControlName("BtnSelect", i));
    // An auto-default button in a dialog can be pressed by Enter, which this form uses to step
    // from field to field.
    BtnSelect(i)->setAutoDefault(false);
  }
  BtnDtSelect = new QPushButton(QStringLiteral("▼"), this);
  BtnDtSelect->setObjectName(QStringLiteral("BtnDtSelect"));
  BtnDtSelect->setAutoDefault(false);
  BtnDtCancel = new QPushButton(QStringLiteral("×"), this);
  BtnDtCancel->setObjectName(QStringLiteral("BtnDtCancel"));
  BtnDtCancel->setAutoDefault(false);

  auto* grid = new QGridLayout;
  int r = 0;
  auto row = [&](QLabel* label, QList<QWidget*> widgets) {
    grid->addWidget(label, r, 0);
    auto* cell = new QHBoxLayout;
    // The first widget takes the spare width. In the partner row the name panel stretches and the
    // two buttons keep their size.
    for (QWidget* w : widgets) cell->addWidget(w, w == widgets.first() ? 1 : 0);
    grid->addLayout(cell, r, 1);
    ++r;
  };
  auto caption = [&](const QString& text, bool isBlue) {
    auto* l = new QLabel(text, this);
    if (isBlue) l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    return l;
  };
  // Kept in LblTitle because SetCaptions rewrites it by kind and CheckRecord quotes it in the
  // required-field message.
  LblTitle.Set(0, caption(QStringLiteral("입고일시"), true));
  LblTitle(0)->setObjectName(forms::ControlName("LblTitle", 0));
  row(caption(QStringLiteral("※ 분    류"), false), {CbType});
  row(caption(QStringLiteral("소 모 품"), true), {CbGoods});
  row(caption(QStringLiteral("거 래 처"), false), {PLtxtBack(0), BtnSelect(0), BtnSelect(1)});
  // The ※ mark is a label of its own, so the text of LblTitle(0) can be replaced and quoted
  // without it.
  auto* dateLabel = new QWidget(this);
  auto* dl = new QHBoxLayout(dateLabel);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("※"), this));
  dl->addWidget(LblTitle(0));
  grid->addWidget(dateLabel, r, 0);
  {
    auto* cell = new QHBoxLayout;
    cell->addWidget(PLtxtBack(1), 1);
    cell->addWidget(BtnDtSelect);
    cell->addWidget(BtnDtCancel);
    // This row bypasses the row helper, so it has to advance the shared row counter itself.
    grid->addLayout(cell, r++, 1);
  }
  row(caption(QStringLiteral("단    가"), false), {PLtxtBack(2)});
  row(caption(QStringLiteral("수    량"), false), {PLtxtBack(3)});
  row(caption(QStringLiteral("금    액"), false), {PLtxtBack(4)});
  row(caption(QStringLiteral("부 가 세"), false), {CbTax, PLtxtBack(5)});
  row(caption(QStringLiteral("총 금 액"), false), {PLtxtBack(6)});
  row(caption(QStringLiteral("비고사항"), false), {PLtxtBack(7)});
  auto* body = new QHBoxLayout;
  body->addLayout(grid, 1);
  MonthView = AddCalendarPanel();
  root->addLayout(body);
  root->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));

  AddSaveCloseRow(root);
  for (int i : {0, 1}) connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });

  // A name typed over the chosen partner is no longer that partner.
  connect(txtUpdate(0), &QLineEdit::textEdited, this, [this] { SetTagOf(txtUpdate(0), QString()); });
  connect(txtUpdate(2), &QLineEdit::textChanged, this, [this] { PriceTyped(); });
  connect(txtUpdate(3), &QLineEdit::textChanged, this, [this] { PriceTyped(); });
  // textChanged also fires for setText, which is how an amount written by PriceTyped reaches
  // AmountTyped.
  connect(txtUpdate(4), &QLineEdit::textChanged, this, [this] { AmountTyped(); });
  connect(CbTax, &QComboBox::currentIndexChanged, this, [this] { AmountTyped(); });
  // activated fires for a user's choice and not when code fills the list, so loading a row does
  // not refill the consumables through this handler.
  connect(CbType, &QComboBox::activated, this, [this] { CbType_Click(); });
  connect(txtRemark, &QPlainTextEdit::textChanged, this, [this] {
    if (gBusy == 0) LimitBytes(txtRemark, 255);
  });
  connect(BtnDtSelect, &QPushButton::clicked, this, [this] { BtnDtSelect_Click(); });
  connect(BtnDtCancel, &QPushButton::clicked, this, [this] { BtnDtCancel_Click(); });
  connect(MonthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // A mouse click arrives through DateClick, and Enter or a double click through activated; both
  // end in the same handler.
  connect(MonthView, &QCalendarWidget::activated, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // These filters give Enter its stepping role. The remarks box is left out, so Enter there still
  // starts a new line.
  for (QWidget* w : {static_cast<QWidget*>(CbType), static_cast<QWidget*>(CbGoods), static_cast<QWidget*>(CbTax)})
    w->installEventFilter(this);
  for (int i = 0; i <= 6; ++i) txtUpdate(i)->installEventFilter(this);
  calendarkeys::WatchCalendarKeys(MonthView, this);
  resize(560, 520);
}

// Runs under a BusyGuard because clearing and filling CbTax changes its index, which would
// otherwise start a calculation halfway through the setup.
void dlgUpdateGoodStock::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    CbTax->clear();
    // The list position is the stored VatType: choosing 별도 saves "1". The order must match the
    // kStockVat constants, and reordering would change the meaning of saved rows.
    CbTax->addItems({QStringLiteral("없음"), QStringLiteral("별도"), QStringLiteral("포함")});
    CbTax->setCurrentIndex(goodsstock::kStockVatNone);
    // Reads pboolAdd and pInOutType, so an opener has to set both before the form loads.
    SetCaptions();
    MonthView->SetValue(appclock::Today());
    txtUpdate(1)->setText(appclock::Today().toString(kGoodStockDay));
    // An edit stops here, since Sp_GetStock fills both lists itself around the row's own codes.
    if (!pboolAdd) return;
    // Consumables depend on the category, so the list holds just its title until CbType_Click
    // fills it.
    TitleOnly(CbGoods, kGoodStockItemTitle);
    DBOpenConnectionWithRetry();
    SetComboBasicCode(CbType, QStringLiteral("20"), QString(), kGoodStockCategoryTitle, QStringLiteral("1"));
    DBCloseAll();
  });
}

// Called at load and again from Sp_GetStock, where the row decides the kind. An issue being edited
// reads "출고 수정", "1. 출고정보" and "출고일시"; a pInOutType other than 1 reads as a receipt.
void dlgUpdateGoodStock::SetCaptions() {
  const bool issue = pInOutType == 1;
  const QString kind = issue ? QStringLiteral("출고") : QStringLiteral("입고");
  const QString title = kind + (pboolAdd ? QStringLiteral(" 등록") : QStringLiteral(" 수정"));
  SetCaption(title);
  Label6->setText(title);
  LblKey->setText(QStringLiteral("1. ") + kind + QStringLiteral("정보"));
  LblTitle(0)->setText(kind + QStringLiteral("일시"));
}

void dlgUpdateGoodStock::Sp_GetStock(int nSKey) {
  // The left joins let a movement come back even when its consumable or partner has no matching
  // row.
  LoadRecord(QStringLiteral("SELECT s.SKey, s.InOut, p.SpCategory, s.StockCd, c.CorpNm AS S_CustNm, "
                            "s.S_CustCd, s.StockDt, s.SUnit, s.SCnt, s.SAmt, s.VatType, s.SVat, s.Remark "
                            "FROM Good_Stock s LEFT JOIN Good_Supply p ON p.SupplyID = s.StockCd "
                            "LEFT JOIN Company c ON c.CorpCd = s.S_CustCd WHERE s.SKey = ?"),
             {nSKey}, kNoRowChangedMessage, [&](adodb::Recordset& rs) {
               auto text = [&](const char* name) { return rs.Text(QString::fromLatin1(name)).trimmed(); };
               // WriteRecord uses this key in the WHERE of its update.
               record.key = text("SKey");
               // Must be set before SetCaptions, which words the captions from it.
               pInOutType = text("InOut") == QLatin1String("1") ? 1 : 0;
               SetCaptions();
               txtUpdate(0)->setText(text("S_CustNm"));
               SetTagOf(txtUpdate(0), text("S_CustCd"));
               txtUpdate(1)->setText(text("StockDt"));
               // The order follows the fields from index 2: SUnit goes to 2, SCnt to 3, SAmt to 4
               // and SVat to 5.
               const char* const numbers[] = {"SUnit", "SCnt", "SAmt", "SVat"};
               for (int i = 0; i < 4; ++i)
                 txtUpdate(i + 2)->setText(GoodStockWon(rs.Value(QString::fromLatin1(numbers[i]))));
               // A stored mode outside 0-2 shows as none; the rest of the row loads.
               bool ok = false;
               int mode = text("VatType").toInt(&ok);
               if (!ok || mode < goodsstock::kStockVatNone || mode > goodsstock::kStockVatIncluded)
                 mode = goodsstock::kStockVatNone;
               // Saving writes the mode shown here, so a stored "7" becomes "0" unless the user
               // picks another mode.
               CbTax->setCurrentIndex(mode);
               // The total is not a column. It is rebuilt from the stored amount and the stored
               // VAT, not from a fresh VAT calculation: 10,500 with 1,050 in separate mode gives
               // 11,550. Without an amount it stays empty.
               const std::optional<qint64> amount = WholeWonValue(txtUpdate(4)->text());
               txtUpdate(6)->setText(amount ? GroupedNumber(goodsstock::StockTotal(
                                                  *amount, WholeWonValue(txtUpdate(5)->text()).value_or(0), mode))
                                            : QString());
               txtRemark->setPlainText(text("Remark"));
               const QString category = text("SpCategory");
               const QString item = text("StockCd");
               SetComboBasicCode(CbType, QStringLiteral("20"), category, kGoodStockCategoryTitle, QString(),
                                 StoredCode::Hold);
               // Hold keeps the row's own consumable in the list even when it is retired, so
               // saving an old movement does not lose its StockCd.
               SetComboSupply(CbGoods, item, kGoodStockItemTitle, category, QString(), StoredCode::Hold);
             });
}

void dlgUpdateGoodStock::CbType_Click() {
  // Index 0 is the title and names no category, so choosing it leaves the consumable list as it
  // was.
  if (gBusy != 0 || CbType->currentIndex() <= 0) return;
  {
    // The guard covers the refill alone and has ended by the time the focus moves.
    BusyGuard busy(this);
    Trap([&] {
      DBOpenConnectionWithRetry();
      SetComboSupply(CbGoods, QString(), kGoodStockItemTitle, CbType->currentData().toString(), QStringLiteral("1"));
      DBCloseAll();
    });
  }
  CbGoods->setFocus();
}

// Unit price or quantity: the amount is their product (empty for 0), and its
// change recomputes VAT and total.
void dlgUpdateGoodStock::PriceTyped() {
  if (gBusy != 0) return;
  // An empty price or quantity counts as 0, so the amount empties too; 1,500 x 7 gives "10,500".
  // An amount typed by hand stands until the price or the quantity changes again.
  const qint64 product =
      WholeWonValue(txtUpdate(2)->text()).value_or(0) * WholeWonValue(txtUpdate(3)->text()).value_or(0);
  const QString amount = product == 0 ? QString() : GroupedNumber(product);
  // Setting identical text emits no textChanged, so in that case the VAT and total are refreshed
  // by a direct call.
  if (txtUpdate(4)->text() != amount) txtUpdate(4)->setText(amount);
  else AmountTyped();
}

// VAT and total follow the amount and the mode; an empty amount empties both.
void dlgUpdateGoodStock::AmountTyped() {
  if (gBusy != 0) return;
  BusyGuard busy(this);
  const std::optional<qint64> amount = WholeWonValue(txtUpdate(4)->text());
  if (!amount) {
    txtUpdate(5)->clear();
    txtUpdate(6)->clear();
    return;
  }
  const int mode = CbTax->currentIndex();
  // With 10,500, separate mode gives a VAT of 1,050 and a total of 11,550. Included mode gives
  // 955, the part already inside the amount, and the total stays 10,500.
  const qint64 vat = goodsstock::StockVat(*amount, mode);
  // Mode none leaves the VAT field empty, and GoodStockNumber then saves it as NULL rather than 0.
  txtUpdate(5)->setText(mode == goodsstock::kStockVatNone ? QString() : GroupedNumber(vat));
  txtUpdate(6)->setText(GroupedNumber(goodsstock::StockTotal(*amount, vat, mode)));
}

void dlgUpdateGoodStock::BtnSelect_Click(int index) {
  if (gBusy != 0) return;
  // Clearing by code does not emit textEdited, so the Tag has to be emptied here as well or the
  // old partner would still be saved.
  if (index == 1) {
    txtUpdate(0)->clear();
    SetTagOf(txtUpdate(0), QString());
    return;
  }
  Trap([&] {
    auto& search = forms::Get<dlgSerchCustom>();
    search.Load();
    // Names the target registered at the top. The pick comes back through that callback, not as a
    // result of ShowModal.
    search.nType = kGoodStockForm;
    // A name without a key is an unfinished entry and becomes the search word; the name of a
    // partner already chosen is not passed on.
    if (TagOf(txtUpdate(0)).trimmed().isEmpty() && !txtUpdate(0)->text().trimmed().isEmpty())
      search.TxtSerch->setText(txtUpdate(0)->text().trimmed());
    if (search.CbSerch->count() > 1) search.CbSerch->setCurrentIndex(1);
    search.ShowModal();
  });
  // The focus goes on to the date whether or not a partner was picked.
  txtUpdate(1)->setFocus();
}

void dlgUpdateGoodStock::BtnDtSelect_Click() {
  if (gBusy != 0) return;
  ToggleCalendarPanel(PlMonthView, MonthView, txtUpdate(1)->text());
}

// Leaves the required date empty, so CheckRecord refuses the save until a day is chosen.
void dlgUpdateGoodStock::BtnDtCancel_Click() {
  if (gBusy != 0) return;
  txtUpdate(1)->clear();
  SetTagOf(txtUpdate(1), QString());
}

// The common end of every way to choose a day: mouse, keyboard and the panel's today button. It
// closes the panel and moves on to the price with its text selected, so typing replaces it.
void dlgUpdateGoodStock::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  PlMonthView->hide();
  txtUpdate(1)->setText(date.toString(kGoodStockDay));
  txtUpdate(2)->setFocus();
  SelectAllText(txtUpdate(2));
}

// Button 0 takes today as the date; another index just closes the panel and leaves the date field
// alone.
void dlgUpdateGoodStock::btnMonthView_Click(int index) {
  MonthView->SetValue(appclock::Today());
  if (index == 0) MonthView_DateClick(appclock::Today());
  else PlMonthView->hide();
}

// Stops at the first failure, so the user sees one message at a time, the date before the
// consumable.
bool dlgUpdateGoodStock::CheckRecord() {
  if (!CheckRequired(txtUpdate(1), LblTitle(0)->text())) return false;
  // No selection and the title row both count as 0, and an entry carrying the title's data is
  // refused as well.
  const int item = CbGoods->currentIndex() > 0 ? CbGoods->currentData().toInt() : 0;
  if (item == 0 || item == kComboTitleData) {
    MsgBox(QStringLiteral("필수항목 : 입출고하실 물품은 필수항목입니다. 반드시 선택하여 주십시오!!!"),
           vbOKOnly + vbCritical, QStringLiteral("입출고 물품"));
    CbGoods->setFocus();
    return false;
  }
  return true;
}

// SayDone completes these fragments; a new row reads "정상적으로 입출고 내용을 등록 하였습니다." under the title
// "입출고 등록완료".
void dlgUpdateGoodStock::SaySaved() { SayDone(QStringLiteral("입출고 내용을 "), QStringLiteral("입출고")); }

// One insert or update; the branch is the inserting user's and stays with the
// row when another user edits it. An edit of a row gone meanwhile is refused.
bool dlgUpdateGoodStock::WriteRecord() {
  // The partner is saved by its key. A name typed without a pick has no Tag and is stored as NULL.
  const QString partner = TagOf(txtUpdate(0)).trimmed();
  // Both statements bind these ten values first, so their order must match both column lists. The
  // last one, the user, goes to AdminCd on insert and to UpdateAdminCd on update.
  const QVariantList values = {txtUpdate(1)->text().trimmed(),
                               CbGoods->currentData().toLongLong(),
                               partner.isEmpty() ? QVariant() : QVariant(partner.toLongLong()),
                               GoodStockNumber(txtUpdate(2)),
                               GoodStockNumber(txtUpdate(3)),
                               GoodStockNumber(txtUpdate(4)),
                               QString::number(CbTax->currentIndex()),
                               GoodStockNumber(txtUpdate(5)),
                               TextOrNull(txtRemark->toPlainText().trimmed()),
                               gAdminCd == 0 ? QVariant() : QVariant(qint64(gAdminCd))};
  if (pboolAdd)
    return DBExecute(QStringLiteral("INSERT INTO Good_Stock (StockDt, StockCd, S_CustCd, SUnit, SCnt, SAmt, VatType, "
                                    "SVat, Remark, AdminCd, InOut, AgentCd, RegDt) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                     values + QVariantList{pInOutType == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                                           gAgentCd == 0 ? QVariant() : QVariant(qint64(gAgentCd))});
  // InOut is not in the SET list, so an edit cannot turn a receipt into an issue.
  return DBExecuteChanged(QStringLiteral("UPDATE Good_Stock SET StockDt = ?, StockCd = ?, S_CustCd = ?, SUnit = ?, "
                                         "SCnt = ?, SAmt = ?, VatType = ?, SVat = ?, Remark = ?, UpdateAdminCd = ?, "
                                         "EditDt = getdate() WHERE SKey = ?"),
                          values + QVariantList{record.key.trimmed().toLongLong()});
}

bool dlgUpdateGoodStock::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  // The calendar gets the key first. An empty result means the key was not its concern; otherwise
  // the value tells whether it was used up.
  if (const auto used = CalendarPanelKey(MonthView, watched, e, [this](const QDate& d) { MonthView_DateClick(d); }))
    return *used || Form::eventFilter(watched, e);
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return Form::eventFilter(watched, e);
  // While the form is busy Enter is swallowed, so it neither moves the focus nor reaches a button.
  if (gBusy != 0) return true;
  auto next = [](QWidget* w) {
    w->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(w)) SelectAllText(box);
  };
  // Enter follows the entry order. On the partner it opens the lookup, which ends on the date, and
  // on the date it toggles the calendar, whose pick ends on the price.
  if (watched == CbType) next(CbGoods);
  else if (watched == CbGoods) next(txtUpdate(0));
  else if (watched == txtUpdate(0)) BtnSelect_Click(0);
  else if (watched == txtUpdate(1)) BtnDtSelect_Click();
  else if (watched == txtUpdate(2)) next(txtUpdate(3));
  else if (watched == txtUpdate(3)) next(txtUpdate(4));
  else if (watched == txtUpdate(4)) next(CbTax);
  else if (watched == CbTax) next(txtUpdate(5));
  else if (watched == txtUpdate(5)) next(txtUpdate(6));
  else if (watched == txtUpdate(6)) next(txtRemark);
  else return Form::eventFilter(watched, e);
  return true;
}
