/*
 * Builds and runs a dialog that extends the rental of some goods lines of an order by writing a
 * new rental contract for them. Sp_GetOrderSub loads the order's lines, all chosen; clicks and
 * edits to the period or VAT mode then lead to CheckAndPriceExtension, which tests availability,
 * prices the chosen lines and fills the total. Saving gathers the chosen lines into one request
 * for orders::WriteExtension and closes the dialog on success. Hidden column 8 and nSelectCnt both
 * record the choice and must agree. The global gBusy mutes handlers while code changes the
 * controls, so pricing must be called with that flag clear.
 */
#include "orders/dlgUpdateOrderPart.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/KeyAscii.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "orders/OrderDialogKit.h"
#include "orders/OrderExtension.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateOrderPart);

using namespace vb;

namespace {

const QString kUpdateOrderPartCaption = QStringLiteral("대여 연장처리");
// White is also a state: IsWhite reads it back to tell a resting box from a focused one, so both
// tints must differ.
const QColor kUpdateOrderPartWhite(255, 255, 255);
const QColor kUpdateOrderPartTint(255, 224, 192);  // &HC0E0FF

QPixmap Mark(bool chosen) { return TickBoxPicture(chosen, QColor(0, 120, 215)); }

// Sets two palette roles because a line edit paints its background with Base, while an auto-filled
// frame uses Window. One call therefore serves both the box and its panel.
void Tint(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
}
bool IsWhite(const QWidget* w) { return w->palette().color(QPalette::Base) == kUpdateOrderPartWhite; }

}  // namespace

dlgUpdateOrderPart::dlgUpdateOrderPart() : Form(QStringLiteral("dlgUpdateOrderPart")) {
  // Enter is handled box by box in PeriodBox_KeyPress and txtUpdate_KeyPress, which choose the
  // next box themselves.
  EnterToNext = false;
  SetCaption(kUpdateOrderPartCaption);
  // Index 0 is the empty mark and index 1 the chosen one. Both are kept for the life of the dialog
  // because IsChosenPicture compares grid cells with ImgStatus[1].
  ImgStatus[0] = Mark(false);
  ImgStatus[1] = Mark(true);

  auto* root = new QVBoxLayout(this);
  lblRentKey = new QLabel(kUpdateOrderPartCaption, this);
  lblRentKey->setObjectName(QStringLiteral("lblRentKey"));
  root->addWidget(lblRentKey);
  Label5 = new QLabel(QStringLiteral("(전체 상품이 아닌 부분 상품에 대해서 대여 연장처리를 합니다. 연장처리시 새로운 "
                                     "계약건이 생성 됩니다.)"),
                      this);
  root->addWidget(Label5);

  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel(QStringLiteral("대여기간"), this));
  // Makes one box inside its coloured panel and files both under the same index, which the focus
  // handlers rely on to tint them together. Index 0 is the date; 1 and 2 are hour and minute.
  auto addBox = [&](ControlArray<QLineEdit>& boxes, ControlArray<QFrame>& panels, const char* name, int i) {
    auto* panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(2, 2, 2, 2);
    auto* box = new QLineEdit(panel);
    box->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
    box->setFixedWidth(i == 0 ? 90 : 30);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // From here the filter can receive events although later controls do not exist yet;
    // eventFilter tests for txtUpdate(17), which is made after all six period boxes.
    box->installEventFilter(this);
    Tint(box, kUpdateOrderPartWhite);
    Tint(panel, kUpdateOrderPartWhite);
    l->addWidget(box);
    boxes.Set(i, box);
    panels.Set(i, panel);
    period->addWidget(panel);
  };
  for (int i = 0; i < 3; ++i) addBox(txtSDt, PlSDt, "txtSDt", i);
  period->addWidget(new QLabel(QStringLiteral("~"), this));
  for (int i = 0; i < 3; ++i) addBox(txtEDt, PlEDt, "txtEDt", i);
  for (int i = 0; i < 3; ++i) txtSDt(i)->setReadOnly(true);
  period->addStretch(1);
  root->addLayout(period);

  auto* amounts = new QHBoxLayout;
  PlOrderDate = new QLabel(QStringLiteral("연장요금"), this);
  amounts->addWidget(PlOrderDate);
  txtUpdate.Set(17, new QLineEdit(this));
  txtUpdate(17)->setAlignment(Qt::AlignRight);
  txtUpdate(17)->installEventFilter(this);
  amounts->addWidget(txtUpdate(17));
  amounts->addWidget(new QLabel(QStringLiteral("부가세 :"), this));
  CbTax = new QComboBox(this);
  amounts->addWidget(CbTax);
  amounts->addStretch(1);
  Check1 = new QCheckBox(QStringLiteral(" 전체선택"), this);
  amounts->addWidget(Check1);
  root->addLayout(amounts);

  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  lblCnt = new QLabel(QStringLiteral("총 0건의 상품이 선택 되었습니다."), this);
  root->addWidget(lblCnt);

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  for (int i = 0; i < 2; ++i) {
    // In a Qt dialog an auto-default button can be pressed by Enter, which here must move between
    // boxes or save from the total box only.
    BtnFunc(i)->setAutoDefault(false);
    bar->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(bar);

  // Connected after all the controls are made, since these handlers reach across to other boxes
  // and the grid.
  for (int i = 0; i < 3; ++i) {
    connect(txtSDt(i), &QLineEdit::textChanged, this, [this, i] { PeriodBox_Change(true, i); });
    connect(txtEDt(i), &QLineEdit::textChanged, this, [this, i] { PeriodBox_Change(false, i); });
  }
  connect(txtUpdate(17), &QLineEdit::textChanged, this, [this] { txtUpdate_Change(17); });
  connect(CbTax, &QComboBox::currentIndexChanged, this, [this] { CbTax_Click(); });
  // Uses clicked, which Qt emits for user action but not for setChecked, so setting the box from
  // code would not rewrite the choices.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(fpSpread, &Spread::Click, this, &dlgUpdateOrderPart::fpSpread_Click);
}

