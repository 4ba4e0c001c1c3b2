// The trade ledger: the trades of every partner, narrowed by a search text,
// the kind tab, a period, the trade item and the branch, with four totals
// over the rows shown and the commands that edit and delete a trade.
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

class frmCompanyTrade : public Form {
  Q_OBJECT
 public:
  frmCompanyTrade();

  // The refresh; the trade editor calls it after a save opened from here.
  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);  // 1 edit, 2 delete, 3 Excel, 4 print, 5 close
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // 0 count, 1 amount, 2 settled, 3 open
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbTrade;
  QComboBox* CbAgent;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void LoadTradeLedger();
  void ShowLedgerTotals(qint64 amount, qint64 settled, qint64 open);
  void EditTrade();
};
