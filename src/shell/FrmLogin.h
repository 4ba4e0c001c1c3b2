// The login window: checks the ID and password against the staff table,
// records the login, loads the settings and the user's rights and opens the
// start screen.
//
// Passwords in Admin.Passwd are argon2id hashes; a value stored in clear by
// an older store is compared as it is and replaced by its hash once the login
// has succeeded. The built-in master login is configured by the installation
// settings MasterLoginId and MasterLoginPassword (a hash); without both there
// is none.
#pragma once
#include "platform/forms/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmLogin : public Form {
  Q_OBJECT
 public:
  FrmLogin();

  QFrame* BgGround;
  QFrame* PicLogin;
  QFrame* PlLoginID;
  QFrame* PlLoginPasswd;
  QLineEdit* txtLoginID;
  QLineEdit* txtLoginPasswd;
  QCheckBox* ChkLoginID;
  QPushButton* BtnLogin;
  QFrame* PLBuutonBar;
  QPushButton* BtnMainFunc;
  QFrame* PLBanner;
  QLabel* lblVersion;
  QLabel* Label1;
  QLabel* Label5;
  QLabel* Label6;

  void BtnLogin_Click();
  void BtnMainFunc_Click();
  void PLBanner_Click();

  // The text of the reminder of unconfirmed schedule entries (empty for none);
  // reads the open tenant connection.
  static QString ScheduleReminderText();

 protected:
  void Form_FirstActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Refuse(const QString& text, int icon);
  void MasterLogin();
  bool IsMasterLogin(const QString& id, const QString& password) const;
  void OpenStartScreen();
  void FocusTint(QLineEdit* box, QFrame* panel, bool focused);
};
