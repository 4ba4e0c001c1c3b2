// The send dialog of the SMS sender's compose views: at once or reserved,
// it queues one message per recipient of the view's grid and reports the
// outcome in one box.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include "platform/db/Ado.h"
#include "sms_sender/SmsSend.h"

#include <functional>

class DTPicker;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
struct SmsTransportBody;
class frmSMSMain;

class MakeSMSTransport : public Form {
  Q_OBJECT
 public:
  MakeSMSTransport();

  // Set by the opener: 0 the per-person view, any other value the group view.
  int p_SendType = 0;
  // The number of targets, as text, in the tag and the caption of
  // LblSendSMS(0), and the status line.
  void SetTargets(int targets);

  void ChkTime_Click();
  void BtnSendS_Click(int index);  // 0 send, 1 close
  // F12 sends, Esc closes (not while busy).
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  int SuccessCount() const { return success_; }
  int FailureCount() const { return failure_; }

  QFrame* Picture1;
  ControlArray<QLabel> lblTitle;
  ControlArray<QPushButton> BtnTopFunc;
  QLabel* lblStatus;
  QProgressBar* PB;
  ControlArray<QLabel> LblSendSMS;
  QCheckBox* ChkTime;
  DTPicker* DTPicker1;
  QComboBox* CbTime;
  QComboBox* CbMintue;
  ControlArray<QPushButton> BtnSendS;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  SmsTransportBody Body();
  // The picked moment, or a refusal shown with the focus on its control.
  bool CheckReservation();
  QString SendTimeText() const;
  void ShowCounts();
  // The walks over the view's grid; the send time and the connection come
  // from RunSend, which also keeps the busy flag and shows the progress.
  SmsSendOutcome RunPerSend(frmSMSMain& main);
  SmsSendOutcome RunGroupSend(frmSMSMain& main);
  using SmsWalk = std::function<SmsSendOutcome(adodb::Connection&, const QString& sendTime, const SmsSendProgress&)>;
  SmsSendOutcome RunSend(const SmsWalk& walk);

  int success_ = 0, failure_ = 0;
  int activations_ = 0;
};