// --- load ---------------------------------------------------------------------------

void dlgUpdateOrderPart::Form_Load() {
  // Held while the combo is filled: clear, addItems and setCurrentIndex can emit
  // currentIndexChanged, and CbTax_Click must not start pricing then.
  BusyGuard busy(this);
  Trap([this] {
    InitExtensionGrid();
    nSelectCnt = 0;
    CbTax->clear();
    // The order is the data: the index (0 none, 1 separate, 2 included) is passed as the VAT mode
    // to SplitLineVat and as taxMode to the save. Reordering the texts would change the amounts.
    CbTax->addItems({QStringLiteral("없음"), QStringLiteral("별도"), QStringLiteral("포함")});
    CbTax->setCurrentIndex(0);
  });
}

// Lays out eight columns and leaves the grid without rows until an order is loaded. Column numbers
// are used as literals throughout the dialog, so moving a column means changing the load, the
// pricing and the save too.
void dlgUpdateOrderPart::InitExtensionGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetMaxCols(8);
  const char* const titles[] = {"번호", "연장", "상품명", "시리얼", "바코드", "대여요금", "부가세", "선택여부"};
  const double widths[] = {5, 5, 30, 13, 13, 10, 10, 5};
  for (int c = 1; c <= 8; ++c) {
    s->SetText(c, 0, QString::fromUtf8(titles[c - 1]));
    s->SetColWidth(c, widths[c - 1]);
  }
  SetColAlign(s, 1, 2);
  SetColAlign(s, 2, 2);
  SetCellPicture2(s, 2, -1, ImgStatus[1]);
  SetCellColor(s, 3, -1, Spread::Rgb(255, 255, 214), 0);
  SetCellColor(s, 4, -1, Spread::Rgb(247, 252, 241), 0);
  SetCellColor(s, 7, -1, Spread::Rgb(247, 252, 241), 0);
  SetColNumber(s, 6);
  SetColNumber(s, 7);
  s->SetMaxRows(0);
  // Hidden but still read: column 1 holds the goods key and column 8 the choice as "1" or "0".
  HideCol(s, 1);
  HideCol(s, 8);
  s->SetReDraw(true);
}

