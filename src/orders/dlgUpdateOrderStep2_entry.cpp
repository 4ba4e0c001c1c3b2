// The order form's entry: the planned period with its calendar and checks,
// the goods lines, the double-booking check of a changed period and the
// one-month extension, the customer panel, dispatch and return with the
// return-time charge, and the input rules of the text fields.
#include "orders/dlgUpdateOrderStep2.h"

#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModVendorDb.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "customers/dlgSerchCustom.h"
#include "customers/dlgUpdateCustomer.h"
#include "database/procedures/order_write.h"
#include "orders/OrderDialogKit.h"
#include "orders/OrderWrite.h"
#include "orders/PeriodEntry.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

using namespace vb;

namespace {

using orders::kPeriodClashHead;

using orders::IsHourText;
using orders::IsMinuteText;
using orders::IsPeriodDate;

// Builds a time from the date, hour and minute boxes. ReturnCharge and BtnUpdateFunc_Click compare
// its results with those of StampOf, so both must stay on the same time basis.
const auto PointOf = orders::PeriodPoint;
// Reads the "yyyy-MM-dd HH:mm" text the date-time labels hold. Setting UTC after parsing keeps the
// clock reading and changes only its basis, so a day is always 24 hours in the differences taken
// later. Text in another format gives an invalid QDateTime, for which secsTo returns 0.
QDateTime StampOf(const QString& text) {
  QDateTime t = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
  t.setTimeSpec(Qt::UTC);
  return t;
}

const auto RefuseBox = orders::RefusePeriodBox;

// The code of a typed character as the classic key handlers see it; -1 for
// a key without one (arrows, function keys), which always passes.
int AsciiOf(const QKeyEvent* k) {
  // These three are matched by key before the text is looked at: their text is a control character
  // below 32 and would otherwise come out as -1. Both Enter keys give the same code.
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return kKeyEnter;
  if (k->key() == Qt::Key_Backspace) return kKeyBack;
  if (k->key() == Qt::Key_Tab) return kKeyTab;
  const QString t = k->text();
  if (t.isEmpty() || t[0].unicode() < 32) return -1;
  return t[0].unicode();
}
// Codes 45 to 57 are "-", ".", "/" and the digits in one run. A typed comma is 44 and is refused;
// the commas in amounts are put there by FormatThousands.
bool NumericKey(int c) { return c < 0 || c == kKeyEnter || c == kKeyBack || c == kKeyTab || (c >= 45 && c <= 57); }

// The text fields whose keys are the numeric set ("-", ".", "/", digits).
bool IsNumericField(int i) {
  switch (i) {
    // Fields 0 and 20 are dates and need the "-", 6 and 7 are phone numbers, 15 is a rate that
    // needs the ".", and 14, 16, 17 and 18 are amounts. Field 4 is masked by the kind of customer.
    case 0: case 4: case 6: case 7: case 10: case 14: case 15: case 16: case 17: case 18: case 20: return true;
    default: return false;
  }
}
// The byte limit of each text field.
int ByteLimit(int i) {
  switch (i) {
    // Ten bytes hold a full "2024-05-31". txtUpdate_Change asks this function only for field 15
    // and the fields in its default branch; for 0, 6, 7, 14, 16, 17, 18 and 20 it repeats the
    // figure itself, so a changed limit has to be changed in both places.
    case 0: case 20: return 10;
    case 6: case 7: case 14: case 16: case 17: case 18: return 15;
    // A rate keeps its decimals ("12.5"): five characters, not three.
    case 15: return 5;
    case 10: return 8;
    case 11: case 12: case 13: case 25: case 26: return 80;
    case 21: return 30;
    case 24: return 255;
    case 48: case 49: return 100;
    default: return 50;
  }
}

// A combo's position from a cell of the search; a cell that names no
// position leaves the combo as it is.
void SetIndexFromCell(QComboBox* combo, const QString& cell) {
  // An empty cell fails the conversion and so leaves the combo alone. The range test matters as
  // well, because setCurrentIndex with a position outside the list would drop the current choice.
  bool ok = false;
  const int i = cell.trimmed().toInt(&ok);
  if (ok && i >= 0 && i < combo->count()) combo->setCurrentIndex(i);
}

// The customer search hands the chosen customer to the order form.
const bool kCustomerPick = [] {
  // The registration runs as a side effect of initialising the constant. The callback captures
  // nothing and looks the form up at each pick, so a pick made when no order form exists does
  // nothing.
  customerpicker::RegisterTarget(QStringLiteral("dlgUpdateOrderStep2"), [](const customerpicker::PickedRow& row) {
    auto* f = forms::Existing<dlgUpdateOrderStep2>();
    if (!f) return;
    auto cell = [&](int c) { return row.Cell(c); };
    // For a listed licensee the contact name and txtUpdate(9) keep what the order already had, and
    // the sub-person list at the end is filled with an empty name instead of the one from the
    // search.
    const bool altFill = IsListedLicensee(QStringLiteral("AltCustomerFillLicenseeNos"));
    {
      // The fields are written quietly; the questions after them are the user's.
      BusyGuard busy;
      // The Tag carries the customer's key and the text the name. The setText after it doesn't
      // disturb the Tag, because the handler that drops the key listens to textEdited, which fires
      // only for the user's own typing.
      SetTagOf(f->txtUpdate(2), cell(1));
      f->txtUpdate(2)->setText(cell(2));
      SetIndexFromCell(f->CbCustType, cell(13));
      // This Tag decides which mask and length txtUpdate_Change gives the number in txtUpdate(4).
      // It is set here along with the caption because setCurrentIndex doesn't emit activated, so
      // CbCustType_Click doesn't run for a pick.
      SetTagOf(f->LblOrder(6), cell(13));
      f->LblOrder(6)->setText(cell(13) == QLatin1String("1") ? QStringLiteral("사업자번호") : QStringLiteral("주민등록번호"));
      f->txtUpdate(4)->setText(cell(3));
      SetTagOf(f->txtUpdate(5), cell(14));
      f->txtUpdate(5)->setText(cell(7));
      f->txtUpdate(6)->setText(cell(33));
      f->txtUpdate(7)->setText(cell(5));
      if (!altFill) {
        f->BCustNm->setEditText(cell(19));
        f->txtUpdate(9)->setText(cell(20).isEmpty() ? cell(21) : cell(20));
      }
      f->txtUpdate(10)->setText(cell(15));
      f->txtUpdate(11)->setText(cell(16));
      f->txtUpdate(12)->setText(cell(17));
      f->txtUpdate(13)->setText(cell(18));
      f->txtUpdate(22)->setText(cell(31));
      f->txtUpdate(23)->setText(cell(28));
      f->txtUpdate(24)->setText(cell(32));
      if (cell(22).isEmpty()) f->CbTax->setCurrentIndex(0);
      else SetIndexFromCell(f->CbTax, cell(22));
      // Has to follow the writes to txtUpdate(2): it reads the key and name back from that field
      // and keeps them as the pair later typing is compared with.
      f->RememberCustomerKey();
      // Each pick sets the save button from its own outcome: only a spent
      // coupon keeps the order from being saved.
      f->BtnFunc(0)->setEnabled(true);
    }
    const QString level = cell(14);
    if (level == QLatin1String("53")) {
      // Position 1 of CbType is the monthly rental and 3 the coupon rental. The question comes up
      // only when the order isn't of that type yet, and a "no" leaves the type as it is.
      if (f->CbType->currentIndex() != 1 &&
          MsgBox(QStringLiteral("월렌탈 : 월 정액제 고객입니다. 대여구분을 월렌탈로 변경 하시겠습니까?"), vbYesNo + vbQuestion,
                 QStringLiteral("렌탈접수")) == vbYes)
        f->CbType->setCurrentIndex(1);
    } else if (level == QLatin1String("54")) {
      // The coming order counts as one more use. With 10 coupons and 9 used, thisUse is 10 and the
      // last-use notice appears; with 10 used it is 11, past the total, and the save button is
      // turned off. An empty used cell counts as 0.
      const qint64 total = qint64(ReadAmount(cell(24)));
      const qint64 used = cell(25).isEmpty() ? 0 : qint64(ReadAmount(cell(25)));
      const qint64 thisUse = used + 1;
      const QString amount = Won(qint64(std::llround(ReadAmount(cell(26)))));
      if (f->CbType->currentIndex() != 3 &&
          MsgBox(QStringLiteral("쿠폰렌탈 : 쿠폰제 고객입니다. 대여구분을 쿠폰렌탈로 변경 하시겠습니까?"), vbYesNo + vbQuestion,
                 QStringLiteral("렌탈접수")) == vbYes) {
        // The old rent is emptied before the type changes to coupon. The coupon's amount goes into
        // the total here only when the search gave no used count at all.
        f->txtUpdate(14)->clear();
        if (cell(25).isEmpty()) f->txtUpdate(17)->setText(amount);
        f->CbType->setCurrentIndex(3);
      }
      // Writes zero as "0" itself, so the coupon panels show a figure whatever Won does with zero
      // by default.
      auto count = [](qint64 v) { return v == 0 ? QStringLiteral("0") : Won(v); };
      f->PLCoupon(0)->setText(count(total));
      // The first use carries the coupon's price, even if the change of type was declined. The
      // rent goes first: its change handler recalculates the totals, and the total written after
      // it is then the one that stands.
      if (used == 0) {
        f->txtUpdate(14)->setText(amount);
        f->txtUpdate(17)->setText(amount);
      }
      f->PLCoupon(1)->setText(count(thisUse));
      if (thisUse == total)
        MsgBox(QStringLiteral("쿠폰제 : 이용 쿠폰의 마지막 회차입니다. 확인 하여 주십시오.!!!"), vbInformation,
               QStringLiteral("마지막 회차"));
      if (thisUse > total) {
        MsgBox(QStringLiteral("쿠폰제 : 이용 쿠폰의 사용 횟수를 초과 합니다. 대여를 하실수가 없습니다. 쿠폰 갱신 또는 "
                              "고객등급을 변경하여 주십시오.!!!"),
               vbInformation, QStringLiteral("이용횟수 초과"));
        // Undoes the enabling done with the fields above. The next pick enables the button again,
        // so a refused customer can be replaced by another without reopening the form.
        f->BtnFunc(0)->setEnabled(false);
        // The customer editor opens on the customer, to renew the coupon or change the level.
        auto& editor = forms::Get<dlgUpdateCustomer>();
        editor.SetCaption(QStringLiteral("고객 수정"));
        editor.PLTitle->setText(QStringLiteral("고객 수정"));
        editor.Label6->setText(QStringLiteral("고객 수정"));
        editor.pFrm = QStringLiteral("dlgSerchCustom");
        editor.pboolAdd = false;
        editor.Sp_GetCustomer(cell(1).toInt());
      }
    } else {
      // Reached for any level other than the two above, an empty one included.
      f->BtnRateApply_Click();
    }
    if (!cell(19).isEmpty()) {
      // A second attempt is made if the first connection fails. The list is filled only for a
      // customer whose search row names a sub-person.
      if (!DBOpenConnection()) DBOpenConnection();
      SetComboCustomerSub(f->BCustNm, cell(1).toInt(), altFill ? QString() : cell(19));
      DBCloseAll();
    }
  });
  return true;
}();

}  // namespace

