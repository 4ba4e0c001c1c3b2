// The payment sheet check: a workbook of collected payments (billing month,
// customer number, name, registration number, payment type, amount from
// row 2 of its first sheet) read into a grid and checked for rows. Opened
// modally by the monthly billing list; it writes nothing.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QComboBox;
class QLabel;
class QPushButton;
class Spread;

class dlgUpdatePay_EXCEL : public Form {
  Q_OBJECT
 public:
  dlgUpdatePay_EXCEL();

  QLabel* Label4;
  QLabel* Label3;  // the column guide
  QLabel* Label5;  // the format note
  QLabel* Label8;
  QLabel* PlPath;
  QPushButton* BtnSerch;
  QComboBox* CbExcelSheet;
  QLabel* Label2;
  DTPicker* DTPicker1;  // named "DTPicker"
  Spread* fpSpread;
  QLabel* lblCnt;
  Spread* fpSpreadError;
  QLabel* Label1;
  Spread* TempfpSpread;  // the sheet as read, heading row included
  QLabel* DataLoading;
  ControlArray<QPushButton> BtnFunc;  // 0 start, 1 close

  void BtnSerch_Click();
  void BtnFunc_Click(int index);

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  // Takes the sheet's payment rows; false (after the message) for a sheet
  // that cannot be checked.
  bool TakeSheet();
  int handle_ = 0;
};
