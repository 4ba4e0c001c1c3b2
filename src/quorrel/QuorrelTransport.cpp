/*
 * Sends one text message per usable row of the recipients' grid, or cancels one reservation per
 * ticked row of the history, from a modal dialog that serves both. The opener sets pType and the
 * target count and shows the dialog; the run button checks the settings, runs the list and closes
 * the dialog before the closing box. BeginRun resets the counts and opens database and client, and
 * EndRun releases them. The counts, notDone_ and serviceProblem_ carry the outcome from the run to
 * the box.
 */
#include "quorrel/QuorrelTransport.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/FormFactoryOverride.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelDetail.h"
#include "quorrel/QuorrelService.h"
#include "quorrel/QuorrelSetup.h"
#include "sms_sender/SendHistory.h"
#include "sms_sender/SmsDialogFrame.h"
#include "sms_sender/SmsSend.h"
#include "sms_sender/frmSMSMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace quorrel {
namespace {

using namespace vb;

QString QuorrelCount(int n) { return decimal::Decimal::FromInt(n).ToGrouped(false); }

// A number the service is given: a mobile prefix and at least ten characters.
bool QuorrelSendable(const QString& number) { return IsMobilePhone(number) && number.size() >= 10; }

const QString kQuorrelTransportName = QStringLiteral("MakeSMSTransport");

// Needs RegisterQuorrelForms to have run: the cast succeeds only for a form made by that factory,
// and its result is dereferenced at once.
MakeSMSTransport& QuorrelTransport() {
  return *qobject_cast<MakeSMSTransport*>(forms::GetByName(kQuorrelTransportName));
}

}  // namespace

MakeSMSTransport::MakeSMSTransport()
    : SmsTransportDialog(kQuorrelTransportName, QStringLiteral("0"), QStringLiteral("닫기(ESC)"), true) {}

QString MakeSMSTransport::RunWord() const { return CancelMode() ? QStringLiteral("취소") : QStringLiteral("발송"); }

// The texts change on the first activation only, and only for a cancel. The mode is read here, so
// pType has to be set before the dialog is shown.
void MakeSMSTransport::Form_Activate() {
  if (activations_++ != 0 || !CancelMode()) return;
  SetCaption(QStringLiteral("문자메시지 예약취소"));
  lblTitle(1)->setText(QStringLiteral("문자메시지 예약취소"));
  Label1(0)->setText(QStringLiteral("취소 건수"));
  for (QWidget* w : {static_cast<QWidget*>(ChkTime), static_cast<QWidget*>(DTPicker1), static_cast<QWidget*>(CbTime),
                     static_cast<QWidget*>(CbMintue)})
    w->hide();
  BtnSendS(0)->setText(QStringLiteral("예약취소"));
}

bool MakeSMSTransport::CheckReservation() { return CheckSmsReservation(Body(), QStringLiteral("문자메세지 발송시간")); }

// An empty text means send at once. Otherwise the unit is cut off the combo texts: "14시" and "05분"
// on 14 May 2026 give "2026:05:14:14:05".
QString MakeSMSTransport::ReservedMoment() const {
  if (!ChkTime->isChecked()) return QString();
  return DTPicker1->Date().toString(QStringLiteral("yyyy:MM:dd")) + u':' + CbTime->currentText().left(2) + u':' +
         CbMintue->currentText().left(2);
}

void MakeSMSTransport::ShowCounts() { ShowSmsTransportCounts(Body(), success_, failure_, false); }

void MakeSMSTransport::ShowProcessed(int processed) {
  ShowRunStatus(QuorrelCount(processed));
  lblStatus->repaint();
}

void MakeSMSTransport::BeginRun() {
  success_ = failure_ = 0;
  notDone_.clear();
  // With a maximum of 0 Qt would show a busy indicator instead of progress, so it is at least 1.
  PB->setMaximum(qMax(1, LblSendSMS(0)->property("Tag").toInt()));
  PB->setValue(0);
  serviceProblem_.clear();
  if (!DBOpenTenant()) DBOpenTenant();
  // One retry, quietly: a service that is still refused or out of reach is
  // said once, in the run's closing box.
  if (!InitSoapClient(false) && !InitSoapClient(false)) serviceProblem_ = SmsServiceProblem();
}

