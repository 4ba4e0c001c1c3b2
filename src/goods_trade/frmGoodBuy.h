// The purchase ledger ("구매현황"): the goods by purchase date, partner tab,
// category, branch and text, each purchase split into net amount and VAT,
// with four totals; an item opens in the goods editor.
#pragma once
#include "core/ListFrame.h"

#include <QVariant>
#include <QVariantList>


namespace goodsbuy {

// The ledger's conditions: empty or invalid values are no condition. The
// search fields are name, number, feature, serial, barcode, parts,
// description and remark; the date kinds purchase, registration, last edit.
struct LedgerFilter {
  listquery::Search search;
  QVariant partner;                   // BuyCorpCd
  QString category[3];                // MstCd_1..3
  QVariant branch;                    // GoodAgentCd
  qint64 ownBranch = 0;               // a branch user's own branch
};
// The ledger's 23 grid columns, its search fields and its date kinds.
const listcolumns::Columns& LedgerColumns();
// The rows of the ledger, newest purchase first.
listquery::Query LedgerQuery(const LedgerFilter& f);
// TotalCnt, Amt (net) and TAmt (VAT) of the same rows.
listquery::Query LedgerTotalsQuery(const LedgerFilter& f);

}  // namespace goodsbuy

class frmGoodBuy : public ListFrame {
  Q_OBJECT
 public:
  frmGoodBuy();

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