void dlgUpdateOrderPart::Sp_GetOrderSub(int nRentKey) {
  // The first use of the dialog loads it, as the opener expects.
  Load();
  BusyGuard busy(this);
  Trap([&] {
    // The Tag carries the old order's key to the availability check and to the save, which both
    // read it back as text.
    lblRentKey->setProperty("Tag", QString::number(nRentKey));
    // The second call is a single retry, made only when the first attempt fails.
    if (!DBOpenConnection() && !DBOpenConnection()) return;
    if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSub ?"), {nRentKey})) {
      const int rows = gAdoRs->RecordCount();
      fpSpread->SetMaxRows(rows);
      // Each loaded row gets "1" in column 8 below, so the count starts at the number of rows. As
      // the save refuses a full selection, the user has to untick at least one line.
      nSelectCnt = rows;
      ShowCount();
      // "#,###,###": 0 and NULL leave the cell empty.
      auto money = [](const QString& v) {
        const QString t = v.trimmed();
        return t.isEmpty() || t.toDouble() == 0 ? QString() : FormatAmount(t, QStringLiteral("#,###,###"));
      };
      // Grid rows start at 1 because row 0 is the heading. The loop also stops at the end of the
      // recordset, in case it yields fewer rows than RecordCount reported.
      for (int r = 1; r <= rows && !gAdoRs->Eof(); ++r, gAdoRs->MoveNext()) {
        fpSpread->SetText(1, r, gAdoRs->Text(QStringLiteral("GoodCd")));
        SetCellPicture2(fpSpread, 2, r, ImgStatus[1]);
        fpSpread->SetText(3, r, gAdoRs->Text(QStringLiteral("GoodNm")));
        fpSpread->SetText(4, r, gAdoRs->Text(QStringLiteral("RSerialNo")));
        fpSpread->SetText(5, r, gAdoRs->Text(QStringLiteral("RBarCode")));
        fpSpread->SetText(6, r, money(gAdoRs->Text(QStringLiteral("GoodAmt"))));
        fpSpread->SetText(7, r, money(gAdoRs->Text(QStringLiteral("GoodVat"))));
        fpSpread->SetText(8, r, QStringLiteral("1"));
      }
    }
    DBCloseAll();
  });
}

// --- choosing lines -----------------------------------------------------------------

void dlgUpdateOrderPart::ShowCount() {
  // The English locale gives comma grouping whatever the system locale is: 1234 is shown as 1,234.
  lblCnt->setText(QStringLiteral("총 ") + QLocale(QLocale::English).toString(nSelectCnt) +
                  QStringLiteral("건의 상품이 선택 되었습니다."));
}

// Reads the choice back from the picture in column 2. Equal cache keys settle it cheaply; the
// pixel comparison covers a cell that hands back a copy with a different key. A cell with no
// picture counts as not chosen.
bool dlgUpdateOrderPart::IsChosenPicture(int row) const {
  const QPixmap shown = fpSpread->PictureAt(2, row);
  if (shown.isNull()) return false;
  return shown.cacheKey() == ImgStatus[1].cacheKey() || shown.toImage() == ImgStatus[1].toImage();
}

// Writes the picture and the flag together: a click reads the picture, while pricing and saving
// read column 8. It leaves nSelectCnt alone, so the caller must adjust the count.
void dlgUpdateOrderPart::SetChoice(int row, bool chosen) {
  SetCellPicture2(fpSpread, 2, row, ImgStatus[chosen ? 1 : 0]);
  fpSpread->SetText(8, row, chosen ? QStringLiteral("1") : QStringLiteral("0"));
}

