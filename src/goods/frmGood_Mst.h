// The category master list "상품분류": large, middle and small categories side
// by side, each grid listing the children of the row chosen to its left.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Spread;

class frmGood_Mst : public Form {
  Q_OBJECT
 public:
  frmGood_Mst();

  // Reloads a level (1-3) and, through its row choice, the levels to its right.
  void BtnMainFunc_Click(int level);
  void BtnAddFunc_Click(int index);
  void BtnUse_Click(int index);
  void BtnFunc_Click(int index);
  // A click on a cell of grid `level`; a button cell edits (5) or deletes (6).
  void fpSpread_Click(int level, int col, int row);
  void fpSpread_ButtonClicked(int level, int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The highlighted row of a level (0: none), on which add, edit and delete act.
  int ChosenRow(int level) const;
  QString ChosenCode(int level) const;
  // "사용" (true) or "사용안함" of a level.
  bool InUseFilter(int level) const { return inUse_[level]; }

  ControlArray<QPushButton> BtnUse;
  ControlArray<QLabel> PicTolBtnLine;
  ControlArray<QLineEdit> TxtSerch;
  ControlArray<QPushButton> BtnMainFunc;
  ControlArray<QPushButton> BtnAddFunc;
  ControlArray<Spread> fpSpread;
  ControlArray<QLabel> LblTotalCnt;
  ControlArray<QPushButton> BtnFunc;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitLevelGrid(int level);
  void LoadCategoryLevel(int level, const QString& parentCd);
  void ClearFrom(int level);
  void SelectRow(int level, int col, int row);
  void StyleUseButtons(int level);
  void EditCategory(int level);
  void DeleteCategory(int level);

  int remembered_[4] = {0, 0, 0, 0};
  bool inUse_[4] = {true, true, true, true};
};
