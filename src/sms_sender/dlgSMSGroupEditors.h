// The address book's two editors: a group's name, and a member's group, name
// and mobile number. After a save each closes and reloads the address book.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Mobile prefixes the member editor accepts, and the shortest number (dashes
// counting).
bool SmsMemberPhoneAccepted(const QString& phone);

class dlgSMSGroupMst : public Form {
  Q_OBJECT
 public:
  dlgSMSGroupMst();
  bool pboolAdd = true;
  // An edit: the group's name and key (the key in the Tag of txtGroupNm).
  void SetGroup(const QString& name, const QString& key);
  void BtnFunc_Click(int index);  // 0 save, 1 close
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QFrame* Picture1;
  ControlArray<QLabel> lblTitle;
  ControlArray<QPushButton> BtnTopFunc;
  QLineEdit* txtGroupNm;
  ControlArray<QPushButton> BtnFunc;

 private:
  void Save();
};

class dlgSMSGroupSub : public Form {
  Q_OBJECT
 public:
  dlgSMSGroupSub();
  bool pboolAdd = true;
  // An edit: reads the member `key` into the fields, its own group first.
  void GetGroupSubData(const QString& key);
  void BtnFunc_Click(int index);  // 0 save, 1 close
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QFrame* Picture1;
  ControlArray<QLabel> lblTitle1;
  ControlArray<QPushButton> BtnTopFunc;
  QComboBox* CbGroup;
  ControlArray<QLabel> lblTitle;
  ControlArray<QLineEdit> txtGroupSub;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QPushButton> BtnFunc;

 protected:
  void Form_Load() override;
  // Enter in the group combo goes to the name; the arrows leave a box at its
  // ends for the field before or after.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Save();
};
