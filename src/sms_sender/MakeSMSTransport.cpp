/*
 * Sends the messages of a compose view: the button handler checks the reservation, reloads the
 * account, runs the per-person or the group walk and sums up the result in one box. Both walks go
 * through RunSend, which opens the SMS database, holds the busy flag and feeds the progress
 * display, so a walk differs just in its grid and message. Outcomes travel in SmsSendOutcome,
 * where `stopped` means an error ended the send and a failure count means rows were passed over.
 */
#include "sms_sender/MakeSMSTransport.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModVendorDb.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/SmsDialogFrame.h"
#include "sms_sender/SmsSend.h"
#include "sms_sender/frmSMSMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

FORM_FACTORY(MakeSMSTransport);

namespace {

using namespace vb;

QString SmsTransportCount(int n) { return decimal::Decimal::FromInt(n).ToGrouped(true); }

}  // namespace

MakeSMSTransport::MakeSMSTransport()
    : SmsTransportDialog(QStringLiteral("MakeSMSTransport"), QString(), QStringLiteral("취소(ESC)"), false) {
  setWindowFlag(Qt::Tool, true);  // not in the task bar
}

void MakeSMSTransport::Form_Activate() {
  // The first activation alone writes the grouped count; later ones leave the label as it is.
  // RunSend reuses this text as the target count in the status line.
  if (activations_++ == 0)
    LblSendSMS(0)->setText(decimal::Decimal::FromInt(LblSendSMS(0)->property("Tag").toInt()).ToGrouped(false));
}

bool MakeSMSTransport::CheckReservation() { return CheckSmsReservation(Body(), QStringLiteral("문자메시지 발송시간")); }

QString MakeSMSTransport::SendTimeText() const {
  // Empty text means send at once. Otherwise the first two characters of each list entry are the
  // digits: 2026-05-14 with "14시" and "20분" gives "2026-05-14 14:20".
  if (!ChkTime->isChecked()) return QString();
  return DTPicker1->Date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + CbTime->currentText().left(2) + u':' +
         CbMintue->currentText().left(2);
}

void MakeSMSTransport::ShowCounts() { ShowSmsTransportCounts(Body(), success_, failure_, true); }

void MakeSMSTransport::BtnSendS_Click(int index) {
  // Tested before the index, so the close button does nothing either while a send is running.
  if (gBusy) return;
  if (index != 0) {
    Unload();
    return;
  }
  // A refused time returns without unloading, so the user can correct it and press send again.
  if (!CheckReservation()) return;
  // The compose views the send reads; without the main window there is nothing to send.
  frmSMSMain* main = forms::Existing<frmSMSMain>();
  if (!main) {
    Unload();
    return;
  }
  // A reload that failed has been reported: the SMS database is out of
  // reach, and the send stops there without a second box.
  const bool reached = LoadSMSAccount();
  SmsSendOutcome out;
  out.stopped = !reached;
  if (reached) out = p_SendType != 0 ? RunGroupSend(*main) : RunPerSend(*main);
  success_ = out.success;
  failure_ = out.failure;
  if (reached && out.stopped) DBErrorShow(out.errorNumber, out.errorText);
  Unload();

  QString text;
  int icon = vbCritical;
  // Tested first, so a stopped send gets this text whatever its counts say, and no unsent list is
  // added to it.
  if (out.stopped) {
    text = QStringLiteral("전송실패 : 오류로 전송을 중단하여 전송된 문자메시지가 없습니다.");
  } else if (out.success <= 0) {
    text = QStringLiteral("전송실패 : 전송된 문자메시지가 없습니다. 핸드폰번호가 없거나 잘못된 형식입니다.");
  } else {
    text = QStringLiteral("전송완료 : 정상적으로 문자 메시지가 전송 되었습니다.");
    icon = vbInformation;
  }
  if (!out.stopped) text += SmsUnsentList(QStringLiteral("※ 미발송 : "), out.unsent);
  MsgBox(text, vbOKOnly + icon, QStringLiteral("문자메시지"));
  if (!out.stopped) LoadSMSAccount();
}

SmsSendOutcome MakeSMSTransport::RunPerSend(frmSMSMain& main) {
  const QString message = main.TxtPerSendMsg->toPlainText(), callback = main.txtSendNo->text().trimmed();
  // Capturing by reference holds because RunSend calls the walk before it returns.
  return RunSend([&](adodb::Connection& conn, const QString& sendTime, const SmsSendProgress& progress) {
    return SendPerSendGrid(conn, main.fpSpread, message, callback, sendTime, progress);
  });
}

SmsSendOutcome MakeSMSTransport::RunGroupSend(frmSMSMain& main) {
  const QString message = main.TxtGroupSendMsg->toPlainText();
  return RunSend([&](adodb::Connection& conn, const QString& sendTime, const SmsSendProgress& progress) {
    return SendGroupGrid(conn, main.fpSpreadGroupSend, message, sendTime, progress);
  });
}

SmsSendOutcome MakeSMSTransport::RunSend(const SmsWalk& walk) {
  const QString sendTime = SendTimeText();
  const QString targets = LblSendSMS(0)->text();
  SmsSendOutcome out;
  BusyGuard busy(this);
  success_ = failure_ = 0;
  // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy indicator
  // instead of progress.
  PB->setMaximum(qMax(1, LblSendSMS(0)->property("Tag").toInt()));
  PB->setValue(0);
  std::unique_ptr<adodb::Connection> conn;
  // The second attempt runs only if the first one threw. A first failure leaves `stopped` set in
  // `out`, but the walk's own outcome replaces it once a connection is there.
  for (int attempt = 0; attempt < 2 && !conn; ++attempt) {
    try {
      conn = OpenSmsDb();
    } catch (const adodb::DbError& e) {
      out.stopped = true;
      out.errorNumber = e.Number();
      out.errorText = e.Description();
    }
  }
  if (!conn) return out;
  // The labels are repainted now and then, and after the last row.
  QElapsedTimer painted;
  painted.start();
  const auto show = [&](const SmsSendOutcome& now) {
    success_ = now.success;
    failure_ = now.failure;
    lblStatus->setText(QStringLiteral("총 발송대상 : ") + targets + QStringLiteral("건 / 현 발송건수 : ") +
                       SmsTransportCount(now.processed) + QStringLiteral("건"));
    PB->setValue(qMin(now.processed, PB->maximum()));
    ShowCounts();
  };
  out = walk(*conn, sendTime, [&](const SmsSendOutcome& now) {
    // At most one repaint in 100 ms, so that a long list is not slowed by drawing. Rows skipped
    // here are made good by the final show(out).
    if (painted.elapsed() < 100) return;
    show(now);
    lblStatus->repaint();
    PB->repaint();
    painted.restart();
  });
  show(out);
  return out;
}
