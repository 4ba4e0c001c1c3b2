// The frame that the period statistics windows share (by month, and by day,
// week, hour, weekday or year): the toolbar (detail, Excel, print, close),
// the search bar with the date basis and category, the period label and its
// step buttons, the column-group and rate boxes, the branch tabs, the grid and
// the five panels; the search, the first activation, the fill, the detail and
// the keys. Each window adds its period, its rows and its steps.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "statistics/SalesMeasures.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class Spread;
class TabControl;

namespace statistics {

class StatisticsCommands;

class PeriodStatisticsWindow : public Form {
  Q_OBJECT
 public:
  void BtnSerch_Click();
  virtual void BtnMoveMonth_Click(int index) = 0;
  void BtnFunc_Click(int index);  // 0 detail, 3 Excel, 4 print, 5 close
  void CheckView_Click(int n);
  void ChkRate_Click();
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The figures' query as the controls stand: the period, basis, tab,
  // category and the user's branch.
  virtual MeasureQuery Query() const = 0;
  // The orders behind data row `row`, in the same scope.
  virtual OrderCondition RowCondition(int row) const = 0;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbType;
  QComboBox* CbGood;
  QPushButton* BtnSerch;
  QLabel* PlMonth;  // its "Tag" property holds the period key
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QCheckBox> CheckView;
  QCheckBox* ChkRate;
  ::TabControl* TabControl;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

 protected:
  // `periodBar` adds PlMonth and BtnMoveMonth to the search bar.
  PeriodStatisticsWindow(const QString& name, const QString& rateCaption,
                         const std::function<QLabel*(QHBoxLayout* searchBar)>& periodBar);

  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

  // The grid laid out afresh for the period, then the groups and rate view.
  void LayOut();
  virtual void LayOutRows() = 0;
  // The grid row of a bucket key of the query; 0 for none.
  virtual int RowOfKey(const QString& key) const = 0;
  // The goods-sale and repair columns are filled.
  virtual bool WithRevenue() const { return true; }
  // The figures on the laid-out grid (the connection open), the status bar's
  // count and the panels; gBusy, the hourglass and the loading sign meanwhile.
  void FillFigures();

  static const QString& CategoryTitle();  // CbGood's title row
  // The blanks before and after a branch's name on its tab.
  int branchBlanks_[2] = {2, 2};
  StatisticsCommands* commands_;
  qint32 activateCnt_ = 0;

 private:
  void ShowDetail(int row);
};

}  // namespace statistics
