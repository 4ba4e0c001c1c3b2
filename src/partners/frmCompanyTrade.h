// The trade ledger: the trades of every partner, narrowed by a search text,
// the kind tab, a period, the trade item and the branch, with four totals
// over the rows shown and the commands that edit and delete a trade.
#pragma once
#include "core/ListFrame.h"

#include <optional>

class frmCompanyTrade : public ListFrame {
  Q_OBJECT
 public:
  frmCompanyTrade();

  // The ledger's choices as plain values: the search bar, the tab (0 every
  // trade, 1 purchases, 2 sales), the trade item and the branch chosen.
  struct Filter {
    listquery::Search search;
    int tab = 0;
    std::optional<qint64> item;
    std::optional<qint64> branch;
  };
  // The trades, newest first, within the user's own branch.
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

  // PlMain: 0 count, 1 amount, 2 settled, 3 open.
  QComboBox* CbTrade;

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;

 private:
  void ShowLedgerTotals(qint64 amount, qint64 settled, qint64 open);
  void EditTrade();
  void DeleteTrade();
};
