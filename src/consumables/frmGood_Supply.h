// The consumables list: one row per consumable item with its current stock,
// narrowed by a search bar and a tab per category, with the commands on the
// items.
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

namespace consumables {
// The current stock of the consumable whose SupplyID is `supplyIdExpr`:
// its bookings in less its bookings out, of every branch and date.
QString StockSql(const QString& supplyIdExpr);
}  // namespace consumables

class frmGood_Supply : public Form {
  Q_OBJECT
 public:
  frmGood_Supply();

  // The refresh; the item editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbSerch;   // 0 "소모품명", 1 "비고사항"
  QLineEdit* TxtSerch;
  QComboBox* CbStatus;  // 0 both, 1 "사용", 2 "사용안함"
  QComboBox* CbAgent;
  QComboBox* CbDays;    // 0 none, 1 RegDt, 2 UpdateDt
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;  // tab 0 every category, then one per category in use
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitSupplyGrid();
  void LoadSupplyList();
  void EditSupply();
  void DeleteSupply();
};
