// The cash book list: the entries of a period by kind, account item, payment
// means, branch and text, with the balance of each payment means beside it
// and a totals row under it; entries are added, opened and deleted from here,
// except those that a rental payment or a trade holds.
#pragma once
#include "core/ListFrame.h"

class EditorForm;

class frmCashPayment : public ListFrame {
  Q_OBJECT
 public:
  frmCashPayment();

  void RunCommand(int index) override;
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
  void ShowBalances(const QStringList& periodConds, const QVariantList& periodParams);
  void OpenEditor();
  void DeleteEntry();
};
