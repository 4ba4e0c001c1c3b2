// The arrears list: every rental that still owes money, by the number of its
// open bills, with the date the customer promised to pay and the reason;
// from a row the order form, the expected payment date, SMS and e-mail.
#pragma once
#include "core/ListPaging.h"
#include "core/ListQuery.h"
#include "rental_lists/RentalListFrame.h"

class frmRenterDelay : public RentalListFrame {
  Q_OBJECT
 public:
  frmRenterDelay();

  void TabControl_Click() override;
  void InitDelayGrid();
  void LoadDelayList();

  // What the list is narrowed by.
  struct Filter {
    listquery::Search search;
    int tab = 0;          // 0 every order, 1 to 5 that many open bills, 6 six or more
    QVariant type;        // the rental type ("0" ...), null for any
    qint64 branch = 0;    // the branch chosen, 0 any
    listpaging::Page page;  // the page asked for
  };
  // The grid's columns, then the search fields and the date kinds.
  static listcolumns::Columns Columns();
  // The page's orders of the filter, largest amount owed first.
  static listquery::Query Query(const Filter& f);
  // One row: the count of every order of the filter and the sums of its
  // summed columns (AllAmt, PaidAmt, Bills, OwedAmt).
  static listquery::Query TotalsQuery(const Filter& f);

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void LayoutGrid() override { InitDelayGrid(); }
  void SearchList() override { LoadDelayList(); }
  bool RefreshAllowed() override;

 private:
  Filter FilterChosen() const;
  void OpenOrder();
  void OpenPaying();
  void SendSms();
};
