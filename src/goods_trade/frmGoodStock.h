// The consumables stock list ("재고관리"): receipts and issues by text, date
// criterion, branch and tab, under four counters of every row found, a page
// at a time; from it movements are entered, opened, deleted, exported and
// printed.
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
  // The page footer: a page size, a page, the move buttons (0 previous, 1 next).
  void cbViewCount_Click();
  void cbPage_Click();
  void cmdMovePage_Click(int index);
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
  QComboBox* cbViewCount;
  QComboBox* cbPage;
  ControlArray<QPushButton> cmdMovePage;  // 0 previous, 1 next

  int ActivateCount = 0;
  // The row last opened for editing and its row number then.
  QString EditKey;
  qint32 EditRow = 0;
  // The page a footer control asked for; -1: the one cbPage shows.
  int askedPage_ = -1;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void InitStockGrid();
  void LoadStockList();
  void ChoosePage(int asked);
  void NewStock(int inOut);
  void EditStock();
  void DeleteStock();
};
