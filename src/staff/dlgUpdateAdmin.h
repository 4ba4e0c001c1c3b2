// The editor of one staff record: a checked login ID, the password twice
// (stored as a hash), role, state and branch; a new staff member gets one
// rights row per module in the same transaction.
#pragma once
#include "staff/StaffEditor.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class dlgUpdateAdmin : public StaffEditor {
  Q_OBJECT
 public:
  dlgUpdateAdmin();

  // Loads one staff record for an edit.
  void Sp_GetAdmin(qint32 nAdminCd);

  void BtnFunc_Click(int index);
  void BtnLoginIDCheck_Click();
  void BtnSerchJuSo_Click();

  // txtUpdate: 0 staff number ... 13 e-mail; the memo txtUpdate14 has
  // several lines.
  QPlainTextEdit* txtUpdate14;
  // BtnFunc: 0 save, 1 close, 2 rights.
  QComboBox* CbAdminUse;
  QComboBox* CbApprove;
  QComboBox* CbAgent;
  // Tag: the last login ID found free, or on an edit the stored one.
  QPushButton* BtnLoginIDCheck;
  QPushButton* BtnSerchJuSo;

 protected:
  void Form_Load() override;

 private:
  void Save() override;
  void OnEnter(int index) override;
  void FieldTyped(int index) override;
  bool WriteRecord();
  bool InsertRecord(const QVariantList& values, const QString& role);
  void OpenRights();
  bool OwnRecordOfUser() const;
  QString CheckMark() const;
  void SetCheckMark(const QString& id);

  qint32 loadedCd_ = 0;  // the record loaded by Sp_GetAdmin
};
