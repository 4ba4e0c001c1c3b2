// Sales by month: a year month by month, for all branches, the head office
// or one branch, with the goods-sale and repair revenue beside the rentals;
// a month row opens the rentals behind it.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "statistics/SalesMeasures.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Spread;
class TabControl;

namespace statistics {
class StatisticsCommands;
}

class frmRentMonthSum : public Form {
  Q_OBJECT
 public:
  frmRentMonthSum();

  void BtnSerch_Click();
  void BtnMoveMonth_Click(int index);  // 0 previous year, 1 next
  void BtnFunc_Click(int index);       // 0 detail, 3 Excel, 4 print, 5 close
  void CheckView_Click(int n);
  void ChkRate_Click();
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The figures' query as the controls stand: the year, basis, tab,
  // category and the user's branch.
  statistics::MeasureQuery Query() const;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbType;
  QComboBox* CbGood;
  QPushButton* BtnSerch;
  QLabel* PlMonth;  // its "Tag" property holds the year
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QCheckBox> CheckView;
  QCheckBox* ChkRate;
  ::TabControl* TabControl;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void InitStatisticsGrid();
  void LoadStatistics();
  void ShowDetail(int row);

  statistics::StatisticsCommands* commands_;
  qint16 activateCnt_ = 0;
};
