// Adds one discount period: a name, a first and a last day and a rate.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgUpdateDiscount2 : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  dlgUpdateDiscount2();

  bool pboolAdd = false;

  ControlArray<QLineEdit> txtUpdate;      // 0 the description, 1 the rate
  ControlArray<DTPicker> DTPicker1;       // 0 first day, 1 last day
  ControlArray<QRadioButton> OptUseType;  // 1 " 사  용", 0 " 안  함"
  ControlArray<QPushButton> BtnFunc;      // 0 save, 1 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;

 private:
  void Save();
};
