// The consultation log: the inquiries taken from customers and how they were
// handled, searched by text, state, staff, subject, result and dates, with
// six counters over the listed rows and the commands on them.
#pragma once
#include "core/ListFrame.h"

#include <optional>

class EditorForm;

class frmCounsel : public ListFrame {
  Q_OBJECT
 public:
  frmCounsel();

  // Applies the column flags of RurEzez.ini (VIEW, COUNSEL).
  Q_INVOKABLE void UseColView();

  // The editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);

  // The list's choices as plain values: the search bar, the state tab (0
  // all, 1 received, 2 completed) and the staff, subject and result chosen.
  struct Filter {
    listquery::Search search;
    int tab = 0;
    std::optional<qint64> admin, subject, result;
  };
  static listquery::Query Query(const Filter& f);
  // The list's columns, bound to the query's fields by name.
  static const listcolumns::Columns& Table();

  // PlMain: 0 all, 1 last month, 2 this month, 3 today, 4 received, 5 completed.
  QComboBox* CbAdmin;
  QComboBox* CbCounsel;
  QComboBox* CbResult;

 protected:
  void LayoutGrid() override;
  void FillCombos() override;
  void SearchList() override;
  void AfterRefresh() override;

 private:
  Filter Choices() const;
  void AddCounsel();
  void EditCounsel();
  void DeleteCounsel();
  void SendSms();
  void SendMail();
  void ShowViewSettings();
};
