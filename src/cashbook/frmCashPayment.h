// The cash book list: the entries of a period by kind, account item, payment
// means, branch and text, with the balance of each payment means beside it
// and a totals row under it; entries are added, opened and deleted from here,
// except those that a rental payment or a trade holds.
#pragma once
#include "core/ListFrame.h"

#include <QVariant>

class EditorForm;

class frmCashPayment : public ListFrame {
  Q_OBJECT
 public:
  frmCashPayment();

  // The list's choices as plain values: the search bar, the tab (0 every
  // kind, 1 income, 2 expense) and the account item, payment means and
  // branch chosen (none when null).
  struct Filter {
    listquery::Search search;
    int tab = 0;
    QVariant item = {};
    QVariant payType = {};
    QVariant branch = {};
  };
  // The entries by day, within the user's own branch, with the keys of
  // their names after the grid's columns.
  static listquery::Query Query(const Filter& f);
  // Income less expense per payment means over the period of `search` alone,
  // within the user's own branch: PayNm, ReAmt.
  static listquery::Query BalanceQuery(const listquery::Search& search);
  static const listcolumns::Columns& Columns();

  // The entry editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);
  void CbCashType_Click(int index);
  // A new tab offers the categories of its kind, then the refresh.
  void TabControl_Click() override;

  // CbSerch: 0 "내용", 1 "대상"; tab 0 every kind, 1 income, 2 expense;
  // PlMain: 0 the help bar, 1 the balance of each payment means.
  ControlArray<QComboBox> CbCashType;  // 0 category, 1 account item
  QComboBox* CbCashPayType;

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;

 private:
  void ShowBalances(const listquery::Search& search);
  void AddEntry();
  void OpenEditor();
  void DeleteEntry();

};