// Toggles the clicked line whichever column was hit, then checks and prices the whole selection
// again.
void dlgUpdateOrderPart::fpSpread_Click(int, int row) {
  if (gBusy != 0 || fpSpread->MaxRows() == 0) return;
  // The heading row is no goods line.
  if (row < 1 || row > fpSpread->MaxRows()) return;
  Trap([&] {
    // Tested before the toggle, so a badly typed return time leaves the line and the count as they
    // were.
    if (!CheckReturnTime()) return;
    if (IsChosenPicture(row)) {
      SetChoice(row, false);
      --nSelectCnt;
    } else {
      SetChoice(row, true);
      ++nSelectCnt;
    }
    ShowCount();
    const QString refusal = CheckAndPriceExtension();
    if (!refusal.trimmed().isEmpty()) ShowClash(refusal);
  });
}

void dlgUpdateOrderPart::Check1_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    const bool all = Check1->isChecked();
    // The count is set outright instead of stepped, since each row is about to get the same state
    // whatever it had before.
    nSelectCnt = all ? fpSpread->MaxRows() : 0;
    for (int r = 1; r <= fpSpread->MaxRows(); ++r) SetChoice(r, all);
    ShowCount();
  });
}

void dlgUpdateOrderPart::CbTax_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    const QString refusal = CheckAndPriceExtension();
    if (!refusal.trimmed().isEmpty()) ShowClash(refusal);
  });
}

// A clash is never let pass: the message, and the return date to type
// again. The start boxes are read-only and keep the old order's return.
void dlgUpdateOrderPart::ShowClash(const QString& refusal) {
  MsgBox(orders::ClashRefusal(refusal), vbOKOnly + vbCritical, QStringLiteral("대여불가!!!"));
  // With the date empty PeriodFilled is false, so CheckAndPriceExtension does nothing until a new
  // date is typed and the same clash is not reported over and over.
  txtEDt(0)->clear();
  txtEDt(0)->setFocus();
}

// --- the period ----------------------------------------------------------------------

bool dlgUpdateOrderPart::PeriodFilled() const {
  for (int i = 0; i < 3; ++i)
    if (txtSDt(i)->text().trimmed().isEmpty()) return false;
  for (int i = 0; i < 3; ++i)
    if (txtEDt(i)->text().trimmed().isEmpty()) return false;
  return true;
}

// Tests the return date, hour and minute in that order and stops at the first bad one, which it
// empties and focuses. Empty boxes pass, so a half-typed period raises no message; callers needing
// a full one also use PeriodFilled. It returns false while gBusy is set.
bool dlgUpdateOrderPart::CheckReturnTime() {
  if (gBusy != 0) return false;
  auto fail = [&](QLineEdit* box, const char* text, const char* title) {
    MsgBox(QString::fromUtf8(text), vbOKOnly + vbCritical, QString::fromUtf8(title));
    box->clear();
    box->setFocus();
    return false;
  };
  const QString d = txtEDt(0)->text().trimmed();
  if (!d.isEmpty() && !orders::IsPeriodDate(d))
    return fail(txtEDt(0), "잘못된 반납 예정일입니다. 다시 입력하여 주십시오!", "반납 예정일");
  const QString h = txtEDt(1)->text().trimmed();
  if (!h.isEmpty() && !orders::IsHourText(h))
    return fail(txtEDt(1), "잘못된 반납 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!", "반납 예정시간");
  const QString m = txtEDt(2)->text().trimmed();
  if (!m.isEmpty() && !orders::IsMinuteText(m))
    return fail(txtEDt(2), "잘못된 반납 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!",
                "반납 예정시간(분)");
  return true;
}

