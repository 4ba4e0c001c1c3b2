// The consumables stock list ("재고관리"): receipts and issues by text, date
// criterion, branch and tab, every row found under four counters of them;
// from it movements are entered, opened, deleted, exported and printed.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmGoodStock : public Form {
  Q_OBJECT
 public:
  frmGoodStock();

  // The refresh; the stock editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 new receipt, 1 edit, 2 delete, 3 Excel, 4 print, 5 close, 6 new issue.
  void BtnFunc_Click(int index);
  void TabControl_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QLabel> PlMain;  // 0 receipts, 1 issues, 2 receipt amount, 3 issue amount
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<QDateEdit> DtpDt;
  QComboBox* CbAgent;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

  int ActivateCount = 0;
  // The row last opened for editing and its row number then.
  QString EditKey;
  qint32 EditRow = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void InitStockGrid();
  void LoadStockList();
  void NewStock(int inOut);
  void EditStock();
  void DeleteStock();
};
