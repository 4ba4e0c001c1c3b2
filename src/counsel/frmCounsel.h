// The consultation log: the inquiries taken from customers and how they were
// handled, searched by text, state, staff, subject, result and dates, with
// six counters over the listed rows and the commands on them.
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

class frmCounsel : public Form {
  Q_OBJECT
 public:
  frmCounsel();

  // The search; the editor calls it after every save attempt.
  Q_INVOKABLE void BtnSerch_Click();
  // Applies the column flags of RurEzez.ini (VIEW, COUNSEL).
  Q_INVOKABLE void UseColView();

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // 0 all, 1 last month, 2 this month, 3 today, 4 received, 5 completed
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbAdmin;
  QComboBox* CbCounsel;
  QComboBox* CbResult;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void LoadList();
  void QueryList();
  void RestoreActiveRow();
  void EditCounsel();
  void DeleteCounsel();
};
