// The discount rates: by customer level (upper grid) and by period (lower
// grid). Rows are added by the two editors and ended by releasing them;
// released rows stay as history.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class Spread;

class frmDiscount : public Form {
  Q_OBJECT
 public:
  frmDiscount();

  // 0 fills the upper grid, 1 the lower grid.
  void ShowDisCount(qint16 index);
  void BtnFunc_Click(int index);
  void BtnFuncSub_Click(int index);
  void fpSpread_DblClick(int index, int col, int row);
  // The list keys act on the grid last used (the upper one at first):
  // F2 add, F4 release, F5 refill, F6 Excel, F7 print, Esc close.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  int ActiveGrid() const { return activeGrid_; }

  ControlArray<QLabel> LblCaption;       // 0 upper, 1 lower caption bar
  ControlArray<QPushButton> BtnFunc;     // 0 add, 2 release, 3 Excel, 4 print, 5 close
  ControlArray<QPushButton> BtnFuncSub;  // 0 add, 2 release, 3 Excel, 4 print
  ControlArray<Spread> fpSpread;         // 0 by level, 1 by period
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitGrid(int index);
  void Toolbar(int grid, int index);
  void Release(int grid);

  int activeGrid_ = 0;
};
