// The repair statistics ("수리현황"): the cases of a year or of one of its
// months summed by processing branch, processing staff, receipt item,
// customer or goods, on the processing or the receipt date, with a totals
// row and four total panels. Reads only.
#pragma once
#include "core/YearSumFrame.h"

class QComboBox;

class frmGood_AS_Sum : public YearSumFrame {
  Q_OBJECT
 public:
  frmGood_AS_Sum();

  QComboBox* CbType;  // 0 processing date, 1 receipt date
  // PlMain: 0 cases, 1 charges, 2 paid, 3 unpaid.

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void SearchList() override;
};
