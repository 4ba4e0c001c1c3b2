// Quorrel's send dialog: one web-service call per recipient of the
// per-person grid, at once or reserved, or one cancel per ticked row of the
// history, with three counters and one closing box.
#pragma once
#include "sms_sender/SmsTransportDialog.h"

#include <QStringList>

namespace quorrel {

class MakeSMSTransport : public SmsTransportDialog {
  Q_OBJECT
 public:
  MakeSMSTransport();

  // Set by the opener: empty to send, "DEL" to cancel; anything else makes
  // the send button do nothing.
  QString pType;

  void BtnSendS_Click(int index) override;  // 0 run, 1 close
  // The runs; their counts stay in SuccessCount / FailureCount.
  void SendSMSList();
  void CancelSMSList();

 protected:
  void Form_Activate() override;
  QString RunWord() const override;

 private:
  bool CancelMode() const { return pType == QLatin1String("DEL"); }
  bool CheckReservation();
  QString ReservedMoment() const;
  void ShowCounts();
  void ShowProcessed(int processed);
  // The run's database and client, each with one retry; and their release.
  void BeginRun();
  void EndRun();
  // "name number", with " (응답없음)" when the service did not answer.
  void NoteNotDone(const QString& name, const QString& number, bool unanswered);
  // A call that failed: counted and noted. True when the service stopped
  // answering, so the rest are not tried.
  bool NoteFailure(const QString& name, const QString& number);

  QStringList notDone_;
  QString serviceProblem_;  // the service refused or out of reach at the run's start
};

// The dialog (made on first use), shown modally in send or cancel mode with
// `targets`; returns when it has closed.
void OpenSendDialog(int targets);
void OpenCancelDialog(int targets);

// Quorrel's dialogs under the shared names, in place of Pelliset's.
void RegisterQuorrelForms();

}  // namespace quorrel
