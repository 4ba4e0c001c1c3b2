// Quorrel's send dialog: one web-service call per recipient of the
// per-person grid, at once or reserved, or one cancel per ticked row of the
// history, with three counters and one closing box.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QStringList>

class DTPicker;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
struct SmsTransportBody;

namespace quorrel {

class MakeSMSTransport : public Form {
  Q_OBJECT
 public:
  MakeSMSTransport();

  // Set by the opener: empty to send, "DEL" to cancel; anything else makes
  // the send button do nothing.
  QString pType;
  // The total in the caption and tag of LblSendSMS(0), and the status line.
  void SetTargets(int targets);

  void ChkTime_Click();
  void BtnSendS_Click(int index);  // 0 run, 1 close
  // The runs; their counts stay in SuccessCount / FailureCount.
  void SendSMSList();
  void CancelSMSList();
  // F12 runs, Esc closes (not while busy).
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  int SuccessCount() const { return success_; }
  int FailureCount() const { return failure_; }

  QFrame* Picture1;
  ControlArray<QLabel> lblTitle;
  ControlArray<QPushButton> BtnTopFunc;
  QLabel* lblStatus;
  QProgressBar* PB;
  ControlArray<QLabel> Label1;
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

  int success_ = 0, failure_ = 0;
  int activations_ = 0;
  QStringList notDone_;
};

// The dialog (made on first use), shown modally in send or cancel mode with
// `targets`; returns when it has closed.
void OpenSendDialog(int targets);
void OpenCancelDialog(int targets);

// Quorrel's dialogs under the shared names, in place of Pelliset's.
void RegisterQuorrelForms();

}  // namespace quorrel
