// The editor of one work-schedule entry: date and time, all users or
// personal, subject, content, result and whether it is confirmed. The
// work-schedule calendar opens it and is refreshed after each save.
//
// New entry: Load(), the date field := the calendar's date, pboolAdd = true,
// ShowModal(). Edit: Load(), pboolAdd = false, Sp_GetMonth(key) and, when it
// found the entry, ShowModal().
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class dlgUpdateMonth : public Form {
  Q_OBJECT
 public:
  dlgUpdateMonth();

  bool pboolAdd = true;
  // Loads the entry; false (said) when it has gone or cannot be read.
  bool Sp_GetMonth(int nMonthCd);
  // 0 save, 1 close.
  void BtnFunc_Click(int Index);

  ControlArray<DTPicker> DTPMonthDt;       // 0 date, 1 time
  ControlArray<QRadioButton> OptType;      // 0 "전체일정", 1 "개인일정"
  ControlArray<QRadioButton> OptAlType;    // 0 "안함", 1 "확인"
  ControlArray<QLineEdit> txtUpdate;       // 1 subject (Tag: the key being edited)
  QPlainTextEdit* txtUpdate2;              // content
  QPlainTextEdit* txtUpdate3;              // result
  ControlArray<QFrame> PLtxtBack;          // 1, 2, 3
  ControlArray<QLabel> LblTitle;
  ControlArray<QPushButton> BtnFunc;

  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Save();
  void KeepMemoWithin(QPlainTextEdit* box);
  QString key_;
};
