// Sales by month: a year month by month, for all branches, the head office
// or one branch, with the goods-sale and repair revenue beside the rentals;
// a month row opens the rentals behind it.
#pragma once
#include "statistics/PeriodStatisticsWindow.h"

class frmRentMonthSum : public statistics::PeriodStatisticsWindow {
  Q_OBJECT
 public:
  frmRentMonthSum();

  void BtnMoveMonth_Click(int index) override;  // 0 previous year, 1 next

  statistics::MeasureQuery Query() const override;
  statistics::OrderCondition RowCondition(int row) const override;

 protected:
  void Form_Load() override;
  void LayOutRows() override;
  int RowOfKey(const QString& key) const override;
};
