/*
 * Edits one replacement of a consumable and keeps its next due date in step with the done date and
 * the cycle. An add starts from today and the categories in use, and choosing a consumable brings
 * its cycle and cost; an edit fills the same fields from the stored row. The save goes through
 * CheckRecord, WriteRecord and SaySaved. Two pieces of state are shared: gBusy, which the handlers
 * test so that the form's own writes don't run them, and the Tags, which hold the goods code, the
 * done date, the loaded codes and the calendar's target. An opener must therefore set pboolAdd and
 * the goods code before they are read.
 */
#include "consumables/dlgUpdateSupplyChange.h"

#include "consumables/dlgUpdateSupply.h"
#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

FORM_FACTORY(dlgUpdateSupplyChange);

using namespace vb;

namespace {

// The leading blanks and the dashes are part of the row's text; the editor's test picks the
// category title by this exact string.
const QString kSupplyChangeCategoryTitle = QStringLiteral("          --   소모품분류  --");
const QString kSupplyChangeItemTitle = QStringLiteral("          --    처리항목   --");
// ApplyNextDate reads the done date back from its Tag with the same pattern that wrote it, so both
// directions have to use this one constant.
const QString kSupplyChangeDay = QStringLiteral("yyyy-MM-dd");

// A cycle as stored: a whole number of days, 0 or more; nothing for an empty
// text or anything else ("-5", "1.5").
std::optional<qint64> SupplyChangeCycle(const QString& text) {
  // The text may carry grouping commas, since CycleTyped turns 1000 into "1,000" and the save
  // reads the field again through here. Zero is a valid cycle and differs from nothing.
  qint64 n = 0;
  if (!decimal::ParseWhole(text, n) || n < 0) return std::nullopt;
  return n;
}

}  // namespace

