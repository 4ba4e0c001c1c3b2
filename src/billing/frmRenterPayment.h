// The payments list: bills, received payments and refunds of the rental
// orders by day, month and kind, with counts and sums per kind and a totals
// row of received less refunds; from a row the order, the payment editor,
// the delete, the rental's payment history, SMS and e-mail.
#pragma once
#include "core/ListPaging.h"
#include "core/ListQuery.h"
#include "rental_lists/RentalListFrame.h"

class frmRenterPayment : public RentalListFrame {
  Q_OBJECT
 public:
  frmRenterPayment();

  void TabControl_Click() override;
  void InitPaymentGrid();
  void LoadPaymentList();

  // 0 fee type, 1 payment means, 2 kind of row.
  ControlArray<QComboBox> CbPayType;

  // What the list is narrowed by.
  struct Filter {
    listquery::Search search;
    qint64 payType = 0;    // the fee type, 0 any
    qint64 paidType = 0;   // the payment means, 0 any
    int kind = -1;         // 0 received, 1 billed, 2 refunded; -1 any
    bool receivedOnly = false;  // the day and month tabs list what came in
    listpaging::Page page;  // the page asked for
  };
  // The grid's columns, with the search fields and the date kinds among them.
  static listcolumns::Columns Columns();
  // The page's rows of the filter, the latest billing month first.
  static listquery::Query Query(const Filter& f);
  // Per kind of row (PayStatus) the count and the sum of every row of the
  // filter, as billing::ReadTotalsByKind reads them.
  static listquery::Query TotalsQuery(const Filter& f);

 protected:
  void LoadFilters() override;
  void FillCombos() override;
  void LayoutGrid() override { InitPaymentGrid(); }
  void SearchList() override { LoadPaymentList(); }
  QList<QPair<QString, int>> DateKinds(int tab, int* selected) const override;
  bool RefreshAllowed() override;

 private:
  Filter FilterChosen() const;
  void OpenOrder();
  void EditPayment();
  void DeletePayment();
  void ShowHistory();
  void SendSms();
  void SendMail();
};
