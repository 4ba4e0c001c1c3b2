// The statement list: the statements of a period found by customer,
// registration number, number, tax invoice number or remark, all of them or
// only those with or without a tax invoice, with the month's counters; new
// statements, changes, deletes, the workbook and the print start here.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmRentPrint : public Form {
  Q_OBJECT
 public:
  frmRentPrint();

  // The search with the filters on screen; the statement editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  ::TabControl* TabControl;
  Spread* fpSpread;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QComboBox* CbAgent;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // the month's count, total, supply and VAT
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void SetupStatementGrid();
  void SearchStatements();
  void OpenEditor(bool add);
  void DeleteStatement();
  QString ActiveKey() const;

  int activations_ = 0;
};
