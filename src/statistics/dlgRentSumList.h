// "대여 내역": the rental orders behind one figure of a statistics window, or
// the rentals of one item for the goods editor. Read-only: one row per order
// with its period, customer, dispatch and return and its amounts, a totals
// row, Excel (F6), print (F7) and close (Esc).
//
//   statistics::OrderCondition c;  // the figure's scope and member
//   statistics::OpenRentDetail(c);  // a fresh dialog, modeless
// or, modal, for the goods editor:
//   auto& d = forms::Get<dlgRentSumList>();
//   d.Load();
//   d.Sp_ShowRentData(statistics::ItemCondition(goodCd));
//   d.ShowModal();
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "statistics/SalesMeasures.h"

class QLabel;
class QPushButton;
class Spread;

namespace statistics {
// Every order with a line of item `goodCd`, but reservations and cancellations.
OrderCondition ItemCondition(const QString& goodCd);
// The detail's query: its 25 columns and its bound values.
QString RentDetailSql(const OrderCondition& condition, QVariantList& params);
}  // namespace statistics

class dlgRentSumList : public Form {
  Q_OBJECT
 public:
  dlgRentSumList();

  // Lists the orders of `condition` (every value bound), with the totals row.
  void Sp_ShowRentData(const statistics::OrderCondition& condition);
  void BtnFunc_Click(int index);  // 1 close, 3 Excel, 4 print
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* PLTitle;
  Spread* fpSpreadRent;
  ControlArray<QPushButton> BtnFunc;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void showEvent(QShowEvent* e) override;

 private:
  void InitRentGrid();
};
