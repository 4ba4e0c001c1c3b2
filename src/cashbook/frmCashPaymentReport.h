// The cash report: the cash book of a period summed per account item and
// branch, or listed grouped by account item or by payment means with a
// subtotal and balance per group, and the period's totals in the status
// panels. It only reads.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QStringList>
#include <QVariantList>

class DTPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmCashPaymentReport : public Form {
  Q_OBJECT
 public:
  frmCashPaymentReport();

  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QComboBox* CbAgent;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;  // 0 period, 1 balance, 2 income, 3 expense, 4 VAT
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  struct Totals {
    qint64 income = 0, expense = 0, tax = 0;
  };
  // The entry conditions of the search bar on CashPayment P.
  struct Conditions {
    QStringList period, others;
    QVariantList periodParams, otherParams;
  };
  void LayoutCashReportGrid();
  void FillCashReport();
  Conditions EntryConditions() const;
  // False when a query failed (already reported).
  bool FillSummary(const Conditions& c, Totals& totals);
  bool FillGroups(const Conditions& c, bool byPayType, Totals& totals);
  void ShowTotals(const Totals& totals);
  void ResetTotals();

  int activations_ = 0;
};
