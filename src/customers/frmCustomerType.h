// The customers of one level: nType 0 the monthly flat-rate customers
// (level 53), nType 1 the coupon customers (level 54), with their tabs by
// pay day or coupon, two counters and the commands of the customer list.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class DTPicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmCustomerType : public Form {
  Q_OBJECT
  Q_PROPERTY(int nType MEMBER nType)
 public:
  frmCustomerType();

  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void Grid_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  int nType = 0;
  QString sModuleCd;
  int nSelRow = 0;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;
  ::TabControl* TabControl;
  Spread* fpSpread;
  Spread* PLViewMac;
  QCheckBox* ChkView;
  QCheckBox* CheckBox1;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QComboBox* CbStatus;
  QComboBox* CbCorpType;
  QComboBox* CbTaxType;
  QPushButton* BtnSerch;
  QLabel* DataLoading;
  QList<QPixmap> ImgStatus;
  QStringList tabValues;  // the filter value of tab n at n - 1

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void FromMode();
  void SetSpreadLayout();
  void RunQuery();
  int Columns() const { return nType == 0 ? 37 : 29; }
};