// Checks all chosen lines for the period, then prices them, and returns the clash text for the
// caller to show. An empty result does not prove that prices were set: it also comes back when the
// period is incomplete, nothing is chosen, gBusy is set or the database fails.
QString dlgUpdateOrderPart::CheckAndPriceExtension() {
  if (gBusy != 0 || fpSpread->MaxRows() == 0 || !PeriodFilled() || nSelectCnt == 0) return QString();
  Spread* s = fpSpread;
  QString refusal;
  // Setting the total below emits textChanged; with the flag up txtUpdate_Change ignores it.
  BusyGuard busy(this);
  Trap([&] {
    if (!DBOpenConnection() && !DBOpenConnection()) return;
    const QString tag = lblRentKey->property("Tag").toString();
    // The chosen lines, each checked and then priced in one call for all.
    QList<int> chosen;
    QList<qint64> goods;
    for (int r = 1; r <= s->MaxRows(); ++r) {
      if (GetCellText(s, 8, r) != QLatin1String("1")) continue;
      chosen << r;
      // A line without a goods key stays in chosen but not in goods, so the loop over chosen below
      // reports it as a clash.
      if (const QString key = GetCellText(s, 1, r); !key.isEmpty()) goods << key.toLongLong();
    }
    // Filled by the lookup with the goods that are available. Hour and minute go in joined without
    // a separator, 09 and 30 as 0930, unlike the rent lookup further down.
    QSet<qint64> free;
    // A check that could not run is no pass: every line counts as taken.
    orders::LookUpFreeGoods(
        goods, txtSDt(0)->text(), txtSDt(1)->text() + txtSDt(2)->text(), txtEDt(0)->text(),
        txtEDt(1)->text() + txtEDt(2)->text(), tag.trimmed().isEmpty() ? QVariant() : QVariant(tag.trimmed().toLongLong()),
        free);
    for (const int r : chosen) {
      const QString key = GetCellText(s, 1, r);
      if (key.isEmpty() || !free.contains(key.toLongLong()))
        refusal += orders::ClashParagraph(GetCellText(s, 3, r), GetCellText(s, 4, r));
    }
    DBCloseAll();
    // One clash stops the pricing of all lines. This return leaves only the lambda; the collected
    // text still reaches the caller at the end of the method.
    if (!refusal.trimmed().isEmpty()) return;

    const QString start = rentperiod::Point(txtSDt(0)->text().trimmed(), orders::TwoDigitsOf(txtSDt(1)) + orders::TwoDigitsOf(txtSDt(2)));
    const QString end = rentperiod::Point(txtEDt(0)->text().trimmed(), orders::TwoDigitsOf(txtEDt(1)) + orders::TwoDigitsOf(txtEDt(2)));
    // FormatElapsed is handed seconds: a period of 90 minutes goes in as 5400.
    const QString elapsed = FormatElapsed(double(rentperiod::MinutesBetween(start, end)) * 60);

    // The connection was closed after the availability check, so the pricing opens it again.
    if (!DBOpenConnection() && !DBOpenConnection()) return;
    // Every chosen line is priced before any cell changes: a failed call
    // leaves the grid and the total as the last pricing left them.
    const QString rateType = GetRentAmtType();
    struct Priced {
      int row;
      qint64 amount;  // 0: no price (no row, or a rent of 0)
    };
    for (const int r : chosen)
      if (!GetCellText(s, 1, r).isEmpty()) orders::testing::RunExtensionPriceHook(r);
    QHash<qint64, qint64> rents;
    // Here hour and minute are joined with a colon, 09 and 30 as 09:30.
    if (!orders::LookUpRents(goods, txtSDt(0)->text(), txtSDt(1)->text() + u':' + txtSDt(2)->text(), txtEDt(0)->text(),
                             txtEDt(1)->text() + u':' + txtEDt(2)->text(), rateType, rents))
      return;
    DBCloseAll();
    QList<Priced> priced;
    // QHash::value gives 0 for goods the lookup returned no rent for, which is how a missing row
    // becomes the 0 amount handled below.
    for (const int r : chosen)
      if (const QString key = GetCellText(s, 1, r); !key.isEmpty()) priced << Priced{r, rents.value(key.toLongLong())};
    qint64 total = 0;
    const int mode = CbTax->currentIndex();
    for (const Priced& p : priced) {
      // Whole won in the cells, and the total is the sum of what they show.
      qint64 net = 0, vat = 0;
      orders::SplitLineVat(p.amount, mode, net, vat);
      // A line without a price shows the mode's 0s: the VAT under "별도",
      // both cells under "포함".
      const bool zeros = p.amount == 0;
      s->SetText(6, p.row, zeros && mode == 2 ? QStringLiteral("0") : Won(net));
      s->SetText(7, p.row, zeros && mode != 0 ? QStringLiteral("0") : Won(vat));
      total += net + vat;
    }
    PlOrderDate->setProperty("Tag", elapsed);
    // Grouped here because the box's own formatting handler is muted: 1234567 is written as
    // 1,234,567.
    txtUpdate(17)->setText(QLocale(QLocale::English).toString(total));
  });
  return refusal.trimmed().isEmpty() ? QString() : refusal;
}

