// The bad-customer list of the vendor's central database, shared by every
// licensee: two counters, a search bar and the entries of all trades.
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

class frmBlacklist : public Form {
  Q_OBJECT
 public:
  frmBlacklist();

  // Counters and rows; the editor calls it after each save.
  Q_INVOKABLE void BtnSerch_Click();

  void BtnFunc_Click(int index);  // 0 new, 1 change, 5 close
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // 0 all, 1 this trade
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  Spread* fpSpread;

 protected:
  void Form_Load() override;

 private:
  void LoadBlacklist();
  void EditEntry();
};
