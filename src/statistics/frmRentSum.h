// Sales by group for a year or one of its months: one row per member of the
// group key (branch, goods, category, staff, customer, class, payment method,
// fee type, serial number, guarantor) with the sales measures, a totals row
// and five summary panels.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "statistics/StatisticsGrid.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class Spread;

namespace statistics {
class StatisticsCommands;
}

class frmRentSum : public Form {
  Q_OBJECT
  // The shell sets the group key by name before the window loads.
  Q_PROPERTY(qint16 gType MEMBER gType)
 public:
  frmRentSum();

  qint16 gType = 0;

  void BtnSerch_Click();
  void BtnMoveMonth_Click(int index);
  void BtnFunc_Click(int index);  // 0 detail, 3 Excel, 4 print, 5 close
  void CheckView_Click(int n);
  void ChkRate_Click();
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbType;
  QComboBox* CbGood;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  QLabel* PlMonth;  // its "Tag" property holds the year "YYYY"
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QCheckBox> CheckView;
  QCheckBox* ChkRate;
  QTabBar* TabControl;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

  QString RightModuleCd() const { return rightModuleCd_; }
  // The grid's request as the controls stand.
  statistics::GridRequest Request() const;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void InitStatisticsGrid();
  void LoadStatistics();
  void SetYear(int year);

  statistics::StatisticsCommands* commands_;
  QString rightModuleCd_;
  qint16 activateCnt_ = 0;
};