// Runs on each change of a period box and moves the focus on once the box is complete. It does
// nothing before the dialog is visible, so filling the boxes earlier does not make the focus jump.
void dlgUpdateOrderPart::PeriodBox_Change(bool start, int index) {
  if (gBusy != 0 || !isVisible()) return;
  QLineEdit* box = start ? txtSDt(index) : txtEDt(index);
  QLineEdit* next = nullptr;
  bool select = true;
  // Trimming and masking rewrite the same box and would otherwise re-enter this handler through
  // textChanged.
  BusyGuard busy;
  Trap([&] {
    if (index == 0) {
      LimitBytes(box, 10);
      // Masking starts at eight characters, the length of a bare date such as 20240131. Only a
      // text that is then exactly ten characters long is tested as a date.
      if (box->text().trimmed().size() > 7) MaskDateInput(box);
      const QString t = box->text().trimmed();
      if (t.size() == 10) {
        if (orders::IsPeriodDate(t)) next = start ? txtSDt(1) : txtEDt(1);
        else orders::RefuseBadDate(box, QStringLiteral("잘못된 일시"));
      }
      return;
    }
    LimitBytes(box, 2);
    if (box->text().trimmed().size() != 2) return;
    // Two characters complete an hour or minute. The start hour leads to the start minute, and the
    // start minute to the return date; the return hour leads to its minute, and that one to the
    // total.
    if (start) next = index == 1 ? txtSDt(2) : txtEDt(0);
    else if (index == 1) next = txtEDt(2);
    else {
      // The total is focused without selecting its text, so the next key typed does not replace
      // the whole amount.
      next = txtUpdate(17);
      select = false;
    }
  });
  busy.Release();
  // The move comes after the flag is cleared, so the box left behind does
  // its focus-loss work (the check and the pricing).
  if (next && next->isVisible()) {
    next->setFocus();
    if (select) SelectAllText(next);
  }
}

// Setting keyAscii to 0 tells eventFilter to swallow the key; any other value lets the box handle
// it.
void dlgUpdateOrderPart::PeriodBox_KeyPress(bool start, int index, int& keyAscii) {
  if (keyAscii == kKeyEnter) {
    // Enter walks date, hour, minute of the start, then of the return, and ends in the total box,
    // whether or not the current box is complete.
    QLineEdit* next = start ? (index < 2 ? txtSDt(index + 1) : txtEDt(0)) : (index < 2 ? txtEDt(index + 1) : txtUpdate(17));
    ::EnterToNext(keyAscii, next);
    if (!(!start && index == 2)) SelectAllText(next);
    keyAscii = 0;
    return;
  }
  if (keyAscii == kKeyTab || keyAscii == kKeyBack) return;
  // Codes 45 to 57 are the minus sign, full stop, slash and the digits, so dates can be typed with
  // separators.
  if (keyAscii < 45 || keyAscii > 57) keyAscii = 0;
}

void dlgUpdateOrderPart::PeriodBox_GotFocus(bool start, int index) {
  QLineEdit* box = start ? txtSDt(index) : txtEDt(index);
  QFrame* panel = start ? PlSDt(index) : PlEDt(index);
  SelectAllText(box);
  // Tints only a resting box, so a repeated focus event does not set the palettes again.
  if (IsWhite(box)) {
    Tint(box, kUpdateOrderPartTint);
    Tint(panel, kUpdateOrderPartTint);
  }
}

