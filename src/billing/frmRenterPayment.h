// The payments list: bills, received payments and refunds of the rental
// orders by day, month and kind, with counts and sums per kind and a totals
// row of received less refunds; from a row the order, the payment editor,
// the delete, the rental's payment history, SMS and e-mail.
#pragma once
#include "rental_lists/RentalListFrame.h"

class frmRenterPayment : public RentalListFrame {
  Q_OBJECT
 public:
  frmRenterPayment();

  void RunCommand(int index) override;
  void TabControl_Click() override;
  void InitPaymentGrid();
  void LoadPaymentList();

  // 0 fee type, 1 payment means, 2 kind of row.
  ControlArray<QComboBox> CbPayType;

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void LayoutGrid() override { InitPaymentGrid(); }
  void SearchList() override { LoadPaymentList(); }
  QList<QPair<QString, int>> DateKinds(int tab, int* selected) const override;
  bool RefreshAllowed() override;

 private:
  void EditPayment();
  void DeletePayment();
  void ShowHistory();
};
