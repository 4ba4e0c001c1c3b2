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

  void RunCommand(int index) override;
  Q_INVOKABLE void UseColView();
  void TabControl_Click() override;
  void SetSpreadLayout();
  void LoadDeliveryList();
  QVariantList DeliveryArguments() const;

 protected:
  void LoadFilters() override;
  void Form_Unload(bool& cancel) override;
  void FillCombos() override;
  // The layout is built once, at load; the column view changes it after.
  void LayoutGrid() override {}
  void SearchList() override { LoadDeliveryList(); }
  QList<QPair<QString, int>> DateKinds(int, int* selected) const override {
    *selected = 0;
    return {};
  }

 private:
  void MergeOrders();
  void EditOrder();
  void Deliver();
  void ColumnView();
};
