// The goods status overview: goods counted by status and goods out on rent
// by rental type, per large category, per branch or per goods name.
#pragma once
#include "core/ListCommands.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class Spread;

class frmGoodCurStatus : public Form {
  Q_OBJECT
  // The shell sets the view by name before the window loads.
  Q_PROPERTY(qint16 gType MEMBER gType)
 public:
  frmGoodCurStatus();

  qint16 gType = 0;  // 0 by category, 1 by branch, 2 by goods name

  void BtnSerch_Click();
  // The command `index` of the table: idle while busy, then its right.
  void BtnFunc_Click(int index);
  void CbGoods_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QTabBar* TabControl;
  Spread* fpSpread;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  ControlArray<QComboBox> CbGoods;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  QLabel* Panel1;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Unload(bool& cancel) override;

 private:
  // The layout, and the row list only when `withRows` (the read right passed).
  bool InitStatusGrid(bool withRows = true);
  void ShowStatusCounts();
  void ResetSummary();
  QString CategoryFilter(int index) const;

  void ExportGrid();
  void PrintGrid();

  listwindow::Commands commands_;  // Excel, print and close
  bool readAllowed_ = false;  // the read right as checked when the window loaded
};
