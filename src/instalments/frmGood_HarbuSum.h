// The instalment payment list: one row per payment with its contract's
// goods, finance company and branch, narrowed by a search bar and a tab per
// finance company, with the payments' count and sum. The payment editor and
// the contract editor refresh it after a save.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmGood_HarbuSum : public Form {
  Q_OBJECT
 public:
  frmGood_HarbuSum();

  Q_INVOKABLE void BtnSerch_Click();

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbSerch;   // 0 "상품명칭", 1 "비고사항"
  QLineEdit* TxtSerch;
  QComboBox* CbPaidCd;  // payment methods (group 03)
  QComboBox* CbAgent;
  QComboBox* CbDays;    // 0 none, 1 PaidDt, 2 RegDt, 3 EditDt
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;  // tab 0 every company, then one per finance company
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;  // 0 count, 1 sum
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitHarbuSumGrid();
  void LoadHarbuSumList();
  void OpenContract();
  void EditPayment();
  void DeletePayment();
  void RememberActiveRow();

  QString rememberedKey_;  // HarSubCd of the row active when an editor opened
};
