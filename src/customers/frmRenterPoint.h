// The point history: every point entry with its customer, newest first,
// narrowed by name, phone or remark, kind and a date range, with the sums of
// earned and used points.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmRenterPoint : public Form {
  Q_OBJECT
 public:
  frmRenterPoint();

  // The search with the bar as it stands; the customer editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void Tab_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  ControlArray<QComboBox> CbPayType;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  ControlArray<QLabel> PlMain;
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void SetSpreadLayout();
  void LoadPointList();
  void SetMonth();

  int activations_ = 0;
};
