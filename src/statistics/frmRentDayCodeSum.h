// Sales by group for a month, or one day or one week of it: one row per
// member of the group key with the sales measures, a totals row and five
// summary panels; the tabs choose the whole month or a day (pDtType 0) or a
// week (pDtType 1). No goods-sale or repair revenue here.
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

class frmRentDayCodeSum : public Form {
  Q_OBJECT
  // The shell sets both by name before the window loads.
  Q_PROPERTY(qint16 gType MEMBER gType)
  Q_PROPERTY(qint16 pDtType MEMBER pDtType)
 public:
  frmRentDayCodeSum();

  qint16 gType = 0;
  qint16 pDtType = 0;  // 0 day tabs, 1 week tabs

  void BtnSerch_Click();
  void BtnMoveMonth_Click(int index);  // 0 previous month, 1 next, 2 previous year, 3 next
  void BtnFunc_Click(int index);       // 0 detail, 3 Excel, 4 print, 5 close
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
  QLabel* PlMonth;  // its "Tag" property holds the month "YYYY-MM"
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QCheckBox> CheckView;
  QCheckBox* ChkRate;
  QTabBar* TabControl;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

  QString RightModuleCd() const { return rightModuleCd_; }
  // The grid's request as the controls stand: basis, category, search and
  // the period of the selected tab.
  statistics::GridRequest Request() const;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void InitStatisticsGrid();
  void LoadStatistics();
  void SetMonth(const QDate& first);
  QDate Month() const;

  statistics::StatisticsCommands* commands_;
  QString rightModuleCd_;
  qint16 activateCnt_ = 0;
};
