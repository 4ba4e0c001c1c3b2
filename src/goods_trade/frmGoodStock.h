// The consumables stock list ("재고관리"): receipts and issues by text, date
// criterion, branch and tab, every row found under four counters of them;
// from it movements are entered, opened, deleted, exported and printed. A
// search shows its first rows at once and the rest when the user scrolls
// past them (or exports or prints the list).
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
  // Reads the rest of a search that showed its first rows only.
  void FillWhole();

  bool partial_ = false;    // the grid holds the first rows of the search only
  bool wantWhole_ = false;  // the user went past them once: every search reads all
  QString searchSql_;
  QVariantList searchParams_;
};