void MakeSMSTransport::EndRun() {
  ReleaseSoapClient();
  DBCloseAll();
}

void MakeSMSTransport::NoteNotDone(const QString& name, const QString& number, bool unanswered) {
  notDone_ << name + u' ' + number + (unanswered ? QStringLiteral(" (응답없음)") : QString());
}

// Reads how the last call ended, so it has to run before the next call is made. Only a missing
// answer or a timeout ends the run; after a refusal the next row is still tried.
bool MakeSMSTransport::NoteFailure(const QString& name, const QString& number) {
  ++failure_;
  const SmsCallEnd end = LastSmsCallEnd();
  const bool ended = end == SmsCallEnd::NoAnswer || end == SmsCallEnd::TimedOut;
  NoteNotDone(name, number, ended);
  return ended;
}

void MakeSMSTransport::SendSMSList() {
  frmSMSMain* main = forms::Existing<frmSMSMain>();
  if (!main) return;
  BusyGuard busy(this);
  BeginRun();
  Spread* grid = main->fpSpread;
  const QString message = main->TxtPerSendMsg->toPlainText();
  const QString callback = main->txtSendNo->text();
  const QString sendTime = ReservedMoment();
  int processed = 0;
  // The service stopped answering, or was never reached: the rest are not tried.
  bool ended = !serviceProblem_.isEmpty();
  for (int r = 1; r <= grid->MaxRows(); ++r) {
    const QString name = GetCellText(grid, 2, r).trimmed(), number = GetCellText(grid, 3, r).trimmed();
    if (!grid->IsRowHidden(r) && !number.isEmpty()) {
      // From here on sendable rows are only listed for the closing box: they count neither as
      // failures nor as processed, and the bar stays where it is.
      if (ended) {
        if (QuorrelSendable(number)) NoteNotDone(name, number, false);
        continue;
      }
      if (QuorrelSendable(number)) {
        // Each row starts from the unmerged message. The name goes in last, so a placeholder
        // inside a name stays as text.
        QString text = message;
        text.replace(QStringLiteral("[보내는사람]"), gAccountOrgNm).replace(QStringLiteral("[받는사람]"), name);
        if (SendSMSWeb(name, number, callback, text, sendTime, {}, {}, {}))
          ++success_;
        else
          ended = NoteFailure(name, number);
        ShowCounts();
      }
      // Only rows holding a number count as processed.
      ShowProcessed(++processed);
    }
    // The bar follows the row, not the processed count, and Qt ignores a value above the maximum:
    // with 3 targets in 20 rows it is full from row 3.
    PB->setValue(qMin(r, PB->maximum()));
  }
  EndRun();
}

void MakeSMSTransport::CancelSMSList() {
  frmSMSMain* main = forms::Existing<frmSMSMain>();
  if (!main) return;
  BusyGuard busy(this);
  BeginRun();
  Spread* grid = main->fpSpreadSendList;
  int processed = 0;
  bool ended = !serviceProblem_.isEmpty();
  for (int r = 1; r <= grid->MaxRows(); ++r) {
    if (SmsHistoryTick(grid, r) == 1) {
      // Column 3 is the number the service is asked to cancel. The first four characters of column
      // 7 go along as the year: "2026" from "2026-05-20 09:00".
      const QString no = GetCellText(grid, 3, r).trimmed();
      const QString name = GetCellText(grid, 5, r).trimmed(), number = GetCellText(grid, 6, r).trimmed();
      // A row numbered "0" is not asked for and is neither success nor failure, yet it counts as
      // processed: ticked rows 900 and 0 make one call and a processed count of 2.
      if (no != QLatin1String("0")) {
        if (ended) {
          NoteNotDone(name, number, false);
        } else if (DeleteSMSWeb(GetCellText(grid, 1, r).trimmed(), no, GetCellText(grid, 7, r).trimmed().left(4), {}, {},
                                {})) {
          ++success_;
        } else {
          ended = NoteFailure(name, number);
        }
        ShowCounts();
      }
      ShowProcessed(++processed);
    }
    PB->setValue(qMin(r, PB->maximum()));
  }
  EndRun();
}

