// The work-schedule calendar: the staff's dated entries and the holidays on
// a month of day buttons, the entries of a chosen day in a list, and the
// commands that add, change and delete entries in the entry editor.
#pragma once
#include "occupancy/MonthCalendar.h"

class frmMonthDays : public MonthCalendarForm {
  Q_OBJECT
 public:
  frmMonthDays();

  // nType "0": marks the visible entries of the month of nDate ("YYYY-MM...")
  // on the day buttons; any other: lists the entries of the date nDate. The
  // caller opens and closes the connection.
  void SetMonthData(const QString& nDate, const QString& nType);
  // 0 new, 1 edit, 2 delete, 5 close.
  void BtnFunc_Click(int Index);

  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void MarkMonth() override;
  void ListDay() override;
  void RunCommand(int index) override { BtnFunc_Click(index); }
  void ShowDetails() override;

 private:
  void DeleteEntry();
  void EditEntry();
  bool marked_ = false;
};
