// The trade sums per partner for one year or one month of it: trades,
// quantity, amount, VAT and their total, and of the purchases what was paid
// and what is still open, with a total row and five total labels. Reads only.
#pragma once
#include "core/YearSumFrame.h"

class frmCompanyTradeSum : public YearSumFrame {
  Q_OBJECT
 public:
  frmCompanyTradeSum();

  // The refresh: the partner rows of the year, then the sums of the period.
  Q_INVOKABLE void BtnSerch_Click() override;

  // PlMain: 0 trades, 1 amount, 2 VAT, 3 paid, 4 open. ActivateCount counts
  // the activations that loaded; the first granted one loads the sums.

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void LayOutSumGrid();
  void LoadPartnerRows();
  void LoadTradeSums();
};