void dlgUpdateOrderPart::PeriodBox_LostFocus(bool start, int index) {
  // A closing window loses its focus too: nothing to check then.
  if (gBusy != 0 || !isVisible()) return;
  QLineEdit* box = start ? txtSDt(index) : txtEDt(index);
  QFrame* panel = start ? PlSDt(index) : PlEDt(index);
  Trap([&] {
    if (!IsWhite(box)) {
      Tint(box, kUpdateOrderPartWhite);
      Tint(panel, kUpdateOrderPartWhite);
    }
    // The format is tested first because pricing passes the typed texts on to the lookups. With an
    // incomplete period both steps pass quietly and nothing is priced.
    if (fpSpread->MaxRows() == 0 || !CheckReturnTime()) return;
    const QString refusal = CheckAndPriceExtension();
    if (!refusal.trimmed().isEmpty()) ShowClash(refusal);
  });
}

void dlgUpdateOrderPart::txtUpdate_Change(int index) {
  if (gBusy != 0) return;
  QLineEdit* box = txtUpdate(index);
  // Formatting rewrites the box and so emits textChanged again; the flag ends that second round at
  // the first line.
  BusyGuard busy;
  TrapSilently([&] {
    FormatThousands(box);
    // Cut after the formatting, so separators added there count towards the 15 bytes.
    LimitBytes(box, 15);
  });
}

void dlgUpdateOrderPart::txtUpdate_KeyPress(int, int& keyAscii) {
  if (keyAscii == kKeyEnter) {
    keyAscii = 0;
    // Enter in the total box acts as the save button, with all of its checks.
    TrapSilently([this] { BtnFunc_Click(0); });
    return;
  }
  if (keyAscii == kKeyTab || keyAscii == kKeyBack) return;
  if (keyAscii < 45 || keyAscii > 57) keyAscii = 0;
}

// Routes focus and key events of the six period boxes and the total box to their handlers. Focus
// events are passed on to Form afterwards, while a key is stopped here when the handler has set
// its code to 0.
bool dlgUpdateOrderPart::eventFilter(QObject* watched, QEvent* e) {
  // Events come while the controls are still being made.
  if (!txtUpdate.Has(17)) return Form::eventFilter(watched, e);
  for (int i = 0; i < 3; ++i) {
    const bool start = watched == txtSDt(i);
    if (!start && watched != txtEDt(i)) continue;
    if (e->type() == QEvent::FocusIn) PeriodBox_GotFocus(start, i);
    else if (e->type() == QEvent::FocusOut) PeriodBox_LostFocus(start, i);
    else if (e->type() == QEvent::KeyPress) {
      int key = KeyAsciiOf(static_cast<QKeyEvent*>(e));
      // Zero at this point means the key has no character code, so the box must still get it.
      // After the handler, zero means the opposite: swallow the key.
      if (key == 0) return false;
      PeriodBox_KeyPress(start, i, key);
      return key == 0;
    }
    return Form::eventFilter(watched, e);
  }
  if (watched == txtUpdate(17) && e->type() == QEvent::KeyPress) {
    int key = KeyAsciiOf(static_cast<QKeyEvent*>(e));
    if (key == 0) return false;
    txtUpdate_KeyPress(17, key);
    return key == 0;
  }
  return Form::eventFilter(watched, e);
}

bool dlgUpdateOrderPart::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_F2 && key != Qt::Key_Escape) return false;
  // F2 and Escape count as handled even while gBusy is set, but then they start nothing.
  if (gBusy == 0) TrapSilently([&] { BtnFunc_Click(key == Qt::Key_F2 ? 0 : 1); });
  return true;
}

// --- the save ---------------------------------------------------------------------------

