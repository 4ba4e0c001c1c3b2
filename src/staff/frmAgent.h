// The branch list: counters of operating and stopped branches, a searchable
// grid with each branch's goods and customer counts, and the commands to
// enter, edit, delete, export and print branches.
#pragma once
#include "core/ListFrame.h"

class StaffEditor;

class frmAgent : public ListFrame {
  Q_OBJECT
 public:
  frmAgent();

  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The list's choices as plain values: the search bar, the status tab (0
  // every branch, 1 operating, 2 stopped) and the user's own branch (0 none).
  struct Filter {
    listquery::Search search;
    int status = 1;
    qint64 ownBranch = 0;
  };
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

  // PlMain: 0 operating, 1 stopped.

 protected:
  bool MayList() const override;
  void LoadFilters() override;
  void SearchList() override;

 private:
  void AddBranch();
  void EditBranch();
  void DeleteBranch();
  void SendTextMessages();
  void SendMail();
  void ConnectEditor(StaffEditor& editor);
};
