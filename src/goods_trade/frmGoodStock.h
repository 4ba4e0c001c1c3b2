// The consumables stock list ("재고관리"): receipts and issues by text, date
// criterion, branch and tab, every row found under four counters of them;
// from it movements are entered, opened, deleted, exported and printed.
#pragma once
#include "core/ListFrame.h"

class frmGoodStock : public ListFrame {
  Q_OBJECT
 public:
  frmGoodStock();

  // 0 new receipt, 1 edit, 2 delete, 3 Excel, 4 print, 5 close, 6 new issue.
  void RunCommand(int index) override;
  void TabControl_Click() override;

  // PlMain: 0 receipts, 1 issues, 2 receipt amount, 3 issue amount.

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void SearchList() override;

 private:
  void NewStock(int inOut);
};
