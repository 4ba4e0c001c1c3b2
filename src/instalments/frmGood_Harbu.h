// The instalment contract list: one row per contract with what has been paid
// on it and what remains, narrowed by a search bar and a tab per monthly
// payment day, with the contracts' counters. It registers, edits and
// deletes contracts and enters payments on them.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class dlgUpdateHar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmGood_Harbu : public Form {
  Q_OBJECT
 public:
  frmGood_Harbu();

  Q_INVOKABLE void BtnSerch_Click();

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbSerch;     // 0 "상품명칭", 1 "비고사항"
  QLineEdit* TxtSerch;
  QComboBox* CbStatus;    // 0 "할부진행", 1 "할부완납"
  QComboBox* CbInSuCorp;  // finance companies (partner kind 82)
  QComboBox* CbAgent;
  QComboBox* CbDays;      // 0 none, 1 HS_DT, 2 HE_DT, 3 RegDt, 4 EditDt
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;  // tab 0 every day, then one per payment day of the ongoing contracts
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;  // 0 count, 1 remaining count, 2 principal, 3 remaining amount
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitHarbuGrid();
  void LoadHarbuList();
  dlgUpdateHar& ContractEditor(bool add);
  void EditContract();
  void DeleteContract();
  void EnterPayment();

  QString rememberedKey_;  // HarMstCd of the row active when the editor opened
};
