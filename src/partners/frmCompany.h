// The trade partner list: one row per partner with its particulars and its
// trade counts, total and open balance, narrowed by a search bar and a tab
// per partner kind, with two counters and the commands on the partners.
#pragma once
#include "core/ListFrame.h"

#include <optional>

class EditorForm;

class frmCompany : public ListFrame {
  Q_OBJECT
 public:
  frmCompany();

  // Applies the column flags of RurEzez.ini (VIEW, Corp).
  Q_INVOKABLE void UseColView();

  // The list's choices as plain values: the search bar, the kind of the
  // chosen tab, the status (0 both, 1 in trade, 2 stopped), the branch and
  // the trade item's code; an unset one narrows nothing.
  struct Filter {
    listquery::Search search;
    std::optional<qint64> kind;
    int status = 1;
    std::optional<qint64> branch;
    std::optional<QString> goods;
  };
  // The partner rows, by kind then name, within the user's own branch.
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

  // The partner editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);

  // PlMain: 0 in trade, 1 stopped.
  QComboBox* CbCompanyType;
  QComboBox* CbGoods;

  // The grid row that the edit command last opened; 0 before the first edit.
  int nSelRow = 0;

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;
  // The counters' and the list's rights are checked by the search itself.
  bool MayList() const override { return true; }
  void AfterRefresh() override;

 private:
  bool QueryCompanyList();
  void ShowCounters();
  void AddPartner();
  void EditPartner();
  void DeletePartner();
  void SendTextMessages();
  void SendMail();
};
