// The staff list: searched by field, state, role tab and date; opens the
// staff and rights editors under the role rules, deletes staff with their
// rights rows, exports, prints and hands the rows to text messages and mail.
#pragma once
#include "core/ListFrame.h"

class QFrame;
class StaffEditor;

class frmAdmin : public ListFrame {
  Q_OBJECT
 public:
  frmAdmin();

  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The list's choices as plain values: the search bar, the state box (0
  // both, 1 working, 2 retired), the role tab (0 every role, 1 administrator,
  // 2 user, 3 person in charge) and the user's own branch (0 none).
  struct Filter {
    listquery::Search search;
    int use = 0;
    int role = 0;
    qint64 ownBranch = 0;
  };
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

  QFrame* PLHelpBar;
  QComboBox* CbAdminUse;

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void SearchList() override;

 private:
  void AddStaff();
  void EditStaff();
  void DeleteStaff();
  void OpenRights();
  void SendTextMessages();
  void SendMail();
  void ConnectEditor(StaffEditor& editor);
};
