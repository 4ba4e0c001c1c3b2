// The trade sums per partner for one year or one month of it: trades,
// quantity, amount, VAT and their total, and of the purchases what was paid
// and what is still open, with a total row and five total labels. Reads only.
#pragma once
#include "core/YearSumFrame.h"

class frmCompanyTradeSum : public YearSumFrame {
  Q_OBJECT
 public:
  frmCompanyTradeSum();

  // PlMain: 0 trades, 1 amount, 2 VAT, 3 paid, 4 open.

 protected:
  void LayoutGrid() override;
  // The partner rows of the year, then the sums of the period.
  void SearchList() override;

 private:
  // False when the query failed: it has said why, and the sums are not read.
  bool LoadPartnerRows();
  void LoadTradeSums();
};
