// The purchase ledger ("구매현황"): the goods by purchase date, partner tab,
// category, branch and text, each purchase split into net amount and VAT,
// with four totals; an item opens in the goods editor.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QVariant>
#include <QVariantList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

namespace goodsbuy {

// The ledger's conditions: empty or invalid values are no condition.
struct LedgerFilter {
  int textField = 0;  // 0 name, 1 number, 2 feature, 3 serial, 4 barcode, 5 parts, 6 description, 7 remark
  QString text;
  int dayKind = 0;  // 0 none, 1 purchase, 2 registration, 3 last edit
  QString first, last;
  QVariant partner;                   // BuyCorpCd
  QString category[3];                // MstCd_1..3
  QVariant branch;                    // GoodAgentCd
  qint64 ownBranch = 0;               // a branch user's own branch
};
// The 23 columns of the ledger, newest purchase first.
QString LedgerSql(const LedgerFilter& f, QVariantList* params);
// TotalCnt, Amt (net) and TAmt (VAT) of the same rows.
QString LedgerTotalsSql(const LedgerFilter& f, QVariantList* params);

}  // namespace goodsbuy

class frmGoodBuy : public Form {
  Q_OBJECT
 public:
  frmGoodBuy();

  // The refresh; the goods editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 open the item, 3 Excel, 4 print, 5 close.
  void BtnFunc_Click(int index);
  void CbGoods_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  goodsbuy::LedgerFilter Filter() const;

  QLabel* PlTile;
  ControlArray<QLabel> PlMain;  // the totals 0-3
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<QDateEdit> DtpDt;
  ControlArray<QComboBox> CbGoods;
  QComboBox* CbAgent;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;
  QStringList TabTags;  // the partner code of each tab; "" for all

  int nActivateCnt = 0;
  // The item last opened and its row then: each refresh makes the item's
  // row active again, else that row.
  QString EditKey;
  qint32 nEditRow = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void InitBuyGrid();
  void LoadBuyList();
  void EditItem();
};