// --- wiring -----------------------------------------------------------------------

void dlgUpdateOrderStep2::WireEntry() {
  // textChanged reports typing and changes made by code alike, which is why the change handlers
  // test gBusy. Keys and focus of the same boxes are dealt with in EntryFilter.
  for (int i = 0; i < 3; ++i) {
    for (bool start : {true, false}) {
      QLineEdit* b = start ? txtSDt(i) : txtEDt(i);
      connect(b, &QLineEdit::textChanged, this, [this, start, i] { PeriodBox_Change(start, i); });
      b->installEventFilter(this);
    }
  }
  for (int i : BtnRentDt.Indexes()) connect(BtnRentDt(i), &QPushButton::clicked, this, [this, i] { BtnRentDt_Click(i); });
  connect(MonthView1, &MonthView::DateClick, this, [this](const QDate&) { MonthView_DateClick(); });
  // Moving the selection marks that a day was chosen, which is how MonthView_Enter tells a choice
  // from a calendar that was only opened.
  connect(MonthView1, &QCalendarWidget::selectionChanged, this, [this] { monthUnmoved_ = false; });
  // Enter (and a double-click) on the days of the calendar.
  connect(MonthView1, &QCalendarWidget::activated, this, [this](const QDate&) { MonthView_Enter(); });
  MonthView1->installEventFilter(this);
  for (int i : btnMonthView.Indexes())
    connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
  connect(BtnDtCancel(3), &QPushButton::clicked, this, [this] { BtnDtCancel_Click(3); });
  connect(BtnContinue, &QPushButton::clicked, this, [this] { BtnContinue_Click(); });
  for (int i : BtnRentFunc.Indexes())
    connect(BtnRentFunc(i), &QPushButton::clicked, this, [this, i] { BtnRentFunc_Click(i); });
  connect(fpSpreadRent, &Spread::ButtonClicked, this, [this](int col, int row, int) { fpSpreadRent_ButtonClicked(col, row); });
  // A QLabel has no clicked signal, so the mouse press is caught in EntryFilter.
  lblCnt->installEventFilter(this);
  connect(BtnSerchCustom, &QPushButton::clicked, this, [this] { BtnSerchCustom_Click(); });
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });
  connect(BtnBlacklist, &QPushButton::clicked, this, [this] { BtnBlacklist_Click(); });
  // The activated signal comes only from the user's choice in the list. Code that sets a position,
  // such as the customer pick, therefore doesn't start these handlers, and currentIndexChanged in
  // their place would.
  connect(BCustNm, QOverload<int>::of(&QComboBox::activated), this, [this](int) { BCustNm_Click(); });
  connect(CbCustType, QOverload<int>::of(&QComboBox::activated), this, [this](int) { CbCustType_Click(); });
  connect(CbStatus, QOverload<int>::of(&QComboBox::activated), this, [this](int) { CbStatus_Click(); });
  BCustNm->installEventFilter(this);
  CbCustType->installEventFilter(this);
  CbStatus->installEventFilter(this);
  for (int i : BtnSelect.Indexes()) connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
  for (int i : BtnUpdateFunc.Indexes())
    connect(BtnUpdateFunc(i), &QPushButton::clicked, this, [this, i] { BtnUpdateFunc_Click(i); });
  // clicked is not emitted by setChecked, so Check1_Click sees only the user's ticks. Box 2 also
  // listens to toggled below, which reports both.
  for (int i : Check1.Indexes()) {
    connect(Check1(i), &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
    Check1(i)->installEventFilter(this);
  }
  // While the dispatch box is ticked, by the user or by an opener, the
  // dispatch time is the planned start, and follows it.
  connect(Check1(2), &QCheckBox::toggled, this, [this](bool on) {
    if (on) DispatchAtPlannedStart();
  });
  for (int i = 0; i < 3; ++i)
    connect(txtSDt(i), &QLineEdit::textChanged, this, [this] {
      if (Check1(2)->isChecked()) DispatchAtPlannedStart();
    });
  for (int i = 0; i < 2; ++i) {
    connect(DTPInoutDt(i), &QLineEdit::textChanged, this, [this, i] { InOutBox_Change(i); });
    DTPInoutDt(i)->installEventFilter(this);
    InstallFocusTint(DTPInoutDt(i), DTPInoutDt(i));
  }
  for (int i : txtUpdate.Indexes()) {
    connect(txtUpdate(i), &QLineEdit::textChanged, this, [this, i] { txtUpdate_Change(i); });
    txtUpdate(i)->installEventFilter(this);
  }
  // A name typed over a chosen customer's is another customer's: the key
  // goes, so the save adds that customer instead of renaming the one chosen.
  connect(txtUpdate(2), &QLineEdit::textEdited, this, [this](const QString& text) {
    // With no chosen customer there is no key to lose. Otherwise the key follows the name: after
    // "Kim" was picked, typing "Kims" empties the Tag, and deleting the "s" again brings the key
    // back.
    if (custKey_.isEmpty()) return;
    SetTagOf(txtUpdate(2), text.trimmed() == custKeyName_ ? custKey_ : QString());
  });
  // A level or courier typed by hand is a search, not a choice: its code
  // goes, and the picker opens with the text as its filter.
  for (int i : {5, 19})
    connect(txtUpdate(i), &QLineEdit::textEdited, this, [this, i] { SetTagOf(txtUpdate(i), QString()); });
  // Qt has no switch of the keyboard's language per field: the input-method
  // hints say which fields take Korean text and which Latin.
  for (int i : {2, 11, 12, 19, 22, 23, 24, 25, 26, 48, 49}) SetInputMode(txtUpdate(i), InputMode::Korean);
  SetInputMode(txtUpdate50, InputMode::Korean);
  SetInputMode(txtUpdate(13), InputMode::Latin);
}