void MakeSMSTransport::BtnSendS_Click(int index) {
  if (gBusy) return;
  if (index != 0) {
    Unload();
    return;
  }
  // Not set up: said once, and nothing is tried.
  if (!SmsServiceConfigured()) {
    Unload();
    return;
  }
  // The dialog goes before the box, whose text still reads the counts and the list, so the object
  // has to outlive Unload. One success is enough for the completed box; rows that failed are
  // listed under it.
  if (CancelMode()) {
    CancelSMSList();
    Unload();
    const QString rest = SmsUnsentList(QStringLiteral("※ 미취소 : "), notDone_);
    if (!serviceProblem_.isEmpty())
      MsgBox(QStringLiteral("문자메시지 서비스에 연결하지 못해 예약을 취소하지 않았습니다.\r\n") + serviceProblem_ + rest,
             vbOKOnly + vbCritical, QStringLiteral("문자메시지 통신환경 연결실패!!!"));
    else if (success_ > 0)
      MsgBox(QStringLiteral("정상적으로 문자 메시지를 발송 취소 하였습니다.") + rest, vbOKOnly + vbInformation,
             QStringLiteral("문자메시지 취소 완료!!!"));
    else
      MsgBox(QStringLiteral("이미 전송이 되었거나 발송된 내역이 없는 문자메시지입니다.") + rest, vbOKOnly + vbCritical,
             QStringLiteral("문자메시지 취소 실패!!!"));
    return;
  }
  if (!pType.isEmpty()) return;
  // A refused time leaves the dialog open, so the user can choose another.
  if (!CheckReservation()) return;
  LoadSMSSetup();
  SendSMSList();
  Unload();
  const QString rest = SmsUnsentList(QStringLiteral("※ 미발송 : "), notDone_);
  if (!serviceProblem_.isEmpty())
    MsgBox(QStringLiteral("문자메시지 서비스에 연결하지 못해 문자메시지를 보내지 않았습니다.\r\n") + serviceProblem_ + rest,
           vbOKOnly + vbCritical, QStringLiteral("문자메시지 통신환경 연결실패!!!"));
  else if (success_ > 0)
    MsgBox(QStringLiteral("정상적으로 문자 메시지가 전송 되었습니다.") + rest, vbOKOnly + vbInformation,
           QStringLiteral("문자메세지 전송 완료!!!"));
  else if (failure_ > 0)
    // The service was asked and said no, or stopped answering: not the numbers' fault.
    MsgBox(QStringLiteral("문자메시지를 보내지 못했습니다.") + rest, vbOKOnly + vbCritical,
           QStringLiteral("문자메세지 전송 실패!!!"));
  else
    MsgBox(QStringLiteral("전송된 문자메시지가 없습니다. 핸드폰번호가 없거나 잘못된 형식입니다.") + rest,
           vbOKOnly + vbCritical, QStringLiteral("문자메세지 전송 실패!!!"));
}

void OpenSendDialog(int targets) {
  MakeSMSTransport& d = QuorrelTransport();
  d.pType.clear();
  d.SetTargets(targets);
  d.ShowModal();
}

void OpenCancelDialog(int targets) {
  MakeSMSTransport& d = QuorrelTransport();
  d.pType = QStringLiteral("DEL");
  d.SetTargets(targets);
  d.ShowModal();
}

void RegisterQuorrelForms() {
  forms::ReplaceFactory(kQuorrelTransportName, [] { return static_cast<Form*>(new MakeSMSTransport()); });
  forms::ReplaceFactory(QStringLiteral("dlgSMSShowDetail"), [] { return static_cast<Form*>(new dlgSMSShowDetail()); });
  forms::ReplaceFactory(QStringLiteral("dlgSMSSetup"), [] { return static_cast<Form*>(new dlgSMSSetup()); });
}

}  // namespace quorrel
