// The staff list: searched by field, state, role tab and date; opens the
// staff and rights editors under the role rules, deletes staff with their
// rights rows, exports, prints and hands the rows to text messages and mail.
#pragma once
#include "staff/StaffListWindow.h"

class frmAdmin : public StaffListWindow {
  Q_OBJECT
 public:
  frmAdmin();

  void BtnFunc_Click(int index) override;

  QFrame* PLTopBar;
  QLabel* Panel1;
  QFrame* PLButtonBar;
  QFrame* PLHelpBar;
  QFrame* PLSerchBar;
  QComboBox* CbAdminUse;

 protected:
  void Form_Load() override;
  void Search() override;

 private:
  void EditStaff();
  void DeleteStaff();
  void OpenRights();
};