dlgUpdateSupplyChange::dlgUpdateSupplyChange() : EditorForm(QStringLiteral("dlgUpdateSupplyChange"), false) {
  SetCaption(QStringLiteral("교환등록"));
  auto* root = new QVBoxLayout(this);
  Label6 = BoldLabel(QStringLiteral("교환등록"), QStringLiteral("Label6"));
  root->addWidget(Label6);
  LblGoodCd = NamedLabel(QStringLiteral("(소모품교환 및 점검내역을 기재하여 주십시오.)"), QStringLiteral("LblGoodCd"));
  root->addWidget(LblGoodCd);
  LblKey = NamedLabel(QStringLiteral("1. 소모품 및 점검"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  txtChangeDt = new QLineEdit(this);
  txtChangeDt->setObjectName(QStringLiteral("txtChangeDt"));
  txtChangeDt->setReadOnly(true);
  txtChangeDt->setAlignment(Qt::AlignCenter);
  GreyField(txtChangeDt);
  PLtxtBack.Set(10, FieldPanel(txtChangeDt, this));
  for (int i : {0, 1}) {
    CbType.Set(i, new QComboBox(this));
    CbType(i)->setObjectName(forms::ControlName("CbType", i));
    BtnDtSelect.Set(i, new QPushButton(QStringLiteral("▼"), this));
    BtnDtSelect(i)->setObjectName(forms::ControlName("BtnDtSelect", i));
  }
  for (int i = 0; i <= 3; ++i) {
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
    PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
  }
  for (int i : {0, 1, 2, 3, 10}) PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));
  QFont blue = txtUpdate(0)->font();
  blue.setBold(true);
  for (int i : {0, 1}) {
    txtUpdate(i)->setFont(blue);
    QPalette pal = txtUpdate(i)->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    txtUpdate(i)->setPalette(pal);
  }
  txtUpdate(0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtUpdate(1)->setAlignment(Qt::AlignCenter);
  GreyField(txtUpdate(1));
  // These two frames are never shown; they only carry Tags, from which Sp_GetService fills the
  // combos with the stored category and consumable.
  PLSpCategory = new QFrame(this);
  PLSpCategory->setObjectName(QStringLiteral("PLSpCategory"));
  PLSpCategory->hide();
  PLSupplyID = new QFrame(this);
  PLSupplyID->setObjectName(QStringLiteral("PLSupplyID"));
  PLSupplyID->hide();

  auto* grid = new QGridLayout;
  int r = 0;
  // Adds one line to the grid and moves r on, so the order of the calls below is the order on
  // screen. The first widget takes the spare width and a button after it keeps its own size.
  auto row = [&](const QString& label, QList<QWidget*> widgets, const QString& hint) {
    grid->addWidget(new QLabel(label, this), r, 0);
    auto* cell = new QHBoxLayout;
    for (QWidget* w : widgets) cell->addWidget(w, w == widgets.first() ? 1 : 0);
    if (!hint.isEmpty()) cell->addWidget(new QLabel(hint, this));
    grid->addLayout(cell, r, 1);
    ++r;
  };
  row(QStringLiteral("※ 처리일시"), {PLtxtBack(10), BtnDtSelect(0)}, QString());
  row(QStringLiteral("분    류"), {CbType(0)}, QString());
  row(QStringLiteral("처리항목"), {CbType(1)}, QString());
  row(QStringLiteral("교환주기"), {PLtxtBack(0)}, QStringLiteral("일  (사용자 임의 변경 가능)"));
  row(QStringLiteral("다음교환일"), {PLtxtBack(1), BtnDtSelect(1)}, QStringLiteral("일  (다음 교환예정 주기)"));
  row(QStringLiteral("교환비용"), {PLtxtBack(2)}, QString());
  row(QStringLiteral("메모사항"), {PLtxtBack(3)}, QString());
  auto* body = new QHBoxLayout;
  body->addLayout(grid, 1);
  monthView = AddCalendarPanel();
  root->addLayout(body);

  AddSaveCloseRow(root);

  // The cycle keeps what was typed, so that a sign or a fraction can be
  // refused at the save rather than silently dropped.
  for (int i : {0, 1}) InstallNumericKeys(txtUpdate(i));
  InstallWholeWonField(txtUpdate(2));
  InstallByteLimit(txtUpdate(3), 100);
  SetInputMode(txtUpdate(3), InputMode::Korean);
  for (int i : {0, 2, 3}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  // textChanged also fires for setText from code, which is why CycleTyped tests gBusy and why it
  // has to cope with its own regrouping.
  connect(txtUpdate(0), &QLineEdit::textChanged, this, [this] { CycleTyped(); });
  // Ten bytes hold a yyyy-MM-dd date. Once the typed date is complete the focus jumps to the cost
  // with its text selected; dates written by the form under a BusyGuard must not cause that jump.
  connect(txtUpdate(1), &QLineEdit::textChanged, this, [this] {
    if (gBusy != 0) return;
    LimitBytes(txtUpdate(1), 10);
    if (TypedDateComplete(txtUpdate(1))) {
      txtUpdate(2)->setFocus();
      SelectAllText(txtUpdate(2));
    }
  });
  for (int i : {0, 1}) {
    // activated reports only a choice by the user, not setCurrentIndex, so filling a list doesn't
    // start the handler and PresetItem has to call it directly.
    connect(CbType(i), &QComboBox::activated, this, [this, i] { CbType_Click(i); });
    connect(BtnDtSelect(i), &QPushButton::clicked, this, [this, i] { BtnDtSelect_Click(i); });
    CbType(i)->installEventFilter(this);
  }
  for (int i = 0; i <= 3; ++i) txtUpdate(i)->installEventFilter(this);
  // A day can be taken with a click or with Return, and both signals end in the same handler;
  // running it twice for one day gives the same dates.
  connect(monthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  connect(monthView, &QCalendarWidget::activated, this, [this](const QDate& d) { MonthView_DateClick(d); });
}

// An edit stops after the dates because Sp_GetService fills the combos with the stored row's own
// codes. The done date set here is today's, so a stored one has to be written after this has run.
void dlgUpdateSupplyChange::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    monthView->SetValue(appclock::Today());
    SetDoneDate(appclock::Today().toString(kSupplyChangeDay));
    if (!pboolAdd) return;
    DBOpenConnectionWithRetry();
    // The last argument limits a new replacement to categories in use; Sp_GetService passes an
    // empty one to get them all.
    SetComboBasicCode(CbType(0), QStringLiteral("20"), QString(), kSupplyChangeCategoryTitle, QStringLiteral("1"));
    DBCloseAll();
    TitleOnly(CbType(1), kSupplyChangeItemTitle, 0);
  });
}

