// The holiday calendar: one name per date, newest first.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;

class dlgHoliday : public Form {
  Q_OBJECT
 public:
  dlgHoliday();

  QLabel* PLTitle;
  ::DTPicker* DTPicker;
  QLineEdit* txtUpdate;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close, 2 new, 3 delete

  void BtnFunc_Click(int index);
  void fpSpread_Click(int col, int row);
  // F2 save, F3 new, F4 delete, Esc close.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitGrid();
  void LoadHolidayList();
  void Save();
  void Delete();
  void NewEntry();
};
