// The reservation list: six counters, the reservations and cancellations
// with their status badges, and the search bar, tabs and detailed filters of
// the list frame; the client firm sees its approval tabs.
#pragma once
#include "rental_lists/OrderListWindow.h"

class frmOrder : public OrderListWindow {
  Q_OBJECT
 public:
  frmOrder();

  Q_INVOKABLE void UseColView() override;
  void SetOrderGrid();
  void SearchOrderList();
  // The 31 arguments of the list procedure from the window's filters.
  QVariantList OrderArguments() const;
  // The list's columns, search fields and date kinds (made at the load, as
  // the setup names some), and its query for the filters `f` (the client
  // firm's when `corlin`).
  static listcolumns::Columns Columns();
  static listquery::Query ListQuery(const rentallists::Filter& f, bool corlin);

 protected:
  void LoadFilters() override;
  void LayoutGrid() override { SetOrderGrid(); }
  void SearchList() override { SearchOrderList(); }
  QList<QPair<QString, int>> DateKinds(int tab, int* selected) const override;
  void NewOrder() override;
  void DeleteOrder() override;

 private:
  void FillOrderGrid();
  static int BadgeOf(QStringView status, QStringView due, const QString& today, const QString& now);
};
