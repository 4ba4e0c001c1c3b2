// The delivery list: the goods lines of reservations and dispatched orders
// handed over by delivery, each order's lines drawn as one order, with four
// counters; it opens the order form, the delivery editor and the column view.
#pragma once
#include "rental_lists/RentalListFrame.h"

class frmRent_Send : public RentalListFrame {
  Q_OBJECT
 public:
  frmRent_Send();

  // 0 delivery method, 1 carrier, 2 branch of the hand-over.
  ControlArray<QComboBox> CbSerchCd;

  Q_INVOKABLE void UseColView();
  void TabControl_Click() override;
  void SetSpreadLayout();
  void LoadDeliveryList();
  QVariantList DeliveryArguments() const;
  // The list's columns, search fields and date kinds (made at the load, as
  // the setup names some); the search bar and the filters as plain values
  // (the date kind by its place in the box), the procedure's arguments and
  // the list's query for them.
  static listcolumns::Columns Columns();
  rentallists::Filter DeliveryFilter() const;
  static QVariantList DeliveryArguments(const rentallists::Filter& f);
  static listquery::Query ListQuery(const rentallists::Filter& f);

 protected:
  void LoadFilters() override;
  void Form_Unload(bool& cancel) override;
  void FillCombos() override;
  // The layout is built once, at load; the column view changes it after.
  void LayoutGrid() override {}
  void SearchList() override { LoadDeliveryList(); }

 private:
  void MergeOrders();
  void EditOrder();
  void Deliver();
  void ColumnView();
};
