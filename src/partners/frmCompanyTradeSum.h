// The trade sums per partner for one year or one month of it: trades,
// quantity, amount, VAT and their total, and of the purchases what was paid
// and what is still open, with a total row and five total labels. Reads only.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class Spread;
class TabControl;

class frmCompanyTradeSum : public Form {
  Q_OBJECT
 public:
  frmCompanyTradeSum();

  // The refresh: the partner rows of the year, then the sums of the period.
  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);       // 3 Excel, 4 print, 5 close
  void BtnMoveMonth_Click(int index);  // 0 a year back, 1 a year on
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  QLabel* PlMonth;  // Tag: the year "YYYY"
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QPushButton> BtnFunc;
  QPushButton* BtnSerch;
  ControlArray<QLabel> PlMain;  // 0 trades, 1 amount, 2 VAT, 3 paid, 4 open
  ::TabControl* TabControl;     // 0 the year, 1-12 the months
  Spread* fpSpread;
  QLabel* DataLoading;

  // Activations that loaded; the first granted one loads the sums.
  int ActivateCount = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void LayOutSumGrid();
  void LoadPartnerRows();
  void LoadTradeSums();
};
