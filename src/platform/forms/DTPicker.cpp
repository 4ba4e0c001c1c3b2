/*
 * Wraps a QDateTimeEdit and a check box as one date field that tells the user's changes from the
 * program's. Setters raise fromCode_ around the write, and the signal handlers emit Change only
 * while it is down. The opening and closing of the calendar are seen through an event filter on
 * its popup window. The user-like methods leave the flag down, so they take the same signal path
 * as real input.
 */
#include "DTPicker.h"

#include "platform/clock/AppClock.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

DTPicker::DTPicker(QWidget* parent) : QWidget(parent) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  check_ = new QCheckBox(this);
  check_->setChecked(true);
  check_->hide();
  edit_ = new QDateTimeEdit(this);
  edit_->setCalendarPopup(true);
  l->addWidget(check_);
  l->addWidget(edit_, 1);
  setFocusProxy(edit_);
  SetFormat(ShortDate);
  fromCode_ = true;
  edit_->setDateTime(appclock::Now());
  fromCode_ = false;
  // Connected after the starting value is set, so building the picker emits no Change.
  connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this] {
    if (!fromCode_) emit Change();
  });
  connect(check_, &QCheckBox::toggled, this, [this](bool on) {
    // Runs for changes from code too: an unchecked picker locks its date field, and only the
    // signal below depends on fromCode_.
    edit_->setEnabled(on && isEnabled());
    if (!fromCode_) emit Change();
  });
  WatchCalendar();
}

void DTPicker::WatchCalendar() {
  // The popup's calendar exists once calendarPopup is on; its window's hide is the close-up.
  if (QCalendarWidget* cal = edit_->calendarWidget()) {
    // SetFormat calls this each time, but the filter is installed only once.
    if (!watching_) {
      cal->window()->installEventFilter(this);
      watching_ = true;
    }
  }
}

bool DTPicker::eventFilter(QObject* watched, QEvent* e) {
  if (QCalendarWidget* cal = edit_->calendarWidget(); cal && watched == cal->window()) {
    if (e->type() == QEvent::Show) emit DropDown();
    else if (e->type() == QEvent::Hide) emit CloseUp();
  }
  return QWidget::eventFilter(watched, e);
}

QVariant DTPicker::Value() const {
  if (!Checked()) return QVariant();
  // The time and custom formats return the full date and time, even if the pattern shows only a
  // part.
  return format_ == ShortDate || format_ == LongDate ? QVariant(Date()) : QVariant(DateTime());
}
QDate DTPicker::Date() const { return edit_->date(); }
QDateTime DTPicker::DateTime() const { return edit_->dateTime(); }

void DTPicker::SetDate(const QDate& date) {
  // Qt emits dateTimeChanged inside setDate, so the flag must be up before the call and down right
  // after it.
  fromCode_ = true;
  edit_->setDate(date);
  fromCode_ = false;
}

void DTPicker::SetDateTime(const QDateTime& when) {
  fromCode_ = true;
  edit_->setDateTime(when);
  fromCode_ = false;
}

QString DTPicker::Text() const { return Checked() ? edit_->text() : QString(); }

void DTPicker::SetFormat(Format format, const QString& customFormat) {
  format_ = format;
  switch (format) {
    case ShortDate: edit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd")); break;
    case LongDate: edit_->setDisplayFormat(QStringLiteral("yyyy년 M월 d일 dddd")); break;
    case Time: edit_->setDisplayFormat(QStringLiteral("HH:mm:ss")); break;
    case Custom: edit_->setDisplayFormat(customFormat); break;
  }
  // Qt offers no calendar while the popup is off, so PickDate does nothing in the time format.
  edit_->setCalendarPopup(format != Time);
  WatchCalendar();
}

void DTPicker::SetCheckBox(bool shown) { check_->setVisible(shown); }
// isVisible would be false for a picker not shown yet; isHidden tells only whether the box itself
// was hidden.
bool DTPicker::HasCheckBox() const { return !check_->isHidden(); }

void DTPicker::SetChecked(bool checked) {
  fromCode_ = true;
  check_->setChecked(checked);
  fromCode_ = false;
}

// Without a check box the value is never Null.
bool DTPicker::Checked() const { return check_->isHidden() || check_->isChecked(); }

void DTPicker::SetMinDate(const QDate& d) { edit_->setMinimumDate(d); }
void DTPicker::SetMaxDate(const QDate& d) { edit_->setMaximumDate(d); }

void DTPicker::PickDate(const QDate& date) {
  QCalendarWidget* cal = edit_->calendarWidget();
  // The field is disabled when the picker is, and also after the box is unchecked, so this covers
  // both.
  if (!cal || !edit_->calendarPopup() || !edit_->isEnabled()) return;
  emit DropDown();
  // The popup selects and closes on a click; the click is the user's choice.
  cal->setSelectedDate(date);
  emit cal->clicked(date);
  // Sets the date if the emitted click did not. Picking the date already shown changes nothing, so
  // no Change follows.
  if (edit_->date() != date) TypeDate(date);
  // Hiding a visible popup emits CloseUp through eventFilter; a popup that is not visible sends no
  // hide event, so it is emitted here.
  if (cal->window()->isVisible()) cal->window()->hide();
  else emit CloseUp();
}

void DTPicker::TypeDate(const QDate& date) {
  if (!edit_->isEnabled()) return;
  // Starts from the current value to keep its time: 2024-04-10 18:05 with May 1 typed becomes
  // 2024-05-01 18:05.
  QDateTime when = edit_->dateTime();
  when.setDate(date);
  edit_->setDateTime(when);  // not fromCode_: a typed value is the user's
}

void DTPicker::ClickCheckBox() {
  // click() toggles the box with fromCode_ down, so Change follows.
  if (!check_->isHidden() && check_->isEnabled()) check_->click();
}