// Call it once the Tag and name of txtUpdate(2) are in place. The name is kept trimmed because the
// comparison in the textEdited handler trims too; without a key no name is kept, so nothing can be
// restored from it.
void dlgUpdateOrderStep2::RememberCustomerKey() {
  levelChosen_ = false;
  custKey_ = TagOf(txtUpdate(2)).trimmed();
  custKeyName_ = custKey_.isEmpty() ? QString() : txtUpdate(2)->text().trimmed();
}

// Returning true swallows the event, false lets the widget handle it as usual. The period boxes
// are served first because they need focus events as well as keys; what comes after the KeyPress
// test deals with keys alone.
bool dlgUpdateOrderStep2::EntryFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (watched == lblCnt && type == QEvent::MouseButtonPress) {
    lblCnt_Click();
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    const bool start = watched == txtSDt(i);
    if (!start && watched != txtEDt(i)) continue;
    QLineEdit* box = start ? txtSDt(i) : txtEDt(i);
    if (type == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      return PeriodBox_KeyPress(start, i, AsciiOf(k), k->text());
    }
    // The focus tint of the box and its panel is their own filter's.
    if (type == QEvent::FocusIn) {
      // Focus events go on to the box after this (the function returns false), as QLineEdit needs
      // them for its own cursor and selection handling.
      SelectAllText(box);
    } else if (type == QEvent::FocusOut) {
      PeriodBox_LostFocus(start, i);
    }
    return false;
  }
  for (int i = 0; i < 2; ++i)
    if (watched == DTPInoutDt(i) && type == QEvent::FocusIn) SelectAllText(DTPInoutDt(i));
  // The cast to QKeyEvent below is valid only because other event types have left by here.
  if (type != QEvent::KeyPress) return false;
  const auto* k = static_cast<QKeyEvent*>(e);
  const int c = AsciiOf(k);
  if (watched == MonthView1 && c == kKeyEnter) {
    MonthView_Enter();
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    if (watched != DTPInoutDt(i)) continue;
    // A colon (58) is outside the numeric set too, so the separator of a time can't be typed; it
    // has to come from the masking in InOutBox_Change.
    if (!NumericKey(c)) return true;
    // Enter leads from the date to the time, and in the time it confirms the panel just as button
    // 0 does.
    if (c == kKeyEnter) {
      if (i == 0) {
        DTPInoutDt(1)->setFocus();
        SelectAllText(DTPInoutDt(1));
      } else {
        BtnUpdateFunc_Click(0);
      }
      return true;
    }
    return false;
  }
  // Enter in a check box moves the focus on instead of changing the tick: from box 0 to CbShip(1),
  // from the others to CbAgent(1).
  for (int i : Check1.Indexes())
    if (watched == Check1(i) && c == kKeyEnter) {
      (i == 0 ? static_cast<QWidget*>(CbShip(1)) : CbAgent(1))->setFocus();
      return true;
    }
  // While the form is busy, Enter in these three combos is left to the combo.
  if (c == kKeyEnter && !gBusy) {
    if (watched == BCustNm) {
      txtUpdate(9)->setFocus();
      return true;
    }
    if (watched == CbCustType) {
      txtUpdate(22)->setFocus();
      return true;
    }
    if (watched == CbStatus) {
      txtSDt(0)->setFocus();
      return true;
    }
  }
  for (int i : txtUpdate.Indexes()) {
    if (watched != txtUpdate(i)) continue;
    // A phone number pasted is cut to the field's 15 characters.
    if ((i == 6 || i == 7) && k->matches(QKeySequence::Paste)) {
      // The pasted text replaces the whole field, wherever the cursor is, and txtUpdate_Change
      // then masks it as a phone number. This has to come before txtUpdate_KeyPress, which lets
      // Control combinations through to the ordinary paste.
      txtUpdate(i)->setText(QApplication::clipboard()->text().left(15));
      return true;
    }
    // Other keys of the text fields are decided here: true drops the key, so a letter typed in a
    // numeric field never reaches it.
    return txtUpdate_KeyPress(i, c, k->text(), k->modifiers());
  }
  return false;
}

// --- the planned period --------------------------------------------------------------

void dlgUpdateOrderStep2::PeriodBox_Change(bool start, int index) {
  // Changes made under a BusyGuard don't count as edits of the period. The mark is set before the
  // visibility test, so a change made by code while the form is hidden still counts, while the
  // handling of the box waits until the form is on screen.
  if (gBusy) return;
  periodEdited_ = true;
  if (!isVisible()) return;
  orders::PeriodBoxChanged(PeriodBoxesOf(), start, index, CbShip(0));
}

bool dlgUpdateOrderStep2::PeriodBox_KeyPress(bool start, int index, int key, const QString&) {
  return orders::PeriodBoxKey(PeriodBoxesOf(), start, index, key, CbShip(0));
}

orders::PeriodBoxes dlgUpdateOrderStep2::PeriodBoxesOf() const {
  // Start boxes first, then end boxes, each as date, hour, minute. The result points at the live
  // widgets, so the helpers given it read and write the form directly.
  return {{txtSDt(0), txtSDt(1), txtSDt(2)}, {txtEDt(0), txtEDt(1), txtEDt(2)}};
}

// Checks a changed period when a box is left. It goes from the cheap tests to the database: no
// goods lines or an unchanged group ends it, then the period must be valid, and only then are
// clashes looked up. A free period is repriced inside CheckGoodsAvailability.
void dlgUpdateOrderStep2::PeriodBox_LostFocus(bool start, int index) {
  if (gBusy) return;
  QLineEdit* box = start ? txtSDt(index) : txtEDt(index);
  if (fpSpreadRent->MaxRows() == 0) return;
  ControlArray<QLineEdit>& group = start ? txtSDt : txtEDt;
  // The three boxes are joined without separators, "2024-05-01" + "09" + "30", so mOldSTime and
  // mOldETime must hold hour and minute as "0930" for an unchanged period to be recognised.
  const QString joined = group(0)->text() + group(1)->text() + group(2)->text();
  if (joined == (start ? mOldSDt + mOldSTime : mOldEDt + mOldETime)) return;
  if (!CheckPeriodFields()) return;
  const QString clashes = CheckGoodsAvailability();
  if (clashes.isEmpty()) return;
  MsgBox(kPeriodClashHead + kCrlf + kCrlf + clashes, vbCritical, orders::kClashTitle);
  // Keeps the clearing from running PeriodBox_Change and the move of focus from starting this
  // check again while the box is empty.
  BusyGuard busy;
  box->clear();
  box->setFocus();
}

bool dlgUpdateOrderStep2::CheckPeriodFields() {
  // A busy form counts as not valid, so callers stop instead of going on to the availability
  // check.
  if (gBusy) return false;
  return orders::CheckPeriodBoxes(PeriodBoxesOf(), fpSpreadRent->MaxRows() > 0, {});
}

// --- the calendar ----------------------------------------------------------------------

