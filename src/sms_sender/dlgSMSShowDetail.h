// One queued message of the licensee: its state, recipient, time, the
// carrier's reason when it failed, and its text; a reservation can be
// cancelled from here.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <optional>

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
  // 0 cancels the reservation: the window closes, the result is told and
  // the history searched again. 1 closes.
  void BtnSendS_Click(int index);
  // F12 cancels, Esc closes (not while busy).
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QFrame* Picture1;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QLabel> LblSendSMS;
  QLabel* LblTmpContent;
  ControlArray<QPushButton> BtnSendS;

 protected:
  // The message's state (its key as the Tag), name, number and send time.
  void ShowMessage(const QString& state, const QString& key, const QString& name, const QString& number,
                   const QString& sendTime);
  // The refusal of a cancel of a message that is no longer reserved.
  virtual void RefuseCancel();
  // The cancel of the shown reservation: whether it was cancelled; nothing
  // when it could not be tried (that was told), and the window stays.
  virtual std::optional<bool> CancelShown();
};
