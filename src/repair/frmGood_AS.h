// The repair case list ("수리관리"): the cases by status tab, text, period,
// branch and item with the customer and the item of each, under fourteen
// counters; from it cases are received, opened, deleted, exported, printed
// and receipted, and their customers texted or mailed.
#pragma once
#include "core/ListFrame.h"

#include <QPixmap>

class EditorForm;

class frmGood_AS : public ListFrame {
  Q_OBJECT
 public:
  frmGood_AS();

  // BtnFunc: 0 new, 1 edit, 2 delete, 3 Excel, 4 print, 5 close, 6 receipt, 7 SMS, 8 e-mail.
  void CbType_Click();
  void fpSpread_DblClick(int col, int row);

  // PlMain: the counters 0-13.
  QComboBox* CbType;
  QComboBox* CbSerchType;
  // The badges of column 5: 0-4 by status, 5 an open case of an earlier
  // day; imgCheck an open case of today.
  QList<QPixmap> imgAsStatus;
  QPixmap imgCheck;

 protected:
  void LoadFilters() override;
  void SearchList() override;
  // The counters' and the list's rights are checked by the search itself.
  bool MayList() const override { return true; }

 private:
  void ShowCounters(const QString& today);
  bool ActiveCase(QString* key, const QString& text, const QString& title, int icon);
  void ConnectEditor(EditorForm& editor);
  void AddCase();
  void EditCase();
  void DeleteCase();
  void PrintCaseReceipt();
  void TextCustomers();
  void MailCustomers();
};
