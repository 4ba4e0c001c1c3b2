// Quorrel's account settings: the web service's ID, password and domain,
// and the callback number and name, in the tenant's one SMSSetup row.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorrel {

class dlgSMSSetup : public Form {
  Q_OBJECT
 public:
  dlgSMSSetup();

  void BtnFunc_Click(int index);  // 0 save, 1 close
  // F12 saves, Esc closes, Enter walks the fields (not from the last).
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  QFrame* Picture1;
  ControlArray<QLabel> lblTitle1;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QLabel> lblTitle;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QLabel> Label1;
  // The stored automatic-send flags, kept as they are (not shown).
  ControlArray<QCheckBox> ChkOption;
  ControlArray<QPushButton> BtnFunc;

 protected:
  void Form_FirstActivate() override;
};

}  // namespace quorrel
