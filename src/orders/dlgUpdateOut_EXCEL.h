// The dispatch list of an order ("출고대장 반영"): the serial numbers of the
// goods handed out, read from a sheet whose data rows follow the order's
// goods lines, stored in the order's lines in one transaction.
#pragma once
#include "orders/ExcelListDialog.h"

#include <QList>
#include <QPair>

class dlgUpdateOut_EXCEL : public ExcelListDialog {
  Q_OBJECT
 public:
  dlgUpdateOut_EXCEL();

  void fpSpread_KeyDown(int& keyCode) override;

  // The width of RentOrderSub.RSerialNo as the database declares it, on
  // the open connection.
  static int SerialWidth();

 protected:
  void InitListGrid() override;
  bool TakeSheet() override;
  QString ReadMessage() const override;
  void Start() override;

 private:
  bool SaveSerials();
  QString UnsavedLines(const QList<QPair<qint64, QString>>& stored) const;
  void ShowSerialsOnOrderForm();
};
