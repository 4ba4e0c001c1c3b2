// The repair case list ("수리관리"): the cases by status tab, text, period,
// branch and item with the customer and the item of each, under fourteen
// counters; from it cases are received, opened, deleted, exported, printed
// and receipted, and their customers texted or mailed.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmGood_AS : public Form {
  Q_OBJECT
 public:
  frmGood_AS();

  // The refresh; the repair case editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 new, 1 edit, 2 delete, 3 Excel, 4 print, 5 close, 6 receipt, 7 SMS, 8 e-mail.
  void BtnFunc_Click(int index);
  void CbType_Click();
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QLabel> PlMain;  // the counters 0-13
  QComboBox* CbAgent;
  QComboBox* CbDays;
  ControlArray<QDateEdit> DtpDt;
  QComboBox* CbType;
  QComboBox* CbSerchType;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;
  // The badges of column 5: 0-4 by status, 5 an open case of an earlier
  // day; imgCheck an open case of today.
  QList<QPixmap> imgAsStatus;
  QPixmap imgCheck;

  int ActivateCount = 0;
  // The key of the case last opened: each refresh makes its row active again.
  QString EditKey;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void InitCaseGrid();
  void LoadCaseList();
  void ShowCounters(const QString& today);
  void RestoreActiveRow();
  bool ActiveCase(QString* key, const QString& text, const QString& title, int icon);
  void EditCase();
  void DeleteCase();
};
