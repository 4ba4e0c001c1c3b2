// The goods sales list ("판매관리"): the sales by text, period, tax-invoice
// state, branch, seller and payment tab, under four counters; from it sales
// are entered, opened, deleted and exported.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QVariantList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmGoodSale : public Form {
  Q_OBJECT
 public:
  frmGoodSale();

  // The refresh; the sale editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 new, 1 edit, 2 delete, 3 Excel, 4 statement, 5 close, 6 tax invoice.
  void BtnFunc_Click(int index);
  void TabControl_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // The 18 arguments of sR_Sale and sR_Sale_Top_Sum from the search bar and
  // the tab; NULL where a condition is off.
  QVariantList SaleListArgs() const;

  QLabel* PlTile;
  ControlArray<QLabel> PlMain;  // the counters 0-3
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<QDateEdit> DtpDt;
  QComboBox* CbSend;
  QComboBox* CbAgent;
  QComboBox* CbAdmin;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

  int ActivateCount = 0;
  // The sale last opened for editing, and its row then: each refresh makes
  // the sale's row active again, else that row.
  QString EditKey;
  qint32 EditRow = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void InitSaleListGrid();
  void LoadSaleList();
  bool ActiveSale(QString* key, const QString& text, const QString& title, int icon);
  void EditSale();
  void DeleteSale();
};
