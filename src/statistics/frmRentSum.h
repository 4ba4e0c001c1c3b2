// Sales by group for a year or one of its months: one row per member of the
// group key (branch, goods, category, staff, customer, class, payment method,
// fee type, serial number, guarantor) with the sales measures, a totals row
// and five summary panels.
#pragma once
#include "statistics/GroupStatisticsWindow.h"

class frmRentSum : public statistics::GroupStatisticsWindow {
  Q_OBJECT
 public:
  frmRentSum();

  void BtnMoveMonth_Click(int index) override;  // 0 previous year, 1 next
  statistics::GridRequest Request() const override;

 protected:
  void Form_Load() override;

 private:
  void SetYear(int year);
};
