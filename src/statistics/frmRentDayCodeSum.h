// Sales by group for a month, or one day or one week of it: one row per
// member of the group key with the sales measures, a totals row and five
// summary panels; the tabs choose the whole month or a day (pDtType 0) or a
// week (pDtType 1). No goods-sale or repair revenue here.
#pragma once
#include "statistics/GroupStatisticsWindow.h"

class frmRentDayCodeSum : public statistics::GroupStatisticsWindow {
  Q_OBJECT
  // The shell sets it, beside gType, before the window loads.
  Q_PROPERTY(qint16 pDtType MEMBER pDtType)
 public:
  frmRentDayCodeSum();

  qint16 pDtType = 0;  // 0 day tabs, 1 week tabs

  void BtnMoveMonth_Click(int index) override;  // 0 previous month, 1 next, 2 previous year, 3 next
  // Basis, category, search and the period of the selected tab.
  statistics::GridRequest Request() const override;

 protected:
  void Form_Load() override;

 private:
  void SetMonth(const QDate& first);
  QDate Month() const;
};
