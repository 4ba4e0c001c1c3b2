// The consumables list: one row per consumable item with its current stock,
// narrowed by a search bar and a tab per category, with the commands on the
// items.
#pragma once
#include "core/ListFrame.h"

class EditorForm;

namespace consumables {
// The current stock of the consumable whose SupplyID is `supplyIdExpr`:
// its bookings in less its bookings out, of every branch and date.
QString StockSql(const QString& supplyIdExpr);
}  // namespace consumables

class frmGood_Supply : public ListFrame {
  Q_OBJECT
 public:
  frmGood_Supply();

  // The item editor, opened from here, refreshes the list after its save.
  void ConnectEditor(EditorForm& editor);

  // The list's choices as plain values: the search bar, the category of the
  // chosen tab (0 every one), the status box (0 both, 1 in use, 2 not), the
  // branch chosen (0 none) and the user's own branch.
  struct Filter {
    listquery::Search search;
    qint64 category = 0;
    int status = 1;
    qint64 branch = 0;
    qint64 ownBranch = 0;
  };
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

  // CbSerch: 0 "소모품명", 1 "비고사항"; CbDays: 0 none, 1 RegDt, 2 UpdateDt;
  // tab 0 every category, then one per category in use.
  QComboBox* CbStatus;  // 0 both, 1 "사용", 2 "사용안함"

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;

 private:
  void AddSupply();
  void EditSupply();
  void DeleteSupply();
};
