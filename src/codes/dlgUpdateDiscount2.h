// Adds one discount period: a name, a first and a last day and a rate.
#pragma once
#include "codes/RateEditor.h"

class DTPicker;
class QLineEdit;

class dlgUpdateDiscount2 : public RateEditor {
  Q_OBJECT
 public:
  dlgUpdateDiscount2();

  ControlArray<QLineEdit> txtUpdate;  // 0 the description, 1 the rate
  ControlArray<DTPicker> DTPicker1;   // 0 first day, 1 last day

 protected:
  void Form_Load() override;
  void Save() override;
};
