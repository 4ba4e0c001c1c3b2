// The monthly billing list: the bills and payments of the monthly rentals by
// billing month or year, with counts and sums of what was billed, paid, left
// unpaid and refunded; from a row the order and the payment editor, and the
// month's bill generation.
#pragma once
#include "rental_lists/RentalListFrame.h"

class frmRenterCharge : public RentalListFrame {
  Q_OBJECT
 public:
  frmRenterCharge();

  void RunCommand(int index) override;
  void TabControl_Click() override;
  // 0 the year before, 1 the year after; the chosen tab stays.
  void BtnMoveMonth_Click(int index);
  void InitBillingGrid();
  // The page asked for of the bills the filters match; the counters count
  // and sum all of them.
  void LoadBillingList();

  // The year, shown as "YYYY년", kept as "YYYY" in its tag.
  QLabel* PlMonth;
  ControlArray<QPushButton> BtnMoveMonth;
  QComboBox* CbPayType;
  QComboBox* CbPayDt;

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void LayoutGrid() override { InitBillingGrid(); }
  void SearchList() override { LoadBillingList(); }
  QList<QPair<QString, int>> DateKinds(int, int*) const override { return {}; }
  bool RefreshAllowed() override;

 private:
  // The active row for a row command: false when the grid has no rows or the
  // heading row is active.
  bool ChargeRow() const;
  void OpenOrder();
  void EditPayment();
  void ExportList();
  QString SelectedYear() const;
};