void dlgUpdateOrderPart::BtnFunc_Click(int index) {
  // The lambda is the save. Its tests run from the typed period through the selection to the
  // user's right, so the database is opened only once all of them have passed.
  RunOrClose(this, index, [this] {
    if (!PeriodFilled()) {
      MsgBox(QStringLiteral("부분연장 : 대여 연장처리 일시를 입력하신후 계속 진행하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("반납일시"));
      txtEDt(0)->setFocus();
      return;
    }
    // A return typed without leaving its box has not been checked yet.
    if (!CheckReturnTime()) return;
    // Only a true part of the order goes on: with five lines loaded, one to four may be chosen.
    if (nSelectCnt == fpSpread->MaxRows()) {
      MsgBox(QStringLiteral("부분연장 : 전체 상품에 대한 대여기간 연장은 해당 대여건에서 반납일시를 조정하여 주십시오."),
             vbOKOnly + vbCritical, QStringLiteral("상품선택"));
      return;
    }
    if (nSelectCnt == 0) {
      MsgBox(QStringLiteral("부분연장 : 대여 연장처리 하실 상품을 선택하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("상품선택"));
      return;
    }
    // The extension is a new rental contract.
    if (!CheckRightInsert(QStringLiteral("A0001"))) return;
    if (!DBOpenConnection() && !DBOpenConnection()) return;
    const bool saved = SaveExtensionOrder();
    if (saved)
      MsgBox(QStringLiteral("처리완료 : 정상적으로 선택하신 상품에 대해서 출고처리 완료 하였습니다."),
             vbOKOnly + vbInformation, QStringLiteral("연장처리 완료"));
    DBCloseAll();
    // A refusal keeps the dialog, its lines and its period for another try.
    if (saved) Unload();
  });
}

// The new order and its lines in one transaction. A clash empties the return
// date for another one; every failure is shown and nothing is written.
bool dlgUpdateOrderPart::SaveExtensionOrder() {
  // Takes the period and lines afresh from the controls, so it saves what is on screen at this
  // moment. The caller must have checked the period and opened the connection.
  orders::ExtensionWrite x;
  x.oldRentKey = lblRentKey->property("Tag").toString().trimmed().toLongLong();
  x.sDt = txtSDt(0)->text();
  x.sTime = txtSDt(1)->text();
  x.sMin = txtSDt(2)->text();
  x.eDt = txtEDt(0)->text();
  x.eTime = txtEDt(1)->text();
  x.eMin = txtEDt(2)->text();
  x.taxMode = CbTax->currentIndex();
  x.adminCd = gAdminCd;
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    // The same flag that pricing reads decides here which lines are written.
    if (GetCellText(fpSpread, 8, r) != QLatin1String("1")) continue;
    orders::ExtensionLine l;
    const QString key = GetCellText(fpSpread, 1, r);
    // A missing key is sent as a null value, not as goods number 0.
    l.GoodCd = key.isEmpty() ? QVariant() : QVariant(key.toLongLong());
    l.GoodNm = GetCellText(fpSpread, 3, r);
    l.RSerialNo = GetCellText(fpSpread, 4, r);
    l.RBarCode = GetCellText(fpSpread, 5, r);
    x.lines << l;
  }
  const orders::ExtensionResult res = orders::WriteExtension(x);
  if (res.ok) {
    // From now on the Tag names the new order instead of the old one. The caller unloads the
    // dialog right after this success.
    lblRentKey->setProperty("Tag", QString::number(res.rentKey));
    return true;
  }
  if (!res.refusalTitle.isEmpty()) {
    // Closed before the message, so that no connection is held while it waits for the user.
    DBCloseAll();
    MsgBox(res.error, vbOKOnly + vbCritical, res.refusalTitle);
    // The title text works as a code: only a refusal with exactly this title empties the return
    // date. It has to stay the same as the title WriteExtension returns for a clash.
    if (res.refusalTitle == QStringLiteral("대여불가!!!")) {
      txtEDt(0)->clear();
      txtEDt(0)->setFocus();
    }
    return false;
  }
  // A failure without a refusal title is shown as a database error, with its number.
  DBErrorMessage(res.errorNumber, res.error);
  return false;
}
