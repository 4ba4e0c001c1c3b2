// Sub-persons of one customer: the staff of a firm or the people who may
// stand as its guarantor. The list opens from the customer editor; closing it
// refills the editor's guarantor combo. The editor dialog enters a new
// sub-person or changes one.
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QString>
#include <functional>

class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Spread;

class dlgUpdateCustomerSub : public Form {
  Q_OBJECT
 public:
  dlgUpdateCustomerSub();

  int pCustCd = 0;
  QString pCustNm;
  // Run once when the list closes: the opener refreshes what it shows of
  // the sub-persons.
  std::function<void()> onClosed;
  // (Re)loads the grid with the sub-persons of pCustCd.
  Q_INVOKABLE void Sp_GetCustomerSub();

  QLabel* PLTitle;
  QLabel* Label5;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;  // 0 new, 1 edit, 2 delete, 3 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void OpenEditor(bool add, const QString& key);
  void DeleteSelected();
  QString SelectedKey() const;
};

class dlgUpdateCustomerSubAction : public Form {
  Q_OBJECT
 public:
  dlgUpdateCustomerSubAction();

  bool pboolAdd = true;
  QString pFrm;
  // The sub-person edited (its CustSub; empty for a new one) and its owner's CustCd.
  EditedRecord record;
  QString ownerKey;
  // `opener` hears of each save (OpenerLink) while `name` is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);
  // Loads one sub-person into the fields.
  void Sp_GetCustomerSub(int nCustSub);

  QLabel* Label6;
  QLabel* Label5;
  QLabel* LblKey;
  QLabel* PLGoodNm;  // the owner's display name
  ControlArray<QLabel> LblTitle;
  ControlArray<QLineEdit> txtUpdate;  // 0 name, 1 ID number, 2 department, 3 telephone, 4 mobile
  QPlainTextEdit* txtUpdate5;         // remark
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Change(int index);
  void Save();
  int mChanging = 0;
  OpenerLink link_;

 signals:
  // A save of the sub-person `key` is done.
  void saved(const QString& key);
};
