// The expected payment date of one rental in arrears, with the reason. The
// arrears list loads it, connects to its save (ConnectOpener), sets the
// record's key (RentKey), the caption of PLGoodNm and the stored date and
// reason, then shows it modally.
#pragma once
#include "core/EditorForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgUpdatePaying : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdatePaying();

  QLabel* LblKey;
  QLabel* PLGoodNm;                       // the customer (and business) name
  ControlArray<QLabel> LblTitle;          // 0 the date, 2 the reason, 3 the customer
  ControlArray<QLineEdit> txtUpdate;      // 0 the date "YYYY-MM-DD"
  QPlainTextEdit* txtReason;              // the reason, named "txtUpdate(1)"
  ControlArray<QFrame> PLtxtBack;         // 1 the reason's panel
  ControlArray<QPushButton> BtnDtSelect;  // 0 the calendar
  MonthView* monthView;

  void BtnDtSelect_Click();
  void btnMonthView_Click(int index) override;
  void MonthView_DateClick(const QDate& date);

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;

  QString calendarDay_;  // the day the calendar opens on: today, or the one last chosen
};
