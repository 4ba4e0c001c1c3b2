// The monthly billing list: the bills and payments of the monthly rentals by
// billing month or year, with counts and sums of what was billed, paid, left
// unpaid and refunded; from a row the order and the payment editor, and the
// month's bill generation.
#pragma once
#include "core/ListPaging.h"
#include "core/ListQuery.h"
#include "rental_lists/RentalListFrame.h"

class frmRenterCharge : public RentalListFrame {
  Q_OBJECT
 public:
  frmRenterCharge();

  void TabControl_Click() override;
  // 0 the year before, 1 the year after; the chosen tab stays.
  void BtnMoveMonth_Click(int index);
  void InitBillingGrid();
  // The page asked for of the bills the filters match; the counters count
  // and sum all of them.
  void LoadBillingList();

  // The year, shown as "YYYY년".
  QLabel* PlMonth;
  ControlArray<QPushButton> BtnMoveMonth;
  QComboBox* CbPayType;
  QComboBox* CbPayDt;

  // What the list is narrowed by.
  struct Filter {
    listquery::Search search;
    QString year;          // "YYYY"
    int month = 0;         // 1 to 12; 0 the whole year
    int payStatus = -1;    // the bill's kind: 0 collected, 1 unpaid, 2 refunded; -1 any
    qint64 payDay = -1;    // the customer's payment day as stored, -1 any
    int payType = 0;       // the customer's payment means, 0 any
    qint64 branch = 0;     // 0 any
    listpaging::Page page;  // the page asked for
  };
  // The grid's columns, then the search fields.
  static listcolumns::Columns Columns();
  // The page's bills of the filter, by month, customer and branch.
  static listquery::Query Query(const Filter& f);
  // Per kind of bill (PayStatus) the count and the sum of every bill of the
  // filter, as billing::ReadTotalsByKind reads them.
  static listquery::Query TotalsQuery(const Filter& f);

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
  Filter FilterChosen() const;
  void ShowYear(const QString& year);
  void OpenOrder();
  void OpenBillRun();
  void OpenPaymentSheet();
  void EditPayment();
  void ExportList();

  QString year_;  // the year shown, "YYYY"
};