// Tag and text must change together: the next date, the calendar's starting day and the save all
// read the Tag, while the user sees the text.
void dlgUpdateSupplyChange::SetDoneDate(const QString& day) {
  SetTagOf(txtChangeDt, day);
  txtChangeDt->setText(day);
}

void dlgUpdateSupplyChange::Sp_GetService(const QString& nGoodCd) {
  if (nGoodCd.trimmed().isEmpty()) return;
  LoadRecord(QStringLiteral("SELECT RpID, SupplyID, SpCategory, RpSDt, RpEDt, RpCycle, RpAmt, Remark "
                            "FROM Good_Service WHERE RpID = ?"),
             {nGoodCd.trimmed().toLongLong()},
             QStringLiteral("교환내역 수정 : 수정할 교환내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."),
             [&](adodb::Recordset& rs) {
               // WriteRecord uses this key to say which row an update changes.
               record.key = rs.Text(QStringLiteral("RpID")).trimmed();
               SetDoneDate(rs.Text(QStringLiteral("RpSDt")).trimmed());
               // The cycle is written before the next date, so the stored RpEDt is the last value
               // put into that field, whatever the cycle would give.
               txtUpdate(0)->setText(consumables::StoredNumberText(rs.Value(QStringLiteral("RpCycle"))));
               txtUpdate(1)->setText(rs.Text(QStringLiteral("RpEDt")).trimmed());
               txtUpdate(2)->setText(consumables::StoredNumberText(rs.Value(QStringLiteral("RpAmt"))));
               txtUpdate(3)->setText(rs.Text(QStringLiteral("Remark")).trimmed());
               // Both Tags have to be set before the combos are filled, because the calls below
               // read them.
               SetTagOf(PLSpCategory, rs.Text(QStringLiteral("SpCategory")).trimmed());
               SetTagOf(PLSupplyID, rs.Text(QStringLiteral("SupplyID")).trimmed());
               // Every category of the group, in use or not, and the row's consumables.
               SetComboBasicCode(CbType(0), QStringLiteral("20"), TagOf(PLSpCategory), kSupplyChangeCategoryTitle,
                                 QString(), StoredCode::Hold);
               SetComboSupply(CbType(1), TagOf(PLSupplyID), kSupplyChangeItemTitle, TagOf(PLSpCategory), QString(),
                              StoredCode::Hold);
             });
}

// Each choice selects the row and then runs CbType_Click, since setCurrentIndex alone would
// neither fill the consumables nor bring the cycle and cost.
void dlgUpdateSupplyChange::PresetItem(const QString& category, const QString& supplyId) {
  auto choose = [this](int index, const QString& data) {
    QComboBox* combo = CbType(index);
    // Row 0 is the title and is never matched.
    for (int i = 1; i < combo->count(); ++i)
      if (combo->itemData(i).toString() == data) {
        combo->setCurrentIndex(i);
        CbType_Click(index);
        return true;
      }
    return false;
  };
  // The order matters: the consumables are listed only once the category's click has run. If the
  // category isn't found, the consumable isn't looked for.
  if (choose(0, category.trimmed())) choose(1, supplyId.trimmed());
}

