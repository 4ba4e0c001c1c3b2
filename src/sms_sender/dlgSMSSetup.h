// The licensee's SMS account on the hosted database: the sender name, the
// callback number and the fax number that recipients see.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFrame;
class QLineEdit;
class QPushButton;

class dlgSMSSetup : public Form {
  Q_OBJECT
 public:
  dlgSMSSetup();

  void BtnFunc_Click(int index);  // 0 save, 1 close
  // F12 saves, Esc closes, Enter walks the fields and saves in the last.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // The fields' own keys: Enter as above, the arrows walk between them.
  bool eventFilter(QObject* watched, QEvent* e) override;

  QFrame* Picture1;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QPushButton> BtnFunc;

 protected:
  void Form_FirstActivate() override;
};
