// The date picker of the classic forms: a date (and time) field with a drop-down
// calendar, an optional check box that makes its value Null, and a display format.
//
//   auto* dtp = new DTPicker(this);                 // today of appclock, short date
//   dtp->SetFormat(DTPicker::Custom, "yyyy-MM-dd HH:mm");
//   dtp->SetCheckBox(true); dtp->SetChecked(false); // Value() is now Null
//   connect(dtp, &DTPicker::CloseUp, this, [this] { DTPicker1_CloseUp(); });
//   connect(dtp, &DTPicker::Change, this, ...);     // any change of value or check by the user
//
// CloseUp fires when the drop-down calendar closes (a date picked or not);
// Change fires for every change the user makes, not for SetDate from code.
// Tests act as the user: PickDate(d) drops the calendar down, clicks d and
// closes it (Change, then CloseUp); TypeDate(d) types it into the field
// (Change only); ClickCheckBox() toggles the check box (Change).
#pragma once
#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

class DTPicker : public QWidget {
  Q_OBJECT
 public:
  // The formats of the classic control: short date "yyyy-MM-dd", long date
  // "yyyy년 M월 d일 dddd", time "HH:mm:ss", or a custom pattern.
  enum Format { ShortDate = 1, LongDate = 0, Time = 2, Custom = 3 };

  explicit DTPicker(QWidget* parent = nullptr);

  // The value: the date and time shown, or Null when the check box is off.
  QVariant Value() const;
  QDate Date() const;
  QDateTime DateTime() const;
  void SetDate(const QDate& date);
  void SetDateTime(const QDateTime& when);
  // The shown text in the current format ("" when Null).
  QString Text() const;

  void SetFormat(Format format, const QString& customFormat = QString());
  Format GetFormat() const { return format_; }

  void SetCheckBox(bool shown);
  bool HasCheckBox() const;
  void SetChecked(bool checked);
  bool Checked() const;

  void SetMinDate(const QDate& d);
  void SetMaxDate(const QDate& d);
  void SetEnabled(bool enabled) { setEnabled(enabled); }

  QDateTimeEdit* Edit() const { return edit_; }

  // Test hooks: as the user does it.
  void PickDate(const QDate& date);
  void TypeDate(const QDate& date);
  void ClickCheckBox();

 signals:
  void Change();
  void DropDown();
  void CloseUp();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void WatchCalendar();
  QCheckBox* check_;
  QDateTimeEdit* edit_;
  Format format_ = ShortDate;
  bool fromCode_ = false;
  bool watching_ = false;
};
