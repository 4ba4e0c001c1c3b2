// The goods sales list ("판매관리"): the sales by text, period, tax-invoice
// state, branch, seller and payment tab, under four counters; from it sales
// are entered, opened, deleted and exported.
#pragma once
#include "core/ListFrame.h"

class EditorForm;

#include <QVariantList>

class frmGoodSale : public ListFrame {
  Q_OBJECT
 public:
  frmGoodSale();

  // The sale editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);
  void TabControl_Click() override;

  // The list's conditions as plain values: the search bar, the tax-invoice
  // state (0 any, 1 not issued, 2 issued), the seller and the branch (the
  // user's own for a branch user; null: any) and the tab (0 all, 1 paid,
  // 2 unpaid).
  struct Filter {
    listquery::Search search;
    int send = 0;
    QVariant admin;
    QVariant agent;
    int tab = 0;
  };
  Filter ListFilter() const;
  // The 18 arguments of sR_Sale and sR_Sale_Top_Sum; NULL where a
  // condition is off.
  static QVariantList ListArgs(const Filter& f);
  QVariantList SaleListArgs() const;
  // The list's statement for the filter.
  static listquery::Query Query(const Filter& f);

  QLabel* PlTile;  // the title
  // PlMain: the counters 0-3.
  QComboBox* CbSend;
  QComboBox* CbAdmin;

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;

 private:
  void AddSale();
  void EditChosen();
  void DeleteChosen();
  void SayNotSupported(int index);
};
