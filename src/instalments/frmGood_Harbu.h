// The instalment contract list: one row per contract with what has been paid
// on it and what remains, narrowed by a search bar and a tab per monthly
// payment day, with the contracts' counters. It registers, edits and
// deletes contracts and enters payments on them.
#pragma once
#include "core/ListFrame.h"

class dlgUpdateHar;

class frmGood_Harbu : public ListFrame {
  Q_OBJECT
 public:
  frmGood_Harbu();

  void RunCommand(int index) override;

  // CbSerch: 0 "상품명칭", 1 "비고사항"; CbDays: 0 none, 1 HS_DT, 2 HE_DT, 3 RegDt, 4 EditDt;
  // tab 0 every day, then one per payment day of the ongoing contracts;
  // PlMain: 0 count, 1 remaining count, 2 principal, 3 remaining amount.
  QComboBox* CbStatus;    // 0 "할부진행", 1 "할부완납"
  QComboBox* CbInSuCorp;  // finance companies (partner kind 82)

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;

 private:
  dlgUpdateHar& ContractEditor(bool add);
  void EnterPayment();
};
