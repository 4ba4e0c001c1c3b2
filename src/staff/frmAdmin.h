// The staff list: searched by field, state, role tab and date; opens the
// staff and rights editors under the role rules, deletes staff with their
// rights rows, exports, prints and hands the rows to text messages and mail.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class Spread;

class frmAdmin : public Form {
  Q_OBJECT
 public:
  frmAdmin();

  // The refresh; also called by the staff editor after each save.
  void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QFrame* PLTopBar;
  QLabel* Panel1;
  QFrame* PLButtonBar;
  ControlArray<QPushButton> BtnFunc;
  QFrame* PLHelpBar;
  QFrame* PLSerchBar;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QFrame* PlMoveSerchBar;
  QComboBox* CbAdminUse;
  QComboBox* CbDays;
  ControlArray<QDateEdit> DtpDt;
  QPushButton* BtnSerch;
  QTabBar* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void LoadStaffList();
  void NewStaff();
  void EditStaff();
  void DeleteStaff();
  void OpenRights();
  QString CurrentKey() const;
};
