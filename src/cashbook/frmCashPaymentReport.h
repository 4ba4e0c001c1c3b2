// The cash report: the cash book of a period summed per account item and
// branch, or listed grouped by account item or by payment means with a
// subtotal and balance per group, and the period's totals in the status
// panels. It only reads.
#pragma once
#include "core/ListFrame.h"

#include <QStringList>
#include <QVariantList>

class frmCashPaymentReport : public ListFrame {
  Q_OBJECT
 public:
  frmCashPaymentReport();

  // CbSerch: 0 "거래대상", 1 "거래내용"; tab 0 the sums, 1 by account item,
  // 2 by payment means; PlMain: 0 period, 1 balance, 2 income, 3 expense, 4 VAT.

  // The entry conditions of the search bar on CashPayment P: the period
  // apart, as the groups of a period are read by it alone.
  struct Conditions {
    QStringList period, others;
    QVariantList periodParams, otherParams;
  };
  // From the search bar and the branch chosen (none when 0), within the
  // user's own branch.
  static Conditions EntryConditions(const listquery::Search& search, qint64 branch);
  // The sums of each account item and branch (tab 0).
  static listquery::Query SummaryQuery(const Conditions& c);

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  void SearchList() override;
  bool MayList() const override;

 private:
  struct Totals {
    qint64 income = 0, expense = 0, tax = 0;
  };
  void ExportReport();
  // False when a query failed (already reported).
  bool FillSummary(const Conditions& c, Totals& totals);
  bool FillGroups(const Conditions& c, bool byPayType, Totals& totals);
  void ShowTotals(const Totals& totals);
  void ResetTotals();
};
