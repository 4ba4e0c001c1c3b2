// The address book of the sender: groups and members on the left, the target
// list on the right, and "포함(F12)" writes the ticked targets into the main
// window's per-person grid.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class Spread;

// Phones compare with blanks around them and "-", "/", "." (and blanks)
// removed.
QString SmsPhoneKey(const QString& phone);

class dlgSMSGroupSelect : public Form {
  Q_OBJECT
 public:
  dlgSMSGroupSelect();

  // Reloads the left grid for the view and filter shown; the caller has the
  // tenant database open.
  void GetGroupMst();

  void OptType_Click(int index);  // 0 members, 1 groups
  void CbGroup_Click();
  void fpSpreadMst_Click(int col, int row);
  void fpSpreadMst_ButtonClicked(int col, int row);
  void fpSpread_Click(int col, int row);
  void fpSpread_ButtonClicked(int col, int row);
  void BtnFuncAdd_Click(int index);  // 0 add the ticked rows, 1 empty the list
  void BtnFunc_Click(int index);     // 0 include into the main window, 1 close
  void BtnAdd_Click(int index);      // 0 new member, 1 new group
  // Esc closes, F12 includes (not while busy).
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool IsTicked(Spread* grid, int row) const;

  QFrame* Picture1;
  ControlArray<QLabel> lblTitle;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QRadioButton> OptType;
  QComboBox* CbGroup;
  ControlArray<QPushButton> BtnAdd;
  Spread* fpSpreadMst;
  ControlArray<QPushButton> BtnFuncAdd;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  bool GroupsView() const;
  void InitTargetGrid();
  void InitMemberGrid();
  void InitGroupGrid();
  void FillGroupFilter();
  void ReloadLeft(bool refillFilter);
  void FlipTick(Spread* grid, int row);
  void AddTargets();
  void IncludeTargets();
  void EditMember(int row);
  void DeleteMember(int row);
  void EditGroup(int row);
  void DeleteGroup(int row);
};
