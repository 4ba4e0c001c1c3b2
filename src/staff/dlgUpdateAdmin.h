// The editor of one staff record: a checked login ID, the password twice
// (stored as a hash), role, state and branch; a new staff member gets one
// rights row per module in the same transaction.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class dlgUpdateAdmin : public Form {
  Q_OBJECT
 public:
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)

 public:
  dlgUpdateAdmin();

  // True for a new record; set by the opener before it uses the form.
  bool pboolAdd = true;
  // Loads one staff record for an edit.
  void Sp_GetAdmin(qint32 nAdminCd);

  void BtnFunc_Click(int index);
  void BtnLoginIDCheck_Click();
  void BtnSerchJuSo_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // 0 staff number ... 13 e-mail; the memo (14) is txtMemo.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtMemo;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;
  QLabel* PLTitle;
  QComboBox* CbAdminUse;
  QComboBox* CbApprove;
  QComboBox* CbAgent;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close, 2 rights
  // Tag: the last login ID found free, or on an edit the stored one.
  QPushButton* BtnLoginIDCheck;
  QPushButton* BtnSerchJuSo;

 protected:
  void Form_Load() override;

 private:
  void Save();
  bool WriteRecord();
  bool InsertRecord(const QVariantList& values, const QString& role);
  void OpenRights();
  void OnEnter(int index);
  bool OwnRecordOfUser() const;
  QString CheckMark() const;
  void SetCheckMark(const QString& id);

  qint32 loadedCd_ = 0;  // the record loaded by Sp_GetAdmin
};
