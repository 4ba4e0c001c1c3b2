// One-way fees between branches, shown as a matrix of hand-over branches
// (rows) by return branches (columns); one stored row serves both directions.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class Spread;

class dlgUpdateOneway : public Form {
  Q_OBJECT
 public:
  dlgUpdateOneway();

  ControlArray<QComboBox> CbAgent;  // 1 hand-over, 2 return
  QLineEdit* txtAmt;
  QPushButton* BtnSave;
  QPushButton* BtnExcel;
  Spread* fpSpread;

  void BtnSave_Click();
  void BtnExcel_Click();
  void fpSpread_Click(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitOnewayGrid();
  void BuildMatrix();
  void LoadOnewayFees();
  bool SaveOnewayFee();
  int branches_ = 0;  // N: operating branches in the matrix
};
