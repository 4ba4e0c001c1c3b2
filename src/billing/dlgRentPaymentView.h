// The payment history of one rental: its bills, payments and refunds, and
// the statement lines issued for it, from which a new statement is issued.
//
//   dlgRentPaymentView::Open(rentKey);   // the header from the order, shown modally
#pragma once
#include "core/ListColumns.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class Spread;
class TabControl;

class dlgRentPaymentView : public Form {
  Q_OBJECT
 public:
  dlgRentPaymentView();

  // Creates the dialog, loads the rental's payments, writes the six header
  // values from its order and shows it modally.
  static void Open(qint32 rentKey);

  // Loads the payments of the rental; the key is kept for the tabs.
  Q_INVOKABLE void Sp_GetPaymentView(int nRentKey);
  // Loads the statement lines of the kept rental.
  Q_INVOKABLE void Sp_GetRentPrint();

  ControlArray<QLabel> PLInformat;  // contract, renter, rental type, total, paid, unpaid
  QLabel* PLTitle;
  ::TabControl* TabControl;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;  // 0 Excel, 1 close, 2 issue a statement

  void BtnFunc_Click(int index);
  void TabControl_Click();

 protected:
  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  void InitPaymentViewGrid();
  // The columns of the tab shown: the payments, or the statement lines.
  const listcolumns::Columns& Shown() const;
  void BindQuery(const QString& sql);

  QString rentKey_;
};