void dlgUpdateSupplyChange::CbType_Click(int index) {
  if (gBusy != 0) return;
  QComboBox* combo = CbType(index);
  // An index of -1, a combo with no selection, counts as the title row too.
  const bool title = combo->currentIndex() <= 0;
  if (index == 0) {
    {
      BusyGuard busy(this);
      Trap([&] {
        if (title) {
          TitleOnly(CbType(1), kSupplyChangeItemTitle, 0);
          // This leaves only the trapped block; the method goes on, and the title test below keeps
          // the focus off the emptied list.
          return;
        }
        DBOpenConnectionWithRetry();
        SetComboSupply(CbType(1), QString(), kSupplyChangeItemTitle, combo->currentData().toString(), QString());
        DBCloseAll();
      });
    }
    if (!title) CbType(1)->setFocus();
    return;
  }
  if (!title) {
    // Becomes true only after both values are in the fields. If the consumable has no row or the
    // read breaks off earlier, the next date isn't recalculated.
    bool read = false;
    {
      BusyGuard busy(this);
      Trap([&] {
        DBOpenConnectionWithRetry();
        if (DBOpenRecordset(QStringLiteral("SELECT SpChange, SpAmt FROM Good_Supply WHERE SupplyID = ?"),
                            {combo->currentData().toLongLong()}) &&
            !gAdoRs->Eof()) {
          // The guard keeps CycleTyped from reacting to this write, so the next date is worked out
          // by the explicit call after the block, once both fields are filled.
          txtUpdate(0)->setText(consumables::StoredNumberText(gAdoRs->Value(QStringLiteral("SpChange"))));
          txtUpdate(2)->setText(consumables::StoredNumberText(gAdoRs->Value(QStringLiteral("SpAmt"))));
          read = true;
        }
        DBCloseAll();
      });
    }
    if (read) ApplyNextDate();
  }
  txtUpdate(0)->setFocus();
}

// The next date follows the done date and the cycle; it is written only when
// one of them changes, so a date typed or picked after them stays.
void dlgUpdateSupplyChange::ApplyNextDate() {
  // Without the guard, writing a complete date would run the next date's own handler and pull the
  // focus to the cost while the user is still typing the cycle.
  BusyGuard busy(this);
  const std::optional<qint64> cycle = SupplyChangeCycle(txtUpdate(0)->text());
  const QDate done = QDate::fromString(TagOf(txtChangeDt).trimmed(), kSupplyChangeDay);
  // A cycle of 0 gives the done date itself, and 1000 days from 2024-03-05 give 2026-11-30. A
  // blank, negative or fractional cycle clears the date rather than leaving one that no longer
  // fits.
  if (cycle && done.isValid()) txtUpdate(1)->setText(done.addDays(*cycle).toString(kSupplyChangeDay));
  else txtUpdate(1)->clear();
}

void dlgUpdateSupplyChange::CycleTyped() {
  if (gBusy != 0) return;
  // A whole number is shown grouped; anything else stays as typed.
  qint64 n = 0;
  // A text with a point is never regrouped, so 1.5 can be typed through "1." and stays visible for
  // CheckRecord to refuse.
  if (!txtUpdate(0)->text().contains(u'.') && decimal::ParseWhole(txtUpdate(0)->text(), n)) {
    const QString grouped = GroupedNumber(n);
    // This comparison ends the recursion: "1000" is rewritten as "1,000", the nested call finds
    // nothing to change, applies the limit and the date, and the outer call returns.
    if (grouped != txtUpdate(0)->text()) {
      txtUpdate(0)->setText(grouped);
      return;  // the change of that write applies the rest
    }
  }
  // The limit counts the text as shown, commas included.
  LimitBytes(txtUpdate(0), 15);
  ApplyNextDate();
}

void dlgUpdateSupplyChange::BtnDtSelect_Click(int index) {
  if (gBusy != 0 || (index != 0 && index != 1)) return;
  // The panel's Tag says which date the calendar fills. It changes only while the panel is hidden,
  // so pressing the other button doesn't redirect a calendar that is already open.
  if (!PlMonthView->isVisible()) SetTagOf(PlMonthView, QString::number(index));
  ToggleCalendarPanel(PlMonthView, monthView, index == 0 ? TagOf(txtChangeDt) : txtUpdate(1)->text());
}

void dlgUpdateSupplyChange::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  const QString day = date.toString(kSupplyChangeDay);
  PlMonthView->hide();
  if (TagOf(PlMonthView) == QLatin1String("1")) {
    {
      // The picked date goes in with the field's handler held off; the focus is then moved
      // explicitly. The cycle is left as it is, even if it no longer matches the date.
      BusyGuard busy(this);
      txtUpdate(1)->setText(day);
    }
    txtUpdate(2)->setFocus();
    return;
  }
  SetDoneDate(day);
  // A new done date replaces the next date, including one typed by hand.
  ApplyNextDate();
  CbType(0)->setFocus();
}

