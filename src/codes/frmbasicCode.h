// The code list window: one code group of BasicCode at a time, filtered by
// use state, text and registration time; new, edit, delete, Excel and print.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class DTPicker;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class Spread;

class frmbasicCode : public Form {
  Q_OBJECT
 public:
  frmbasicCode();

  // The refresh; also called by the code editor after a save.
  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void fpSpread_DblClick(int col, int row);
  // F2 new, F3 edit, F4 delete, F5 refresh, F6 Excel, F7 print, Esc close.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The group code of the selected CbType entry.
  QString SelectedGroup() const;

  QComboBox* CbType;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  QTabBar* TabControl;
  ControlArray<QPushButton> BtnFunc;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitGrid();
  void ShowCodeList();
  void SelectListRow(int row);
  QString GroupTitle() const;
  void NewCode();
  void EditCode();
  void DeleteCode();

  int rememberedRow_ = 0;
};
