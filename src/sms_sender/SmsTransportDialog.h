// The frame of both senders' send dialogs: the title bar, the status line,
// the progress bar, the three counters, the reservation row and the run and
// close buttons; F12 runs and Esc closes, not while busy.
#pragma once
#include "sms_sender/SmsDialogFrame.h"

class SmsTransportDialog : public Form {
 public:
  // The number of targets, as text, in the tag and the caption of
  // LblSendSMS(0), and the status line.
  void SetTargets(int targets);

  void ChkTime_Click();
  virtual void BtnSendS_Click(int index) = 0;  // 0 run, 1 close
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  int SuccessCount() const { return success_; }
  int FailureCount() const { return failure_; }

  QFrame* Picture1;
  ControlArray<QLabel> lblTitle;
  ControlArray<QPushButton> BtnTopFunc;
  QLabel* lblStatus;
  QProgressBar* PB;
  ControlArray<QLabel> Label1;  // the counters' captions
  ControlArray<QLabel> LblSendSMS;
  QCheckBox* ChkTime;
  DTPicker* DTPicker1;
  QComboBox* CbTime;
  QComboBox* CbMintue;
  ControlArray<QPushButton> BtnSendS;

 protected:
  // The counters start at `start`; the close button reads `closeText`; the
  // buttons stand at the end of the reservation row where
  // `buttonsBesideReservation`, else in a row of their own under it.
  SmsTransportDialog(const QString& name, const QString& start, const QString& closeText,
                     bool buttonsBesideReservation);

  void Form_Load() override;
  SmsTransportBody Body();
  // What the run does, in the status line: "발송" unless a dialog says otherwise.
  virtual QString RunWord() const;
  // "총 발송건수 : <LblSendSMS(0)>건 / 현 발송 건수 : <done>건".
  void ShowRunStatus(const QString& done);

  int success_ = 0, failure_ = 0;
  int activations_ = 0;
};
