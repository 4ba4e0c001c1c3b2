// Adds one discount rate for a customer level.
#pragma once
#include "codes/RateEditor.h"

class QComboBox;
class QLineEdit;

class dlgUpdateDiscount1 : public RateEditor {
  Q_OBJECT
 public:
  dlgUpdateDiscount1();

  QComboBox* CbGoods;                 // the customer level
  ControlArray<QLineEdit> txtUpdate;  // 0 the rate
  QComboBox* CbCnt;                   // the priority

 protected:
  void Form_Load() override;
  void Save() override;
};
