// One queued message of the licensee: its state, recipient, time, the
// carrier's reason when it failed, and its text; a reservation can be
// cancelled from here.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFrame;
class QLabel;
class QPushButton;

class dlgSMSShowDetail : public Form {
  Q_OBJECT
 public:
  dlgSMSShowDetail();

  // Loads the message `key` of the month "YYYY-MM" (its send time's month).
  // The web-service sender shows its own log in the same window.
  virtual void Sp_SMSDeTail(qint32 key, const QString& yearMonth);
  virtual void BtnSendS_Click(int index);  // 0 cancel the reservation, 1 close
  // F12 cancels, Esc closes (not while busy).
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QFrame* Picture1;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QLabel> LblSendSMS;
  QLabel* LblTmpContent;
  ControlArray<QPushButton> BtnSendS;
};
