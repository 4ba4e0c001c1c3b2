// The branch list: counters of operating and stopped branches, a searchable
// grid with each branch's goods and customer counts, and the commands to
// enter, edit, delete, export and print branches.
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

class frmAgent : public Form {
  Q_OBJECT
 public:
  frmAgent();

  // The refresh; also called by the branch editor after a save.
  void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* PLTopBar;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // 0 operating, 1 stopped
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QFrame* PlMoveSerchBar;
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
  void Search();
  void NewBranch();
  void EditBranch();
  void DeleteBranch();
  int rememberedRow_ = 0;
};
