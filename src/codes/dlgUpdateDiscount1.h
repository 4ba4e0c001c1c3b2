// Adds one discount rate for a customer level.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgUpdateDiscount1 : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  dlgUpdateDiscount1();

  bool pboolAdd = false;

  QComboBox* CbGoods;                     // the customer level
  ControlArray<QLineEdit> txtUpdate;      // 0 the rate
  QComboBox* CbCnt;                       // the priority
  ControlArray<QRadioButton> OptUseType;  // 1 " 사  용", 0 " 안  함"
  ControlArray<QPushButton> BtnFunc;      // 0 save, 1 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;

 private:
  void Save();
};
