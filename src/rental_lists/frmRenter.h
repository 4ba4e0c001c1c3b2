// The contract list: twelve counters, the orders out, being returned and
// completed with their status badges and amounts, and the goods quantity in
// the status bar.
#pragma once
#include "rental_lists/OrderListWindow.h"

class frmRenter : public OrderListWindow {
  Q_OBJECT
 public:
  frmRenter();

  Q_INVOKABLE void UseColView() override;
  void SetSpreadLayout();
  void LoadContractList();
  // The 29 arguments of the list procedure from the window's filters.
  QVariantList ContractArguments() const;
  // The list's columns, search fields and date kinds (made at the load, as
  // the setup names some), and its query of the page `page` for the filters
  // `f` (the client firm's procedure when `corlin`).
  static listcolumns::Columns Columns();
  static listquery::Query ListQuery(const rentallists::Filter& f, const listpaging::Page& page, bool corlin);

 protected:
  void LoadFilters() override;
  void LayoutGrid() override { SetSpreadLayout(); }
  void SearchList() override { LoadContractList(); }
  QList<QPair<QString, int>> DateKinds(int tab, int* selected) const override;
  void NewOrder() override;
  void DeleteOrder() override;
};
