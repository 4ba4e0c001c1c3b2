// The cash book list: the entries of a period by kind, account item, payment
// means, branch and text, with the balance of each payment means beside it
// and a totals row under it; entries are added, opened and deleted from here,
// except those that a rental payment or a trade holds.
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

class frmCashPayment : public Form {
  Q_OBJECT
 public:
  frmCashPayment();

  // The refresh with the filters on screen; the entry editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void CbCashType_Click(int index);
  void TabControl_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QLabel> PlMain;  // 0 the help bar, 1 the balance of each payment means
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  ControlArray<QComboBox> CbCashType;  // 0 category, 1 account item
  QComboBox* CbCashPayType;
  QComboBox* CbAgent;
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void SetupCashListGrid();
  void LoadCashList();
  void ShowBalances(const QStringList& periodConds, const QVariantList& periodParams);
  void SelectListRow(int row);
  void OpenEditor();
  void DeleteEntry();
  // Rows of entries, without the totals row.
  int EntryRows() const;

  int activations_ = 0;
  int rememberedRow_ = 0;
};
