// The trade partner list: one row per partner with its particulars and its
// trade counts, total and open balance, narrowed by a search bar and a tab
// per partner kind, with two counters and the commands on the partners.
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

class frmCompany : public Form {
  Q_OBJECT
 public:
  frmCompany();

  // The refresh; the partner editor calls it after each save.
  Q_INVOKABLE void BtnSerch_Click();
  // Applies the column flags of RurEzez.ini (VIEW, Corp).
  Q_INVOKABLE void UseColView();

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // 0 in trade, 1 stopped
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QComboBox* CbCompanyType;
  QComboBox* CbAgent;
  QComboBox* CbGoods;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

  // The grid row that the edit command last opened; 0 before the first edit.
  int nSelRow = 0;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void SetSpreadLayout();
  void LoadCompanyList();
  bool QueryCompanyList();
  void SetActiveRow();
  void EditPartner();
  void DeletePartner();
};
