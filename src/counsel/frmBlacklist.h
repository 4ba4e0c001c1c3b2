// The bad-customer list of the vendor's central database, shared by every
// licensee: two counters, a search bar and the entries of all trades.
#pragma once
#include "core/ListFrame.h"

class EditorForm;

class frmBlacklist : public ListFrame {
  Q_OBJECT
 public:
  frmBlacklist();

  // The editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);
  // The list's rows for the search bar's choices.
  static listquery::Query Query(const listquery::Search& search);

  // PlMain: 0 all, 1 this trade.

 protected:
  void LoadFilters() override;
  void SearchList() override;
  // The list is the vendor's, read from the central database, and shown
  // only when searched.
  bool OpenConnection() override;
  void Form_FirstActivate() override {}

 private:
  void AddEntry();
  void EditEntry();
  void ShowCounters();
};
