// The editor of one entry of the bad-customer list on the vendor's central
// database: a new entry, or one that this licensee registered.
#pragma once
#include "core/EditorForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgUpdateBlacklist : public EditorForm {
  Q_OBJECT

 public:
  dlgUpdateBlacklist();

  // Loads the entry; its key then stands in record.key. A row that is gone,
  // or that may not be changed here, is reported and leaves the key empty,
  // and the opener does not show the editor.
  Q_INVOKABLE void Sp_GetCustomerSub(qint32 key);

  QLabel* LblKey;
  ControlArray<QLabel> LblTitle;
  ControlArray<QLineEdit> txtUpdate;  // 0 name, 1 resident number, 2 phone, 3 registered by
  QPlainTextEdit* txtUpdate4;         // the reason
  ControlArray<QFrame> PLtxtBack;

 protected:
  void Form_Load() override;

 private:
  void Changed(int index);
  void KeyPress(int index, int& keyAscii);
  bool CheckRecord() override;
  bool OpenDatabase() override;
  bool WriteRecord() override;
  void SayNotWritten() override;
  void SaySaved() override;

  QString refusal_;  // why the write left another licensee's row as it was

  QString juminShown_;  // the resident number as the mask last wrote it
};
