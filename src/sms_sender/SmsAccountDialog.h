// The frame of both senders' account settings dialogs: a column of text
// boxes txtUpdate(first..last) on tinted panels, the save and close buttons
// under them, and their keys.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "sms_sender/SmsDialogParts.h"

#include <QList>

class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class SmsAccountDialog : public Form {
 public:
  // 0 saves (the required fields checked first), 1 closes; nothing while busy.
  void BtnFunc_Click(int index);
  // F12 saves, Esc closes, Enter walks the fields.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // The fields' own keys: Enter as above, the arrows walk between them and
  // from the last one to the save button.
  bool eventFilter(QObject* watched, QEvent* e) override;

  QFrame* Picture1;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QPushButton> BtnFunc;

 protected:
  // Enter in the last field saves where `enterInLastSaves`; else the last
  // field keeps the focus.
  SmsAccountDialog(int first, int last, bool enterInLastSaves);

  // Field `index` at `row` of `grid`, in column 1: its panel and its box at
  // least `minWidth` wide, tinted while it has the focus.
  QLineEdit* AddField(QGridLayout* grid, int index, int row, int minWidth);
  // "저장(F12)" and "취소(ESC)" at the right of a row under `root`; F12
  // anywhere in the dialog saves.
  void AddButtons(QVBoxLayout* root);

  // The fields the save checks, in order.
  virtual QList<SmsAccountField> AccountFields() const = 0;
  // The save after the check: the write, its message, the close.
  virtual void SaveAccount() = 0;

 private:
  const int first_, last_;
  const bool enterInLastSaves_;
};