void dlgUpdateSupplyChange::btnMonthView_Click(int index) {
  if (index == 0) {
    monthView->SetValue(appclock::Today());
    // Today takes the same path as a picked day, so the panel's Tag decides here too which date it
    // fills.
    MonthView_DateClick(appclock::Today());
  } else {
    PlMonthView->hide();
  }
}

// Stops at the first failure, with the focus on the field to correct: the consumable, then the
// cycle, then the next date.
bool dlgUpdateSupplyChange::CheckRecord() {
  const int item = CbType(1)->currentIndex() > 0 ? CbType(1)->currentData().toInt() : 0;
  // Both an unselected combo and a row carrying the title's data count as no consumable.
  if (item == 0 || item == kComboTitleData) {
    MsgBox(QStringLiteral("필수항목 : 처리항목은 필수항목입니다. 반드시 선택하여 주십시오.!!!"), vbOKOnly + vbCritical,
           QStringLiteral("처리항목"));
    CbType(1)->setFocus();
    return false;
  }
  // A blank cycle is allowed and is stored as NULL; "-5" and "1.5" are refused.
  if (!txtUpdate(0)->text().trimmed().isEmpty() && !SupplyChangeCycle(txtUpdate(0)->text())) {
    MsgBox(QStringLiteral("교환주기 : 올바른 주기가 아닙니다. 다시 입력하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("교환주기"));
    txtUpdate(0)->setFocus();
    SelectAllText(txtUpdate(0));
    return false;
  }
  return CheckDateText(txtUpdate(1));
}

void dlgUpdateSupplyChange::SaySaved() { SayDone(QStringLiteral("소모품 교환내역을 "), QStringLiteral("소모품 교환")); }

// One insert or update through the procedures that keep each item's current
// replacement; the cycle and cost have been checked.
bool dlgUpdateSupplyChange::WriteRecord() {
  const int category = CbType(0)->currentIndex() > 0 ? CbType(0)->currentData().toInt() : 0;
  const std::optional<qint64> cycle = SupplyChangeCycle(txtUpdate(0)->text());
  const std::optional<qint64> cost = WholeWonValue(txtUpdate(2)->text());
  // The order is that of the procedures' parameters after the first. These eight values and the
  // key put in front of them make the nine placeholders; blank or unusable optional values go in
  // as NULL.
  const QVariantList values = {category == 0 || category == kComboTitleData ? QVariant() : QVariant(category),
                               CbType(1)->currentData().toLongLong(),
                               TagOf(txtChangeDt).trimmed(),
                               TextOrNull(txtUpdate(1)->text()),
                               cycle ? QVariant(*cycle) : QVariant(),
                               cost ? QVariant(*cost) : QVariant(),
                               TextOrNull(txtUpdate(3)->text()),
                               qint64(gAdminCd)};
  // Only the leading value differs: an insert names the goods item, an update the RpID of the
  // loaded row.
  if (pboolAdd)
    return DBExecute(QStringLiteral("EXEC sI_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                     QVariantList{TagOf(LblGoodCd).trimmed().toLongLong()} + values);
  return DBExecute(QStringLiteral("EXEC sU_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                   QVariantList{record.key.toLongLong()} + values);
}

// Return walks through the fields in entry order; other keys and events go on to the base form.
bool dlgUpdateSupplyChange::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return Form::eventFilter(watched, e);
    // Return is swallowed while the form is busy, so it can't start a save or move the focus in
    // the middle of a load.
    if (gBusy != 0) return true;
    if (watched == CbType(0)) {
      CbType(1)->setFocus();
      return true;
    }
    if (watched == CbType(1)) {
      txtUpdate(0)->setFocus();
      return true;
    }
    if (watched == txtUpdate(0) || watched == txtUpdate(2)) {
      QLineEdit* next = watched == txtUpdate(0) ? txtUpdate(1) : txtUpdate(3);
      next->setFocus();
      SelectAllText(next);
      return true;
    }
    // On the next date Return opens the calendar instead of moving on; picking a day there leads
    // to the cost.
    if (watched == txtUpdate(1)) {
      BtnDtSelect_Click(1);
      return true;
    }
    // Return in the memo, the last field, acts as the save button.
    if (watched == txtUpdate(3)) {
      BtnFunc_Click(0);
      return true;
    }
  }
  return Form::eventFilter(watched, e);
}
