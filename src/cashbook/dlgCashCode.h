// The chart of the cash book's accounts: the categories of one kind (income
// or expense) on the left, the items of the chosen category on the right.
// Category 1 and the items below 21 are the system's own.
#pragma once
#include "core/EditorForm.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Spread;

// Opens the account codes dialog modally under the cash book's update right
// (D0000), which the dialog itself does not check: the cash book list and the
// entry editor open it so. False when the right is refused (and said so).
bool ShowCashCodes();

class dlgCashCode : public Form {
  Q_OBJECT
 public:
  dlgCashCode();

  QFrame* Picture1;                      // the title bar
  QPushButton* BtnTopFunc;               // its close button
  ControlArray<QPushButton> BtnUse;      // 0 income, 1 expense, 2 in use, 3 not in use
  ControlArray<QFrame> PicTolBtnLine;    // the chosen tab's underline
  Spread* fpSpread;                      // categories
  Spread* fpSpreadSub;                   // items
  ControlArray<QLabel> LblTotalCnt;      // 0 category count, 1 item count
  QLineEdit* TxtSerch;
  ControlArray<QPushButton> BtnMainFunc; // 0 new category, 1 new item, 3 search
  ControlArray<QPushButton> BtnFunc;     // 1 close
  QFrame* PlUpdateMst;
  QLineEdit* txtUpdateMst;
  ControlArray<QPushButton> BtnUpdateMstFunc;  // 0 save, 1 cancel
  QFrame* PlUpdateSub;
  ControlArray<QLineEdit> txtUpdateSub;  // 0 name, 1 memo
  ControlArray<QRadioButton> Option1;    // 0 not in use, 1 in use
  ControlArray<QPushButton> BtnUpdateSubFunc;  // 0 save, 1 cancel

  void BtnUse_Click(int index);
  void BtnMainFunc_Click(int index);
  void BtnUpdateMstFunc_Click(int index);
  void BtnUpdateSubFunc_Click(int index);
  void fpSpread_Click(int col, int row);
  void fpSpread_ButtonClicked(int col, int row);
  void fpSpreadSub_Click(int col, int row);
  void fpSpreadSub_ButtonClicked(int col, int row);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  void SetupCashCategoryGrid();
  void SetupCashItemGrid();
  void LoadCashCategoryList();
  void LoadCashItemList(qint64 category);
  void ReloadCategories();
  void LoadItems();
  void SelectCategoryRow(int col, int row);
  void StyleTabs();
  void NewCategory();
  void EditCategory();
  void SaveCategory();
  void DeleteCategory();
  void NewItem();
  void EditItem();
  void SaveItem();
  void DeleteItem();
  QString ChosenCategory() const;

  bool income_ = true;
  bool inUse_ = true;
  bool editing_ = false;  // the mode of both panels: set by the last opening of either
  EditedRecord category_;  // the category the panel edits; empty for a new one
  EditedRecord item_;      // the item the panel edits; empty for a new one
  QString chosenCategory_;  // whose items are listed
};
