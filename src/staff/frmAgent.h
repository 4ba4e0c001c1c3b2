// The branch list: counters of operating and stopped branches, a searchable
// grid with each branch's goods and customer counts, and the commands to
// enter, edit, delete, export and print branches.
#pragma once
#include "staff/StaffListWindow.h"

class frmAgent : public StaffListWindow {
  Q_OBJECT
 public:
  frmAgent();

  void BtnFunc_Click(int index) override;

  QLabel* PLTopBar;
  ControlArray<QLabel> PlMain;  // 0 operating, 1 stopped

 protected:
  void Form_Load() override;
  void Search() override;
  void AfterRefresh() override;

 private:
  void EditBranch();
  void DeleteBranch();
  int rememberedRow_ = 0;
};
