// The repair statistics ("수리현황"): the cases of a year or of one of its
// months summed by processing branch, processing staff, receipt item,
// customer or goods, on the processing or the receipt date, with a totals
// row and four total panels. Reads only.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Spread;
class TabControl;

class frmGood_AS_Sum : public Form {
  Q_OBJECT
 public:
  frmGood_AS_Sum();

  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);       // 3 Excel, 4 print, 5 close
  void BtnMoveMonth_Click(int index);  // 0 a year back, 1 a year on
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  QLabel* PlMonth;  // Tag: the year "YYYY"
  ControlArray<QPushButton> BtnMoveMonth;
  ::TabControl* TabControl;  // 0 the year, 1-12 the months
  QComboBox* CbType;         // 0 processing date, 1 receipt date
  ControlArray<QRadioButton> OptType;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;  // 0 cases, 1 charges, 2 paid, 3 unpaid
  QLabel* DataLoading;

  int ActivateCount = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void InitSummaryGrid();
  void LoadRepairSummary();
};
