/*
 * Fills the detail window from one log row and sends its cancel to the web service. OpenDetail
 * loads the row before it shows the window, because the modal call holds until the window closes.
 * The key and message number wait in label tags between the load and CancelShown, so the cancel
 * concerns the message on screen without reading the log again.
 */
#include "quorrel/QuorrelDetail.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "quorrel/QuorrelHistory.h"
#include "quorrel/QuorrelService.h"
#include "sms_sender/frmSMSMain.h"

#include <QLabel>
#include <QPushButton>

namespace quorrel {

void dlgSMSShowDetail::Sp_SMSDeTail(qint32 key, const QString& year) {
  if (gBusy) return;
  BusyGuard busy(this);
  if (!DBOpenTenant()) DBOpenTenant();
  // Texts and tags are emptied first, so a key that finds no row leaves a blank window and not the
  // previous message's key.
  for (int i = 0; i < 5; ++i) {
    LblSendSMS(i)->clear();
    LblSendSMS(i)->setProperty("Tag", QString());
  }
  LblTmpContent->clear();
  LblTmpContent->setProperty("Tag", QString());
  BtnSendS(0)->show();
  const QString table = SmsLogTable(year);
  if (SmsLogTableExists(table) &&
      DBOpenRecordset(QStringLiteral("SELECT SMSKey, SMSStatus, SMSNo, SendNm, SendTelNo, SMSContent, SendTime, ErrCd, "
                                     "ErrMsg FROM ") +
                          table + QStringLiteral(" WHERE SMSKey = ?"),
                      {key}) &&
      !gAdoRs->Eof()) {
    auto text = [](const char* column) { return gAdoRs->Text(QString::fromLatin1(column)).trimmed(); };
    const QString status = text("SMSStatus"), sendTime = text("SendTime");
    // Any status other than 0 or 1 reads as failed. A 0 is reserved whatever its date, while a 1
    // is reserved only if its send date is after today.
    QString state = QStringLiteral("전송실패");
    if (status == QLatin1String("0"))
      state = QStringLiteral("예약중");
    else if (status == QLatin1String("1"))
      state = StillReserved(sendTime, appclock::Today()) ? QStringLiteral("예약중") : QStringLiteral("전송완료");
    // The service's error text and the message itself show as they are.
    LblTmpContent->setTextFormat(Qt::PlainText);
    for (int i = 0; i <= 4; ++i) LblSendSMS(i)->setTextFormat(Qt::PlainText);
    LblTmpContent->setText(text("SMSContent"));
    LblTmpContent->setProperty("Tag", text("SMSNo"));
    ShowMessage(state, text("SMSKey"), text("SendNm"), text("SendTelNo"), sendTime);
    // Without an error text the label stays blank even if a code is stored; a text without a code
    // shows as "거절()".
    if (!gAdoRs->IsNull(QStringLiteral("ErrMsg")))
      LblSendSMS(4)->setText(text("ErrMsg") + u'(' + text("ErrCd") + u')');
  }
  DBCloseAll();
}

void dlgSMSShowDetail::RefuseCancel() {
  MsgBox(QStringLiteral("이미 전송을 완료 하였거나 전송실패된  문자메시지는 예약취소를 하실수가 없습니다.!!!"),
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지 예약취소"));
}

std::optional<bool> dlgSMSShowDetail::CancelShown() {
  // No value means the service was not asked at all, unlike false, which is its refusal.
  if (!SmsServiceConfigured()) return std::nullopt;
  if (!DBOpenTenant()) DBOpenTenant();
  // One retry; only its failure is said.
  if (!InitSoapClient(false)) InitSoapClient();
  // Label 3 holds the send time as stored, so "2012-09-25-09-00" gives the year 2012.
  const bool cancelled = DeleteSMSWeb(LblSendSMS(0)->property("Tag").toString(), LblTmpContent->property("Tag").toString(),
                                      LblSendSMS(3)->text().trimmed().left(4), {}, {}, {});
  ReleaseSoapClient();
  DBCloseAll();
  return cancelled;
}

void OpenDetail(qint32 key, const QString& year) {
  auto* detail = qobject_cast<dlgSMSShowDetail*>(forms::GetByName(QStringLiteral("dlgSMSShowDetail")));
  if (!detail) return;
  detail->Sp_SMSDeTail(key, year);
  detail->ShowModal();
}

}  // namespace quorrel