void dlgUpdateOrderStep2::BtnRentDt_Click(int index) {
  if (gBusy || index < 0 || index > 3) return;
  // A click on any of the date buttons while the calendar is open only closes it, even if it was
  // opened for another field.
  if (PlMonthView->isVisible()) {
    PlMonthView->hide();
    return;
  }
  // The index is also the target number used later: 0 is the planned start, 1 the planned end, 2
  // txtUpdate(0) and 3 txtUpdate(20). MonthView_DateClick and btnMonthView_Click switch on the
  // same numbers.
  QLineEdit* target = index == 0 ? txtSDt(0) : index == 1 ? txtEDt(0) : txtUpdate(index == 2 ? 0 : 20);
  monthTarget_ = index;
  SetTagOf(PlMonthView, QString::number(index));
  // Just below the field it serves.
  PlMonthView->move(target->mapTo(this, QPoint(0, target->height())));
  PlMonthView->adjustSize();
  PlMonthView->raise();
  PlMonthView->show();
  const QDate d = QDate::fromString(target->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
  MonthView1->SetValue(d.isValid() ? d : appclock::Today());
  // Set after SetValue, since that can move the selection and so clear the flag. The other way
  // round, Enter on the opening day would be taken for a choice.
  monthUnmoved_ = true;
  MonthView1->setFocus();
}

void dlgUpdateOrderStep2::MonthView_DateClick() {
  if (gBusy) return;
  const QString date = MonthView1->Value().toString(QStringLiteral("yyyy-MM-dd"));
  switch (monthTarget_) {
    case 0:
      txtSDt(0)->setText(date);
      // A chosen start also moves the end to the next day, so 2024-05-31 gives 2024-06-01; the
      // hours and minutes stay. An end chosen earlier is overwritten, so the start has to be
      // picked first.
      txtEDt(0)->setText(MonthView1->Value().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
      txtSDt(1)->setFocus();
      break;
    case 1:
      txtEDt(0)->setText(date);
      txtEDt(1)->setFocus();
      break;
    case 2:
      txtUpdate(0)->setText(date);
      CbType->setFocus();
      break;
    case 3:
      txtUpdate(20)->setText(date);
      txtUpdate(21)->setFocus();
      break;
    default: break;
  }
  PlMonthView->hide();
}

void dlgUpdateOrderStep2::MonthView_Enter() {
  // Both the event filter and the calendar's activated signal lead here. Once one call has hidden
  // the panel, a second finds it hidden and does nothing.
  if (gBusy || !PlMonthView->isVisible()) return;
  // On the day it opened on (an empty box's today included) nothing was chosen.
  if (monthUnmoved_) PlMonthView->hide();
  else MonthView_DateClick();
}

// Button 0 enters today's date for the current target; any other button just closes the panel.
// Unlike a click on a day, today as the start leaves the planned end alone.
void dlgUpdateOrderStep2::btnMonthView_Click(int index) {
  if (index == 0) {
    MonthView1->SetValue(appclock::Today());
    const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    switch (monthTarget_) {
      case 0: txtSDt(0)->setText(today); txtSDt(1)->setFocus(); break;
      case 1: txtEDt(0)->setText(today); txtEDt(1)->setFocus(); break;
      case 2: txtUpdate(0)->setText(today); CbType->setFocus(); break;
      case 3: txtUpdate(20)->setText(today); txtUpdate(21)->setFocus(); break;
      default: break;
    }
  }
  PlMonthView->hide();
}

void dlgUpdateOrderStep2::BtnDtCancel_Click(int index) {
  if (gBusy || index != 3) return;
  txtUpdate(20)->clear();
}

// --- availability of a changed period, and the one-month extension -----------------------

QString dlgUpdateOrderStep2::CheckGoodsAvailability() {
  // An empty result means either that the period is free or that there was nothing to check, and
  // callers treat both as no clash. Note the side effect: a free period reprices the lines before
  // returning.
  if (gBusy || fpSpreadRent->MaxRows() == 0 || PeriodBoxesOf().AnyEmpty()) return QString();
  const QString clashes = orders::PeriodClashes(PeriodBoxesOf(), fpSpreadRent, RentKeyTag());
  if (!clashes.trimmed().isEmpty()) return clashes;
  RepriceForPeriod();
  return QString();
}

// The new period is priced by the one pricing routine of the lines, so typed
// amounts stay, a monthly rental is priced per month and VAT is in whole won;
// then the discount and totals.
void dlgUpdateOrderStep2::RepriceForPeriod() {
  const qint64 minutes =
      PointOf(txtSDt(0)->text(), txtSDt(1)->text(), txtSDt(2)->text())
          .secsTo(PointOf(txtEDt(0)->text(), txtEDt(1)->text(), txtEDt(2)->text())) / 60;
  // FormatElapsed is given seconds. From 2024-05-01 10:00 to 2024-05-02 12:30 is 1590 minutes,
  // passed on as 95400.
  PlOrderDate->setText(FormatElapsed(double(minutes) * 60));
  PriceLines();
  BtnAmtRate_Click();
}

// Gives the period as one comparable text, such as "2024-05-01|10|00|2024-05-02|10|00". The bars
// keep the parts apart, so an empty box can't make two different periods look alike.
QString dlgUpdateOrderStep2::PeriodText() const {
  QStringList parts;
  for (int i = 0; i < 3; ++i) parts << txtSDt(i)->text().trimmed();
  for (int i = 0; i < 3; ++i) parts << txtEDt(i)->text().trimmed();
  return parts.join(u'|');
}

void dlgUpdateOrderStep2::BtnContinue_Click() {
  if (gBusy) return;
  Trap([this] {
    auto fail = [](QLineEdit* box, const QString& title, const QString& message, bool empty) {
      RefuseBox(box, title, message, empty);
    };
    // Both dates are kept as copies here because the boxes are overwritten further down. They must
    // be valid before the new end is calculated from the old one, so the format tests come first.
    const QString sd = txtSDt(0)->text().trimmed(), ed = txtEDt(0)->text().trimmed();
    if (sd.isEmpty()) return fail(txtSDt(0), QStringLiteral("대여일시"), QStringLiteral("대여일시를 입력하여 주십시오!"), false);
    if (ed.isEmpty()) return fail(txtEDt(0), QStringLiteral("반납일시"), QStringLiteral("반납일시를 입력하여 주십시오!"), false);
    if (!IsPeriodDate(sd))
      return fail(txtSDt(0), QStringLiteral("대여일시"), QStringLiteral("잘못된 대여일시입니다. 다시 입력하여 주십시오!"), true);
    if (!IsPeriodDate(ed))
      return fail(txtEDt(0), QStringLiteral("반납일시"), QStringLiteral("잘못된 반납일시입니다. 다시 입력하여 주십시오!"), true);
    const struct {
      QLineEdit* box;
      const char* title;
    } times[] = {{txtSDt(1), "대여시간"}, {txtSDt(2), "대여시간(분)"}, {txtEDt(1), "반납시간"}, {txtEDt(2), "반납시간(분)"}};
    for (const auto& t : times)
      if (t.box->text().trimmed().isEmpty()) {
        const QString title = QString::fromUtf8(t.title);
        return fail(t.box, title, title + QStringLiteral("를 입력하여 주십시오!"), false);
      }
    // The new period starts at the old return and runs one calendar month
    // less a day (the month's last day when it has no such day).
    {
      // The six boxes change as one step; without the guard each setText would run
      // PeriodBox_Change on a half-written period.
      BusyGuard busy;
      const QDate from = QDate::fromString(ed, QStringLiteral("yyyy-MM-dd"));
      const QString hour = txtEDt(1)->text(), minute = txtEDt(2)->text();
      txtSDt(0)->setText(ed);
      txtSDt(1)->setText(hour);
      txtSDt(2)->setText(minute);
      // From an old return of 2024-05-10 the new end is 2024-06-09. From 2024-01-31, addMonths
      // stops at 2024-02-29 and the day taken off gives 2024-02-28.
      txtEDt(0)->setText(from.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
      txtEDt(1)->setText(hour);
      txtEDt(2)->setText(minute);
    }
    if (fpSpreadRent->MaxRows() == 0) return;
    // If the new end equals the end remembered in mOldEDt and mOldETime, the lines are neither
    // checked nor repriced.
    if (txtEDt(0)->text() + txtEDt(1)->text() + txtEDt(2)->text() == mOldEDt + mOldETime) return;
    if (!CheckPeriodFields()) return;
    const QString clashes = CheckGoodsAvailability();
    if (!clashes.isEmpty()) {
      MsgBox(kPeriodClashHead + kCrlf + kCrlf + clashes, vbCritical, orders::kClashTitle);
      // Unlike PeriodBox_LostFocus, the new period stays in the boxes after a clash, and the focus
      // goes to the end date for correction.
      BusyGuard busy;
      txtEDt(0)->setFocus();
      return;
    }
    RentListAmt();
  });
}

// --- goods lines -------------------------------------------------------------------------

void dlgUpdateOrderStep2::BtnRentFunc_Click(int index) {
  if (gBusy) return;
  Trap([&] {
    if (index == 0) {
      const int type = CbType->currentIndex();
      const bool noCustomer = TagOf(txtUpdate(2)).trimmed().isEmpty();
      // Monthly and coupon rentals depend on the customer, so goods can't be chosen before there
      // is a customer key. The coupon level "54" counts as well, even if the order's type is still
      // another.
      if (noCustomer && (type == 1 || type == 3 || TagOf(txtUpdate(5)).trimmed() == QLatin1String("54"))) {
        MsgBox(QStringLiteral("렌탈상품 선택 : 월렌탈 또는 쿠폰렌탈은 고객을 먼저 등록하신후 렌탈등록을 하시길 바랍니다."),
               vbCritical, QStringLiteral("고객선택"));
        txtUpdate(2)->setFocus();
        return;
      }
      // The picker takes over this period, so an invalid one is stopped before the dialog is
      // loaded.
      if (!CheckPeriodFields()) return;
      auto& d = forms::Get<dlgUpdateOrderStep1>();
      // Loaded first: its load sets the default period, which the order's replaces.
      d.Load();
      for (int i = 0; i < 3; ++i) {
        d.txtSDt(i)->setText(txtSDt(i)->text());
        d.txtEDt(i)->setText(txtEDt(i)->text());
      }
      // With lines already in the grid the picker loads the current selection and is marked as
      // updating, before it is shown.
      if (fpSpreadRent->MaxRows() > 0) {
        d.GetSelectGood();
        d.nUpdate = true;
      }
      d.ShowModal();
      // Looked up by name again instead of using d, because the dialog may no longer exist once
      // ShowModal has returned; in that case there is nothing to unload.
      if (Form* f = forms::Find(QStringLiteral("dlgUpdateOrderStep1"))) f->Unload();
      // The client variant proposes as approver the staff member who manages the first item.
      if (IsCorlinLicensee() && fpSpreadRent->MaxRows() > 0 && !GetCellText(fpSpreadRent, 1, 1).isEmpty() &&
          CbApproveCd->currentIndex() <= 0) {
        // Done only when the grid has a first item and no approver is chosen yet, so a choice the
        // user made is never replaced. Without a GoodAdminCd for the item the combo stays as it
        // is.
        if (!DBOpenConnection()) DBOpenConnection();
        adodb::Recordset rs;
        if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GoodAdminCd FROM Good_Sub WHERE GoodCd = ?"),
                                {GetCellText(fpSpreadRent, 1, 1).toLongLong()}) &&
            !rs.Eof() && !rs.Text(0).trimmed().isEmpty())
          SetComboAdmin(CbApproveCd, rs.Text(0).trimmed(), QStringLiteral("   --   승인자  --"), QString());
        DBCloseAll();
      }
    } else if (index == 1) {
      if (MsgBox(QStringLiteral("렌탈상품 삭제확인 : 렌탈상품을 전체삭제를 하시겠습니까?"), vbYesNo + vbQuestion,
                 QStringLiteral("렌탈상품 전체삭제")) != vbYes)
        return;
      // The lines leave the grid only; the save replaces the stored ones.
      SetRentGridLayout();
      RentListAmt();
    }
  });
}

void dlgUpdateOrderStep2::fpSpreadRent_ButtonClicked(int col, int row) {
  // Column 7 holds the delete button of a line. Rows count from 1, so the lower bound keeps header
  // clicks out.
  if (gBusy || col != 7 || row < 1 || row > fpSpreadRent->MaxRows()) return;
  Trap([&] {
    if (!orders::ConfirmGoodsLineDelete(fpSpreadRent, row)) return;
    // Only the grid loses the line: the order's stored lines change with its
    // save, which writes the grid's lines in one transaction.
    const int rows = fpSpreadRent->MaxRows();
    // The row count is read before the deletion, so the grid ends up exactly one row shorter
    // whatever DeleteRows itself does to the count.
    fpSpreadRent->DeleteRows(row, 1);
    fpSpreadRent->SetMaxRows(rows - 1);
    RentListAmt();
  });
}

void dlgUpdateOrderStep2::lblCnt_Click() {
  if (gBusy) return;
  const QString tip = lblCnt->toolTip().trimmed();
  if (!tip.isEmpty()) MsgBox(lblCnt->toolTip(), vbInformation, QStringLiteral("대여상품"));
}

// --- the customer --------------------------------------------------------------------------

void dlgUpdateOrderStep2::BtnSerchCustom_Click() {
  orders::SearchOrderCustomer(QStringLiteral("dlgUpdateOrderStep2"), txtUpdate(2), CbCustType);
}

void dlgUpdateOrderStep2::BtnSerchJuSo_Click() {
  orders::SearchOrderAddress(QStringLiteral("dlgUpdateOrderStep2"), txtUpdate(12));
}

void dlgUpdateOrderStep2::BtnBlacklist_Click() {
  if (gBusy) return;
  const QString number = FieldText(4);
  if (number.isEmpty()) return;
  // One check, one verdict: a number whose check digit is wrong is never
  // reported as cleared, and the save asks about the same fault.
  QString question, title;
  if (!NumberFormValid(&question, &title)) {
    // The question's first line serves as the message, since the rest is worded for the save. If
    // it has no line break, indexOf gives -1 and left returns the whole text.
    MsgBox(question.left(question.indexOf(kCrlf)).trimmed(), vbExclamation, title);
    txtUpdate(4)->setFocus();
    return;
  }
  Trap([&] {
    // The central list keeps numbers cut to their first eight characters, so
    // only that prefix leaves this workstation.
    const QString prefix = database::orders::BlacklistPrefix(number);
    if (!DBOpenCentralWithRetry()) return;
    QString message;
    int n = 0;
    const bool ran = DBOpenRecordset(QStringLiteral("EXEC sGet_CheckBlacklist ?, ?"), {prefix, QVariant()});
    if (ran) {
      message = QStringLiteral("※ 불량고객 명단에 해당 고객에 대한 사례가 있습니다. ") + kCrlf + kCrlf + kCrlf;
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
        if (++n > 1) message += kCrlf + kCrlf;
        message += QString::number(n) + QStringLiteral(". 성명 : ") + gAdoRs->Text(QStringLiteral("Bname")) + kCrlf +
                   kCrlf + QStringLiteral(" 주민번호 : ") + gAdoRs->Text(QStringLiteral("BJuminNo")) + kCrlf + kCrlf +
                   QStringLiteral(" 불량사유 : ") + gAdoRs->Text(QStringLiteral("Remark")) + kCrlf + kCrlf +
                   QStringLiteral(" 등록기관 : ") + gAdoRs->Text(QStringLiteral("RegNm")) + kCrlf;
      }
    }
    // The connection is closed before a message box opens, so it isn't held while the user reads.
    DBCloseAll();
    // A failed query ends here without a verdict. Otherwise n would still be 0 and the customer
    // would be reported as not on the list.
    if (!ran) return;
    if (n > 0) MsgBox(message, vbExclamation, QStringLiteral("불량고객"));
    else MsgBox(QStringLiteral("정상인증 : 불량고객 명단에 해당 고객이 없습니다."), vbInformation, QStringLiteral("불량고객"));
  });
}

