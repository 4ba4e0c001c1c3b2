// The instalment contract list: one row per contract with what has been paid
// on it and what remains, narrowed by a search bar and a tab per monthly
// payment day, with the contracts' counters. It registers, edits and
// deletes contracts and enters payments on them.
#pragma once
#include "core/ListFrame.h"

class EditorForm;

class frmGood_Harbu : public ListFrame {
  Q_OBJECT
 public:
  frmGood_Harbu();

  // The list's choices as plain values: the search bar, the status box
  // (0 ongoing, 1 paid off), the branch and company chosen (0 none), the
  // payment day of the chosen tab (0 every day) and the user's own branch.
  struct Filter {
    listquery::Search search;
    int status = 0;
    qint64 branch = 0;
    qint64 company = 0;
    qint64 payDay = 0;
    qint64 ownBranch = 0;
  };
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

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
  void ConnectEditor(EditorForm& editor);
  void AddContract();
  void EditContract();
  void DeleteContract();
  void EnterPayment();
};
