// The bad-customer list of the vendor's central database, shared by every
// licensee: two counters, a search bar and the entries of all trades.
#pragma once
#include "core/ListFrame.h"

class EditorForm;

class frmBlacklist : public ListFrame {
  Q_OBJECT
 public:
  frmBlacklist();

  void RunCommand(int index) override;  // 0 new, 1 change, 5 close
  // The editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);

  // PlMain: 0 all, 1 this trade.

 protected:
  void LoadFilters() override;
  void SearchList() override;
  // The list is the vendor's, read from the central database, and shown
  // only when searched.
  bool OpenConnection() override;
  void Form_FirstActivate() override {}
};