void dlgUpdateOrderStep2::BCustNm_Click() {
  if (gBusy) return;
  // The lookup needs both the customer's key and a name: a customer not stored yet has no
  // sub-persons to find.
  const QString cust = TagOf(txtUpdate(2)).trimmed(), name = BCustNm->currentText().trimmed();
  if (cust.isEmpty() || name.isEmpty()) return;
  Trap([&] {
    if (!DBOpenConnection()) DBOpenConnection();
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT SubNm, SubTelNo1 FROM CustomerSub WHERE CustCd = ? AND SubNm = ?"),
                            {cust.toLongLong(), name}) &&
        !rs.Eof()) {
      // Name and phone change together from the stored row. If no row matches, both fields keep
      // what they had.
      BCustNm->setEditText(rs.Text(QStringLiteral("SubNm")).trimmed());
      txtUpdate(9)->setText(rs.Text(QStringLiteral("SubTelNo1")).trimmed());
    }
    DBCloseAll();
  });
}

void dlgUpdateOrderStep2::CbCustType_Click() {
  if (gBusy) return;
  const bool business = CbCustType->currentIndex() == 1;
  LblOrder(6)->setText(business ? QStringLiteral("사업자번호") : QStringLiteral("주민등록번호"));
  // txtUpdate_Change reads this Tag to choose the mask of the customer's number, so it must change
  // together with the caption.
  SetTagOf(LblOrder(6), business ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- dispatch and return -----------------------------------------------------------------------

void dlgUpdateOrderStep2::BtnSelect_Click(int index) {
  if (gBusy) return;
  Trap([&] {
    if (index == 0 || index == 1 || index == 4) {
      // One panel serves three fields: dispatch (button 0), return (button 1) and processing time
      // (button 4). The panel's Tag records which as "0", "1" or "2", and BtnUpdateFunc_Click
      // writes back by that Tag.
      QLabel* target = index == 0 ? P_lINDt : index == 1 ? Pl_OUTDt : PlApproveDt;
      const QString shown = target->text().trimmed();
      {
        BusyGuard busy;
        if (shown.isEmpty()) {
          DTPInoutDt(0)->setText(appclock::Today().toString(QStringLiteral("yyyy-MM-dd")));
          DTPInoutDt(1)->setText(appclock::Now().toString(QStringLiteral("HH:mm")));
        } else {
          // A stored value such as "2024-05-01 09:30" gives its first ten characters as the date
          // and its last five as the time.
          DTPInoutDt(0)->setText(shown.left(10));
          DTPInoutDt(1)->setText(shown.right(5));
        }
      }
      PlInOutDt->setWindowTitle(index == 0 ? QStringLiteral("출고일시")
                                           : index == 1 ? QStringLiteral("반납일시") : QStringLiteral("처리일시"));
      SetTagOf(PlInOutDt, index == 0 ? QStringLiteral("0") : index == 1 ? QStringLiteral("1") : QStringLiteral("2"));
      // The size must be settled first, because the placement below works with the panel's width
      // and height.
      PlInOutDt->adjustSize();
      // Under its field, but inside the form: the return field stands at the
      // form's right, which a screen of 1366 pixels leaves no room beyond.
      QPoint at = target->mapTo(this, QPoint(0, target->height()));
      // In a form 1300 wide with a panel of 260, a field at 1150 would push the panel over the
      // edge; the bound moves it to 1040.
      at.setX(qBound(0, at.x(), width() - PlInOutDt->width()));
      at.setY(qBound(0, at.y(), height() - PlInOutDt->height()));
      PlInOutDt->move(at);
      PlInOutDt->raise();
      PlInOutDt->show();
      DTPInoutDt(0)->setFocus();
    } else if (index == 2 || index == 3) {
      QLineEdit* field = txtUpdate(index == 2 ? 5 : 19);
      auto& d = forms::Get<dlgBasicCode>();
      d.SetBasicType(index == 2 ? QStringLiteral("15") : QStringLiteral("21"));
      d.nFrmNm = index == 2 ? QStringLiteral("dlgUpdateOrderStep2_05") : QStringLiteral("dlgUpdateOrderStep2_19");
      // The typed text is handed over only when the field has no code. With a code, the picker
      // gets that as its start key and the text isn't used as a search.
      if (TagOf(field).trimmed().isEmpty()) d.TxtSerch->setText(field->text());
      d.StartKey = TagOf(field).trimmed();
      d.ShowModal();
      txtUpdate(index == 2 ? 6 : 20)->setFocus();
    }
  });
}

void dlgUpdateOrderStep2::InOutBox_Change(int index) {
  // Masking and cutting rewrite the box and so fire textChanged again; inFieldChange_ stops that
  // second call from masking the result once more.
  if (gBusy || inFieldChange_) return;
  QLineEdit* box = DTPInoutDt(index);
  inFieldChange_ = true;
  if (index == 0) {
    // The mask waits for the eighth character, so "20240501" is masked when complete and a shorter
    // entry isn't rewritten under the user's fingers. The time waits for its fourth character in
    // the same way.
    if (box->text().trimmed().size() > 7) MaskDateInput(box);
    LimitBytes(box, 10);
  } else {
    if (box->text().trimmed().size() > 3) MaskDigitsInput(box);
    LimitBytes(box, 5);
  }
  inFieldChange_ = false;
}

qint64 dlgUpdateOrderStep2::OvertimeCharge(qint64 actual, qint64 planned, double rate, const QString& overRate) {
  // The discount goes on the rent of the actual period, as the order's own
  // rent was discounted; a late return is never a refund.
  qint64 x = qint64(std::llround(RoundUp100(double(actual) * (100 - rate) / 100))) - planned;
  if (x <= 0) return 0;
  // The overtime rate is a percentage taken off the charge: "20" turns 35,000 into 28,000. An
  // empty rate leaves the charge whole.
  const QString r = overRate.trimmed();
  if (!r.isEmpty()) x = qint64(std::llround(double(x) * (100 - r.toDouble()) / 100));
  return qMax<qint64>(0, x);
}

qint64 dlgUpdateOrderStep2::RefundCharge(qint64 rent, qint64 used, double rate) {
  // No rent for the used time means the lookup gave nothing, and then the whole rent would come
  // back as a refund; so there is none. Otherwise a rent of 100,000 with 40,000 used and a rate of
  // 10 gives 60,000 less 10 per cent, 54,000. Use beyond the rent gives 0.
  if (used <= 0) return 0;
  const qint64 f = qint64(std::llround(RoundUp100(double(rent - used) * (100 - rate) / 100)));
  return qMax<qint64>(0, f);
}

void dlgUpdateOrderStep2::BtnUpdateFunc_Click(int index) {
  if (gBusy) return;
  Trap([&] {
    // The kind comes from the Tag BtnSelect_Click put on the panel, so the panel must have been
    // opened through it. Button 0 confirms, 1 empties the field, 2 takes the current time and
    // confirms, 3 empties the two input boxes.
    const QString kind = TagOf(PlInOutDt);
    if (index == 1) {
      if (kind == QLatin1String("0")) P_lINDt->clear();
      else if (kind == QLatin1String("1")) Pl_OUTDt->clear();
      // The processing date-time of the client variant: "취소" clears it too.
      else if (kind == QLatin1String("2")) PlApproveDt->clear();
      PlOrderOver->clear();
      // No BusyGuard here: emptying a filled field runs txtUpdate_Change, which brings the totals
      // up to date.
      txtUpdate(18)->clear();
      PlInOutDt->hide();
      return;
    }
    if (index == 2) {
      DTPInoutDt(0)->setText(appclock::Today().toString(QStringLiteral("yyyy-MM-dd")));
      DTPInoutDt(1)->setText(appclock::Now().toString(QStringLiteral("HH:mm")));
      // The current time goes through the same checks as a typed one.
      index = 0;
    }
    if (index == 3) {
      DTPInoutDt(0)->clear();
      DTPInoutDt(1)->clear();
      DTPInoutDt(0)->setFocus();
      return;
    }
    if (index != 0) return;
    auto fail = [](QLineEdit* box, const QString& title, const QString& message, bool empty) {
      RefuseBox(box, title, message, empty);
    };
    if (fpSpreadRent->MaxRows() == 0) {
      MsgBox(QStringLiteral("렌탈상품 : 선택된 렌탈상품이 없습니다. 상품을 선택하여 주십시오.!!!"), vbCritical,
             QStringLiteral("상품선택"));
      return;
    }
    QLineEdit* dateBox = DTPInoutDt(0);
    QLineEdit* timeBox = DTPInoutDt(1);
    const QString dateTitle = QStringLiteral("날짜형식 오류!!!"), timeTitle = QStringLiteral("시간형식 오류!!!");
    const QString date = dateBox->text().trimmed();
    if (date.isEmpty()) return fail(dateBox, dateTitle, QStringLiteral("날짜형식 오류!!! : 일시정보가 없습니다. 다시 입력하여 주십시오!"), false);
    if (!IsPeriodDate(date))
      return fail(dateBox, dateTitle, QStringLiteral("날짜형식 오류!!! : 잘못된 일시형식입니다. 다시 입력하여 주십시오!"), true);
    {
      BusyGuard busy;
      // Blanks inside the time are dropped before its length is tested, so "09: 30" passes as
      // "09:30".
      timeBox->setText(timeBox->text().remove(u' '));
    }
    const QString time = timeBox->text().trimmed();
    const QString badTime = QStringLiteral("시간형식 오류!!! : 잘못된 시간형식입니다. 다시 입력하여 주십시오!");
    if (time.isEmpty()) return fail(timeBox, timeTitle, QStringLiteral("시간형식 오류!!! : 시간정보가 없습니다. 다시 입력하여 주십시오!"), false);
    // Hour and minute are cut from the two ends, which is right only for five characters; "9:30"
    // is refused here. The largest time accepted is 23:59, so midnight is entered as 00:00.
    if (time.size() != 5) return fail(timeBox, timeTitle, badTime, true);
    bool okH = false, okM = false;
    const int h = time.left(2).toInt(&okH), m = time.right(2).toInt(&okM);
    if (!okH || h > 23) return fail(timeBox, timeTitle, badTime, true);
    if (!okM || m > 59) return fail(timeBox, timeTitle, badTime, true);
    const QString when = date + u' ' + time;
    // The goods come back after they went out, never before.
    if (kind == QLatin1String("1") && !P_lINDt->text().trimmed().isEmpty() &&
        StampOf(when) <= StampOf(P_lINDt->text()))
      return fail(dateBox, QStringLiteral("반납일시"),
                  QStringLiteral("반납일시 : 반납일시는 출고일시 이후여야 합니다. 다시 입력하여 주십시오!"), false);
    // The same rule seen from the dispatch side, for when the return is already entered. Equal
    // times are refused in both directions.
    if (kind == QLatin1String("0") && !Pl_OUTDt->text().trimmed().isEmpty() &&
        StampOf(when) >= StampOf(Pl_OUTDt->text()))
      return fail(dateBox, QStringLiteral("출고일시"),
                  QStringLiteral("출고일시 : 출고일시는 반납일시 이전이어야 합니다. 다시 입력하여 주십시오!"), false);
    // Nor before the rental begins: such a period has no rent to refund from.
    if (kind == QLatin1String("1") && !txtSDt(0)->text().trimmed().isEmpty() &&
        StampOf(when) <= PointOf(txtSDt(0)->text(), txtSDt(1)->text(), txtSDt(2)->text()))
      return fail(dateBox, QStringLiteral("반납일시"),
                  QStringLiteral("반납일시 : 반납일시는 대여일시 이후여야 합니다. 다시 입력하여 주십시오!"), false);
    if (kind == QLatin1String("2")) {
      PlApproveDt->setText(when);
      PlInOutDt->hide();
    } else if (kind == QLatin1String("0")) {
      P_lINDt->setText(when);
      PlInOutDt->hide();
    } else if (kind == QLatin1String("1")) {
      Pl_OUTDt->setText(when);
      // The label must be written first, since ReturnCharge reads the return time from it. It also
      // hides the panel on each of its ways out.
      ReturnCharge();
    }
  });
}

// The charge of a return: overtime after the planned end, a refund before it.
void dlgUpdateOrderStep2::ReturnCharge() {
  // Without a complete planned period there is nothing to measure the return against, so the
  // return time stays but carries no charge.
  for (int i = 0; i < 3; ++i)
    if (txtSDt(i)->text().trimmed().isEmpty() || txtEDt(i)->text().trimmed().isEmpty()) {
      PlInOutDt->hide();
      PlOrderOver->clear();
      txtUpdate(18)->clear();
      return;
    }
  const QString rateText = txtUpdate(15)->text().trimmed();
  const double d = rateText.isEmpty() ? 0 : double(std::llround(ReadAmount(rateText)));
  const QDateTime s = PointOf(txtSDt(0)->text(), txtSDt(1)->text(), txtSDt(2)->text());
  const QDateTime e = PointOf(txtEDt(0)->text(), txtEDt(1)->text(), txtEDt(2)->text());
  const QDateTime r = StampOf(Pl_OUTDt->text());
  // Minutes from planned end to actual return; the sign picks the branch. With an end at 10:00, a
  // return at 12:30 gives 150 and is overtime, one at 08:00 gives -120 and leads to a refund.
  const qint64 m = e.secsTo(r) / 60;
  const int type = CbType->currentIndex();
  // VAT "별도": the line rents are net and the VAT comes on top, so the
  // charge does too; the rents compared are all net.
  const bool vatOnTop = CbTax->currentIndex() == 1;
  // Every line in one lookup; a refused period is reported once and sums to 0.
  auto rentOf = [&](const QString& eDt, const QString& eTime) {
    // Sums the rent of the grid's goods from the planned start to the given end. Only the end
    // varies between calls, which makes the results comparable.
    const QList<qint64> goods = orders::GridGoodsKeys(fpSpreadRent);
    QHash<qint64, qint64> rents;
    if (!orders::LookUpRents(goods, txtSDt(0)->text(), txtSDt(1)->text() + u':' + txtSDt(2)->text(), eDt, eTime,
                             GetRentAmtType(), rents)) {
      // After a refused lookup the connection may no longer be open. It is reopened because the
      // overtime branch looks up a second period straight after the first.
      if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen) DBOpenConnection();
      return qint64(0);
    }
    qint64 sum = 0;
    // The sum runs over the list of lines, not over the table of rents, so an item found twice in
    // the list counts twice, and one without a rent adds 0.
    for (const qint64 good : goods) sum += rents.value(good);
    return sum;
  };
  // Adds 10 per cent rounded to whole won: 12,344 gets 1,234 and becomes 13,578. When the VAT
  // isn't on top, the amount passes unchanged.
  auto withVat = [&](qint64 v) { return vatOnTop ? v + qint64(std::llround(double(v) * 0.1)) : v; };
  const QString rDate = Pl_OUTDt->text().trimmed().left(10), rTime = Pl_OUTDt->text().trimmed().right(5);
  if (m == 0) {
    PlOrderOver->clear();
    txtUpdate(18)->clear();
    // Called outright because clearing a field that is already empty emits no change and so
    // wouldn't refresh the totals.
    CalcOrderTotals();
    PlInOutDt->hide();
    return;
  }
  if (m > 0) {
    LblTitle(18)->setText(QStringLiteral("초과시간"));
    LblOrder(8)->setText(QStringLiteral("초과요금"));
    // Overtime and refund share these two labels, so caption and colour are set in each branch:
    // blue for overtime, red for a refund.
    for (QLabel* l : {LblTitle(18), LblOrder(8)}) {
      QPalette pal = l->palette();
      pal.setColor(QPalette::WindowText, Qt::blue);
      l->setPalette(pal);
    }
    PlOrderOver->setText(FormatElapsed(double(m) * 60));
    // Monthly and coupon rentals show the time over but get no calculated charge; the amount in
    // txtUpdate(18) is left as it stands.
    if (type == 1 || type == 3) {
      CalcOrderTotals();
      PlInOutDt->hide();
      return;
    }
    {
      // Keeps the write to txtUpdate(18) from recalculating through txtUpdate_Change; the totals
      // are worked out once, after the guard has ended.
      BusyGuard busy;
      if (!DBOpenConnection()) DBOpenConnection();
      const qint64 actual = rentOf(rDate, rTime);
      const qint64 planned = rentOf(txtEDt(0)->text(), txtEDt(1)->text() + u':' + txtEDt(2)->text());
      DBCloseAll();
      busy.Renew();
      // No rent for the actual period means the lookup was refused or found nothing, so no charge
      // is derived from it.
      if (actual <= 0) txtUpdate(18)->clear();
      else txtUpdate(18)->setText(Won(withVat(OvertimeCharge(actual, planned, d, GetOverRate()))));
    }
    CalcOrderTotals();
    PlInOutDt->hide();
    return;
  }
  LblTitle(18)->setText(QStringLiteral("환불시간"));
  LblOrder(8)->setText(QStringLiteral("환불요금"));
  for (QLabel* l : {LblTitle(18), LblOrder(8)}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
  }
  // Planned minus used minutes is the time given back. For a two-day rental returned after one
  // day, 2880 - 1440 leaves 1440 minutes, a positive figure although m is negative here.
  const qint64 p = s.secsTo(e) / 60, u = s.secsTo(r) / 60;
  PlOrderOver->setText(FormatElapsed(double(p - u) * 60));
  if (type == 1 || type == 3) {
    CalcOrderTotals();
    PlInOutDt->hide();
    return;
  }
  if (!DBOpenConnection()) DBOpenConnection();
  const qint64 used = rentOf(rDate, rTime);
  DBCloseAll();
  // The rent of the order on the basis of the rents looked up: without the
  // lines' VAT when it comes on top.
  qint64 rent = qint64(std::llround(ReadAmount(txtUpdate(14)->text())));
  if (vatOnTop)
    for (int row = 1; row <= fpSpreadRent->MaxRows(); ++row)
      rent -= qint64(std::llround(ReadAmount(GetCellText(fpSpreadRent, 5, row))));
  {
    BusyGuard busy;
    // Traced with VAT on top: a rent of 110,000 holding 10,000 VAT is 100,000 net; with 40,000
    // used and a rate of 10 the refund is 54,000, and 59,400 with VAT. It is written as a negative
    // amount, which is what sets it apart from overtime in the same field.
    const qint64 refund = RefundCharge(rent, used, d);
    if (refund <= 0) txtUpdate(18)->clear();
    else txtUpdate(18)->setText(Won(-withVat(refund)));
  }
  CalcOrderTotals();
  PlInOutDt->hide();
}

void dlgUpdateOrderStep2::Check1_Click(int index) {
  if (gBusy) return;
  const bool on = Check1(index)->isChecked();
  switch (index) {
    case 0:
      if (on) {
        // Position 0 counts as no choice, so there is nothing to copy and ticking has no further
        // effect. Box 1 treats the agents in the same way.
        if (CbShip(0)->currentIndex() > 0) {
          CbShip(1)->setCurrentIndex(CbShip(0)->currentIndex());
          CbShip(1)->setFocus();
        }
      } else {
        CbShip(1)->setFocus();
      }
      break;
    case 1:
      if (on) {
        if (CbAgent(0)->currentIndex() > 0) {
          CbAgent(1)->setCurrentIndex(CbAgent(0)->currentIndex());
          CbAgent(1)->setFocus();
        }
      } else {
        CbAgent(1)->setFocus();
      }
      break;
    case 2:
      // Ticked, the toggle has set the time already.
      if (!on) BtnSelect_Click(0);
      break;
    case 3:
      if (on) {
        // A return exactly at the planned end has neither overtime nor refund, so both fields are
        // emptied and ReturnCharge isn't needed. Unticking opens the return panel for another
        // time.
        Pl_OUTDt->setText(txtEDt(0)->text() + u' ' + txtEDt(1)->text() + u':' + txtEDt(2)->text());
        PlOrderOver->clear();
        txtUpdate(18)->clear();
      } else {
        BtnSelect_Click(1);
      }
      break;
    default: break;
  }
}

void dlgUpdateOrderStep2::DispatchAtPlannedStart() {
  // The text must keep the form "yyyy-MM-dd HH:mm": StampOf parses it, and BtnSelect_Click cuts
  // date and time from its ends.
  P_lINDt->setText(txtSDt(0)->text() + u' ' + txtSDt(1)->text() + u':' + txtSDt(2)->text());
}

void dlgUpdateOrderStep2::CbStatus_Click() {
  if (gBusy || pboolAdd) return;
  // Only an order remembered with status "2" and now set to 1 is asked about. The new status is
  // read from the item's data, not its position, so reordering the list doesn't affect it.
  if (mOldRStatus != QLatin1String("2") || CbStatus->currentData().toInt() != 1) return;
  if (MsgBox(QStringLiteral("출고중 : 해당 대여건을 다시 출고중으로 변경 하시겠습니까?"), vbYesNo + vbQuestion,
             QStringLiteral("출고중 처리")) != vbYes)
    return;
  {
    // Clearing txtUpdate(18) would otherwise recalculate at once; here it happens a single time
    // below.
    BusyGuard busy;
    Pl_OUTDt->clear();
    PlOrderOver->clear();
    txtUpdate(18)->clear();
  }
  // Without the overtime the totals are what the order owes again.
  CalcOrderTotals();
}

// --- the input rules of the text fields ----------------------------------------------------------

bool dlgUpdateOrderStep2::txtUpdate_KeyPress(int index, int key, const QString&, Qt::KeyboardModifiers modifiers) {
  // Shortcuts such as copy and paste pass before the numeric test, so they work in the numeric
  // fields too.
  if (modifiers & Qt::ControlModifier) return false;
  if (IsNumericField(index) && !NumericKey(key)) return true;
  if (key != kKeyEnter) return false;
  auto go = [this](QWidget* next) {
    next->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(next)) SelectAllText(line);
    return true;
  };
  // Enter walks the form in the order of work, not of index: 10, 11, 12, 13, 24 and 15, where the
  // rate is applied, or 22, 23, 4 and 5, where the level picker opens. Fields with a picker or
  // calendar open it instead of moving on.
  switch (index) {
    case 0: BtnRentDt_Click(2); return true;
    case 2: BtnSerchCustom_Click(); return true;
    case 4: return go(txtUpdate(5));
    case 5: BtnSelect_Click(2); return true;
    case 6: return go(txtUpdate(7));
    case 7: return go(BCustNm);
    case 9: BtnSerchJuSo_Click(); return true;
    case 10: case 11: case 12: case 14: case 17: case 18: case 19: case 22: case 25: case 48:
      return go(txtUpdate(index + 1));
    case 13: return go(txtUpdate(24));
    case 15: BtnAmtRate_Click(); return true;
    case 16: return go(CbAddAmt(0));
    case 20: BtnRentDt_Click(3); return true;
    case 21: return go(txtUpdate(25));
    case 23: return go(txtUpdate(4));
    case 24: return go(txtUpdate(15));
    case 26: return go(txtUpdate50);
    case 49: return go(txtUpdate(2));
    // Enter in a field without a next step is swallowed, so it can't reach the dialog and press a
    // default button.
    default: return true;
  }
}

