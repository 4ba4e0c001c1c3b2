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

  // 0 new, 1 edit, 2 delete, 3 Excel, 4 statement, 5 close, 6 tax invoice.
  void RunCommand(int index) override;
  // The sale editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);
  void TabControl_Click() override;
  // The 18 arguments of sR_Sale and sR_Sale_Top_Sum from the search bar and
  // the tab; NULL where a condition is off.
  QVariantList SaleListArgs() const;

  QLabel* PlTile;  // the title
  // PlMain: the counters 0-3.
  QComboBox* CbSend;
  QComboBox* CbAdmin;

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;
};
