// The purchase ledger ("구매현황"): the goods by purchase date, partner tab,
// category, branch and text, each purchase split into net amount and VAT,
// with four totals; an item opens in the goods editor.
#pragma once
#include "core/ListFrame.h"

#include <QVariant>
#include <QVariantList>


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

class frmGoodBuy : public ListFrame {
  Q_OBJECT
 public:
  frmGoodBuy();

  // 0 open the item, 3 Excel, 4 print, 5 close.
  void RunCommand(int index) override;
  void CbGoods_Click(int index);
  goodsbuy::LedgerFilter Filter() const;

  QLabel* PlTile;  // the title
  // PlMain: the totals 0-3.
  ControlArray<QComboBox> CbGoods;
  QStringList TabTags;  // the partner code of each tab; "" for all

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;
  void Form_Unload(bool& cancel) override;

 private:
  void EditItem();
};
