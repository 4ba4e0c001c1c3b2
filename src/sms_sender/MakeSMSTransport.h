// The send dialog of the SMS sender's compose views: at once or reserved,
// it queues one message per recipient of the view's grid and reports the
// outcome in one box.
#pragma once
#include "platform/db/Ado.h"
#include "sms_sender/SmsSend.h"
#include "sms_sender/SmsTransportDialog.h"

#include <functional>

class frmSMSMain;

class MakeSMSTransport : public SmsTransportDialog {
  Q_OBJECT
 public:
  MakeSMSTransport();

  // Set by the opener: 0 the per-person view, any other value the group view.
  int p_SendType = 0;

  void BtnSendS_Click(int index) override;  // 0 send, 1 close

 protected:
  void Form_Activate() override;

 private:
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
};
