/*
 * Edits the promised payment date of one rental and the reason why it is unpaid. The date reaches
 * its box through MonthView_DateClick, whether by a click, the today button or Enter in the
 * calendar, and calendarDay_ is kept equal to the day last picked. CheckRecord tests the date,
 * WriteRecord updates the order named by record.key, and SaySaved reports the result.
 */
#include "billing/dlgUpdatePaying.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdatePaying);

using namespace vb;

namespace {

// Counted in bytes, not characters, so Korean text reaches the limit well before 100 letters.
constexpr int kPayingReasonBytes = 100;

}  // namespace

dlgUpdatePaying::dlgUpdatePaying() : EditorForm(QStringLiteral("dlgUpdatePaying"), false) {
  SetCaption(QStringLiteral("입금예정일"));
  auto* root = new QVBoxLayout(this);
  LblKey = NamedLabel(QStringLiteral("1. 미수정보"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  // The array is indexed by control number. Number 1 has no title, and the loop passes over it.
  const char* const titles[] = {"입금예정일", nullptr, "미납사유", "고객정보"};
  for (int i : {0, 2, 3}) {
    LblTitle.Set(i, new QLabel(QString::fromUtf8(titles[i]), this));
    LblTitle(i)->setObjectName(forms::ControlName("LblTitle", i));
  }
  PLGoodNm = new QLabel(this);
  PLGoodNm->setObjectName(QStringLiteral("PLGoodNm"));
  PLGoodNm->setFrameShape(QFrame::Panel);
  txtUpdate.Set(0, new QLineEdit(this));
  txtUpdate(0)->setObjectName(forms::ControlName("txtUpdate", 0));
  // The date comes from the calendar only, always as "YYYY-MM-DD".
  txtUpdate(0)->setReadOnly(true);
  GreyField(txtUpdate(0));
  txtReason = new QPlainTextEdit(this);
  // Carries the name of txtUpdate number 1 but is a member of its own, being a QPlainTextEdit and
  // not a QLineEdit. Its panel uses the same number in PLtxtBack.
  txtReason->setObjectName(forms::ControlName("txtUpdate", 1));
  txtReason->setFixedHeight(80);
  PLtxtBack.Set(1, FieldPanel(txtReason, this));
  BtnDtSelect.Set(0, new QPushButton(QStringLiteral("▼"), this));

  auto* grid = new QGridLayout;
  grid->addWidget(LblTitle(3), 0, 0);
  grid->addWidget(PLGoodNm, 0, 1);
  grid->addWidget(LblTitle(0), 1, 0);
  auto* date = new QHBoxLayout;
  date->addWidget(txtUpdate(0), 1);
  date->addWidget(new QLabel(QStringLiteral("(*)"), this));
  date->addWidget(BtnDtSelect(0));
  grid->addLayout(date, 1, 1);
  grid->addWidget(LblTitle(2), 2, 0, Qt::AlignTop);
  grid->addWidget(PLtxtBack(1), 2, 1);
  root->addLayout(grid);
  root->addWidget(new QLabel(QStringLiteral("(일정 예정일 및 사유를 기재하여 주십시오.)"), this));

  monthView = AddCalendarPanel();
  AddSaveCloseRow(root);

  connect(txtReason, &QPlainTextEdit::textChanged, this, [this] {
    // Applies only while gBusy is 0, so text put in during busy work is not cut.
    if (gBusy == 0) LimitBytes(txtReason, kPayingReasonBytes);
  });
  InstallFocusTint(txtReason, PLtxtBack(1));
  SetInputMode(txtReason, InputMode::Korean);
  // The casts give the list one common element type, which the loop needs. Without the filter on
  // these three, eventFilter would not see their Enter key.
  for (QWidget* w : {static_cast<QWidget*>(txtUpdate(0)), static_cast<QWidget*>(txtReason),
                     static_cast<QWidget*>(monthView)})
    w->installEventFilter(this);
  connect(BtnDtSelect(0), &QPushButton::clicked, this, [this] { BtnDtSelect_Click(); });
  connect(monthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  resize(440, 300);
}

// The calendar starts at today; the opener then puts the stored date in the box.
void dlgUpdatePaying::Form_Load() {
  BusyGuard busy(this);
  const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
  txtUpdate(0)->setText(today);
  calendarDay_ = today;
}

// Hands over calendarDay_, so the calendar follows the last day picked, or today if none was.
void dlgUpdatePaying::BtnDtSelect_Click() {
  if (gBusy != 0) return;
  ToggleCalendarPanel(PlMonthView, monthView, calendarDay_);
}

// The single place where a picked day is taken. The box and calendarDay_ are set together, in the
// form "2024-05-10".
void dlgUpdatePaying::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
  txtUpdate(0)->setText(day);
  calendarDay_ = day;
  // Focus moves before the panel is hidden; Qt would otherwise pass it from the hidden calendar to
  // the next widget in the tab order.
  txtReason->setFocus();
  PlMonthView->hide();
}

// Index 0 picks today as if it had been clicked; any other index closes the calendar and leaves
// the date as it is.
void dlgUpdatePaying::btnMonthView_Click(int index) {
  if (index == 0) MonthView_DateClick(appclock::Today());
  else PlMonthView->hide();
}

// Gives Enter a meaning for each field: from the date to the reason with its text selected, a new
// line within the reason, and the selected day in the calendar. Returning true stops the key
// there, so it does not also reach the widget.
bool dlgUpdatePaying::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnterPress(e)) {
    if (watched == txtUpdate(0)) {
      txtReason->setFocus();
      SelectAllText(txtReason);
      return true;
    }
    if (watched == txtReason) {
      int k = kKeyEnter;
      EnterNewLine(k, txtReason);
      return true;
    }
    if (watched == monthView) {
      MonthView_DateClick(monthView->selectedDate());
      return true;
    }
  }
  return Form::eventFilter(watched, e);
}

// The empty test comes first and uses the field's caption without blanks; only a filled box is
// then judged as a date.
bool dlgUpdatePaying::CheckRecord() {
  if (!CheckRequired(txtUpdate(0), NoBlanks(LblTitle(0)->text()))) return false;
  // The box takes typing: only a real day is stored as the promised date.
  return CheckDateText(txtUpdate(0));
}

// The values must stay in the order of the question marks: date, reason, administrator, key. An
// administrator code of 0 is passed as a null value instead of 0, and the edit time is taken from
// the database server's clock, not from appclock.
bool dlgUpdatePaying::WriteRecord() {
  // A rental removed meanwhile updates no row: that is no save.
  return DBExecuteChanged(QStringLiteral("UPDATE RentOrder SET PayDting = ?, PayDtRemark = ?, UpdateAdminCd = ?, "
                                         "EditDt = getdate() WHERE RentKey = ?"),
                          {TextOrNull(txtUpdate(0)->text().trimmed()), TextOrNull(txtReason->toPlainText()),
                           gAdminCd != 0 ? QVariant(qint64(gAdminCd)) : QVariant(), record.key.trimmed().toLongLong()});
}

// The date leads the sentence, as in "2024-05-10일에 대한 입금예정일을 ", and SayDone is given this opening
// and the title.
void dlgUpdatePaying::SaySaved() {
  SayDone(txtUpdate(0)->text() + QStringLiteral("일에 대한 입금예정일을 "), QStringLiteral("입금예정일"));
}
