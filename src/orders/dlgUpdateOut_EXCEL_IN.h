// The return list of an order ("입고대장 확인"): a sheet of returned goods
// matched with the order's goods lines by serial number or bar code, and the
// check that every line came back with its own bar code. Stores nothing.
#pragma once
#include "orders/ExcelListDialog.h"

class dlgUpdateOut_EXCEL_IN : public ExcelListDialog {
  Q_OBJECT
 public:
  dlgUpdateOut_EXCEL_IN();

  void fpSpread_KeyDown(int& keyCode) override;

 protected:
  void InitListGrid() override;
  bool TakeSheet() override;
  QString ReadMessage() const override;
  void Start() override;
};
