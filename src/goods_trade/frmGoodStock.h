// The consumables stock list ("재고관리"): receipts and issues by text, date
// criterion, branch and tab, every row found under four counters of them;
// from it movements are entered, opened, deleted, exported and printed. A
// search shows its first rows at once and the rest when the user scrolls
// past them (or exports or prints the list).
#pragma once
#include "core/ListFrame.h"
#include "goods_trade/GoodsStock.h"

class frmGoodStock : public ListFrame {
  Q_OBJECT
 public:
  frmGoodStock();

  void TabControl_Click() override;
  // The list's conditions as the search bar, the tab and the branch stand.
  goodsstock::StockListFilter Filter() const;

  // PlMain: 0 receipts, 1 issues, 2 receipt amount, 3 issue amount.

 protected:
  void LoadFilters() override;
  void SearchList() override;

 private:
  void NewStock(int inOut);
  void EditChosen();
  void DeleteChosen();
  void ExportWhole(int index);
  // Reads the rest of a search that showed its first rows only.
  void FillWhole();

  bool partial_ = false;    // the grid holds the first rows of the search only
  bool wantWhole_ = false;  // the user went past them once: every search reads all
  listquery::Query search_;
};
