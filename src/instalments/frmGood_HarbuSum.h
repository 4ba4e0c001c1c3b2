// The instalment payment list: one row per payment with its contract's
// goods, finance company and branch, narrowed by a search bar and a tab per
// finance company, with the payments' count and sum. The payment editor and
// the contract editor refresh it after a save.
#pragma once
#include "core/ListFrame.h"

class EditorForm;

class frmGood_HarbuSum : public ListFrame {
  Q_OBJECT
 public:
  frmGood_HarbuSum();

  // The list's choices as plain values: the search bar, the payment method
  // and branch chosen (0 none), the finance company of the chosen tab (0
  // every company) and the user's own branch.
  struct Filter {
    listquery::Search search;
    qint64 method = 0;
    qint64 branch = 0;
    qint64 company = 0;
    qint64 ownBranch = 0;
  };
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

  // CbSerch: 0 "상품명칭", 1 "비고사항"; CbDays: 0 none, 1 PaidDt, 2 RegDt, 3 EditDt;
  // tab 0 every company, then one per finance company; PlMain: 0 count, 1 sum.
  QComboBox* CbPaidCd;  // payment methods (group 03)

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;

 private:
  void ConnectEditor(EditorForm& editor);
  void OpenContract();
  void EditPayment();
  void DeletePayment();
};
