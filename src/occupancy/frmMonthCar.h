// The rental schedule calendar: on the month of day buttons, when licences
// and vehicle insurances end, rentals start and come back, check-ups fall
// due and consumables need replacing; a day's items in a list, and a
// customer's item opened in the customer editor.
#pragma once
#include "occupancy/MonthCalendar.h"

class QCheckBox;

class frmMonthCar : public MonthCalendarForm {
  Q_OBJECT
 public:
  frmMonthCar();

  // Schedule kinds: 0 licence end, 1 insurance end, 2 rental start,
  // 3 rental return, 4 check-up, 5 consumable due.
  static constexpr int kKinds = 6;

  // Reads kind nViewType: nType "0" marks it on the days of the month of
  // nDate, any other appends its items of the date nDate to the day list.
  // The caller opens and closes the connection.
  void SetMonthData(const QString& nDate, const QString& nType, qint16 nViewType);
  // The month shown redrawn with the marks of every kind checked.
  void SetAllMonthDate();
  void ChkView_Click(int index);

  ControlArray<QCheckBox> ChkView;

  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void MarkMonth() override;
  void ListDay() override;
  void RunCommand(int index) override { BtnFunc_Click(index); }
  void ShowDetails() override;

 private:
  void BtnFunc_Click(int Index);
  void Process();
  // One opening of the database for the marks of the month shown.
  void MarkKinds();
  bool activated_ = false;
};
