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

  // The window refreshed after a save; empty: the bad-customer list.

  // Loads the entry; its key then stands in the Tag of LblKey. A row that is
  // gone, or that may not be changed here, is reported and leaves the Tag
  // empty, and the opener does not show the editor.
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
  void Save() override;
  bool SaveBlacklist();

  QString juminShown_;  // the resident number as the mask last wrote it
};
