// The trade ledger: the trades of every partner, narrowed by a search text,
// the kind tab, a period, the trade item and the branch, with four totals
// over the rows shown and the commands that edit and delete a trade.
#pragma once
#include "core/ListFrame.h"

class frmCompanyTrade : public ListFrame {
  Q_OBJECT
 public:
  frmCompanyTrade();

  void RunCommand(int index) override;  // 1 edit, 2 delete, 3 Excel, 4 print, 5 close

  // PlMain: 0 count, 1 amount, 2 settled, 3 open.
  QComboBox* CbTrade;

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;

 private:
  void ShowLedgerTotals(qint64 amount, qint64 settled, qint64 open);
  void EditTrade();
};
