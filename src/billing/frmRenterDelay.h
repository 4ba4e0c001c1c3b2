// The arrears list: every rental that still owes money, by the number of its
// open bills, with the date the customer promised to pay and the reason;
// from a row the order form, the expected payment date, SMS and e-mail.
#pragma once
#include "rental_lists/RentalListFrame.h"

class frmRenterDelay : public RentalListFrame {
  Q_OBJECT
 public:
  frmRenterDelay();

  void RunCommand(int index) override;
  void TabControl_Click() override;
  void InitDelayGrid();
  void LoadDelayList();

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void LayoutGrid() override { InitDelayGrid(); }
  void SearchList() override { LoadDelayList(); }
  QList<QPair<QString, int>> DateKinds(int tab, int* selected) const override;
  bool RefreshAllowed() override;

 private:
  void OpenPaying();
};