void dlgUpdateOrderStep2::txtUpdate_Change(int index) {
  // The handler rewrites the very box that called it; inFieldChange_ keeps the resulting
  // textChanged from entering again.
  if (gBusy || inFieldChange_) return;
  QLineEdit* box = txtUpdate(index);
  inFieldChange_ = true;
  bool totals = false;
  TrapSilently([&] {
    switch (index) {
      case 0:
      case 20:
        LimitBytes(box, 10);
        if (box->text().trimmed().size() > 7) MaskDateInput(box);
        // Ten characters count as a finished date. A valid one moves the focus on by itself, from
        // field 0 to the status and from field 20 to field 21; an impossible one is refused at
        // once.
        if (box->text().trimmed().size() == 10) {
          if (IsPeriodDate(box->text().trimmed())) {
            if (index == 0) {
              CbStatus->setFocus();
            } else {
              txtUpdate(21)->setFocus();
              SelectAllText(txtUpdate(21));
            }
          } else {
            orders::RefuseBadDate(box, QStringLiteral("잘못된 날짜형식"));
          }
        }
        break;
      case 4: {
        // Kind "0" allows 14 bytes, a 13-digit resident number with its hyphen; kind "1" allows
        // 12, a 10-digit business number with its two hyphens. With any other Tag the text is
        // neither masked nor cut.
        const QString kind = TagOf(LblOrder(6)).trimmed();
        if (kind == QLatin1String("0")) {
          MaskInput(box, QStringLiteral("2"));
          LimitBytes(box, 14);
        } else if (kind == QLatin1String("1")) {
          MaskInput(box, QStringLiteral("3"));
          LimitBytes(box, 12);
        }
        break;
      }
      case 6:
      case 7:
        MaskPhoneNo(box);
        LimitBytes(box, 15);
        break;
      case 14:
      case 16:
      case 18:
        FormatThousands(box);
        LimitBytes(box, 15);
        totals = true;
        break;
      case 15:
        // A rate keeps what was typed, decimals included.
        LimitBytes(box, ByteLimit(15));
        break;
      case 17: {
        FormatThousands(box);
        LimitBytes(box, 15);
        const QString t = box->text().trimmed().remove(u',');
        bool ok = false;
        const double total = t.toDouble(&ok);
        // An empty or unreadable total leaves the unpaid amounts as they last were.
        if (!t.isEmpty() && ok) {
          const QString paid = TagOf(PlPayAmt(0)).trimmed();
          // The paid sum comes from the Tag of PlPayAmt(0), empty meaning 0. A total of 150,000
          // with 50,000 paid leaves 100,000; an overpaid order gives a negative figure. The labels
          // show it formatted while their Tags keep the bare number.
          const qint64 unpaid = qint64(std::llround(total - (paid.isEmpty() ? 0 : ReadAmount(paid))));
          PlPayAmt(1)->setText(Won(unpaid));
          SetTagOf(PlPayAmt(1), QString::number(unpaid));
          PlDelayAmt->setText(Won(unpaid));
          SetTagOf(PlDelayAmt, QString::number(unpaid));
        }
        break;
      }
      default:
        LimitBytes(box, ByteLimit(index));
        break;
    }
  });
  inFieldChange_ = false;
  // Runs only after the flag is lowered, so that fields written by the recalculation get their own
  // change handling. Field 17 doesn't ask for it, so a total typed by hand isn't recalculated from
  // here.
  if (totals) CalcOrderTotals();
}
