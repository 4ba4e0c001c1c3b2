/*
 * Shows one message in a small tool window and lets a reservation be cancelled. Sp_SMSDeTail reads
 * the record and fills the labels, keeping the message key in the Tag of the state label.
 * BtnSendS_Click later judges the state by that label's text, and CancelShown takes the key from
 * its Tag. Loading must therefore come before a cancel.
 */
#include "sms_sender/dlgSMSShowDetail.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModVendorDb.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "sms_sender/SmsDialogParts.h"
#include "sms_sender/SendHistory.h"
#include "sms_sender/frmSMSMain.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgSMSShowDetail);

namespace {
constexpr char kSmsDetailCancelTip[] = "예약취소는 발송 1일전까지만 가능합니다.";
}

dlgSMSShowDetail::dlgSMSShowDetail() : Form(QStringLiteral("dlgSMSShowDetail")) {
  SetCaption(QStringLiteral("문자메시지 상세보기"));
  setWindowFlag(Qt::FramelessWindowHint, true);
  setWindowFlag(Qt::Tool, true);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 8);

  Picture1 = SmsDialogTitle(this, QStringLiteral("문자메시지 상세보기"), BtnTopFunc);
  root->addWidget(Picture1);
  QFont bold = Picture1->font();
  bold.setBold(true);
  root->addWidget(new QLabel(QStringLiteral("문자메시지 보낸 내역을 확인하실수가 있습니다."), this));

  auto* grid = new QGridLayout;
  const char* const labels[] = {"전송상태", "받는사람", "수신번호", "보낸시간"};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(QString::fromUtf8(labels[i]), this);
    l->setFont(bold);
    grid->addWidget(l, i, 0);
    LblSendSMS.Set(i, new QLabel(this));
    LblSendSMS(i)->setMinimumWidth(160);
    grid->addWidget(LblSendSMS(i), i, 1);
  }
  // The fifth label has no caption and spans both columns. It holds the failure reason and stays
  // empty for a message without one.
  LblSendSMS.Set(4, new QLabel(this));
  LblSendSMS(4)->setStyleSheet(QStringLiteral("color: #FF0000;"));
  LblSendSMS(4)->setWordWrap(true);
  grid->addWidget(LblSendSMS(4), 4, 0, 1, 2);
  root->addLayout(grid);

  // The phone picture with the message inside.
  auto* phone = new QFrame(this);
  phone->setFrameShape(QFrame::StyledPanel);
  // QLabel derives from QFrame, so the QFrame selector also styles the message label inside.
  phone->setStyleSheet(QStringLiteral("QFrame { background: #EAF4FF; border-radius: 8px; }"));
  auto* pv = new QVBoxLayout(phone);
  LblTmpContent = new QLabel(phone);
  LblTmpContent->setWordWrap(true);
  LblTmpContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LblTmpContent->setMinimumSize(150, 110);
  pv->addWidget(LblTmpContent);
  root->addWidget(phone, 1);
  root->addWidget(new QLabel(QString::fromUtf8(kSmsDetailCancelTip), this));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnSendS.Set(0, new QPushButton(QStringLiteral("예약취소"), this));
  BtnSendS(0)->setToolTip(QString::fromUtf8(kSmsDetailCancelTip));
  BtnSendS.Set(1, new QPushButton(QStringLiteral("취소(ESC)"), this));
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(BtnSendS(i));
    connect(BtnSendS(i), &QPushButton::clicked, this, [this, i] { BtnSendS_Click(i); });
  }
  root->addLayout(buttons);

  SmsDialogF12(this, [this] { Form_KeyDown(Qt::Key_F12, {}); });
  setFixedSize(300, 420);
}

// The month is passed without its hyphen: "2024-05" goes out as "202405". While another action is
// busy the call does nothing, so the earlier contents stay.
void dlgSMSShowDetail::Sp_SMSDeTail(qint32 key, const QString& yearMonth) {
  if (gBusy) return;
  BusyGuard busy(this);
  if (!DBOpenSmsGatewayWithRetry()) return;
  // Texts and Tags are cleared before the query, so that a message that is not found cannot leave
  // the previous one's state and key behind for a cancel.
  for (int i = 0; i < 5; ++i) {
    LblSendSMS(i)->clear();
    LblSendSMS(i)->setProperty("Tag", QString());
  }
  LblTmpContent->clear();
  if (DBOpenRecordset(QStringLiteral("EXEC sGet_SMS ?, ?, ?"),
                      {key, QString(yearMonth).remove(u'-'), QString(gOwnRegNo).remove(u'-')}) &&
      !gAdoRs->Eof()) {
    auto text = [](const char* column) { return gAdoRs->Text(QString::fromLatin1(column)).trimmed(); };
    ShowMessage(text("tran_statusNm"), text("tran_pr"), text("tran_etc1"), text("tran_phone"), text("tran_date"));
    if (text("tran_rslt") != QLatin1String("0")) LblSendSMS(4)->setText(text("tran_rsltNm"));
    LblTmpContent->setText(text("tran_msg"));
    // Hiding the button does not stop F12, which is why BtnSendS_Click checks the state again.
    BtnSendS(0)->setVisible(text("tran_status") == QLatin1String("1"));
  }
  DBCloseAll();
}

void dlgSMSShowDetail::ShowMessage(const QString& state, const QString& key, const QString& name,
                                   const QString& number, const QString& sendTime) {
  LblSendSMS(0)->setText(state);
  LblSendSMS(0)->setProperty("Tag", key);
  LblSendSMS(1)->setText(name);
  LblSendSMS(2)->setText(number);
  LblSendSMS(3)->setText(sendTime);
}

void dlgSMSShowDetail::BtnSendS_Click(int index) {
  if (gBusy) return;
  if (index == 1) {
    Unload();
    return;
  }
  using namespace vb;
  // The test is on the displayed text, so whatever fills the window through ShowMessage must pass
  // exactly this word for a message that can be cancelled.
  if (LblSendSMS(0)->text() != QStringLiteral("예약중")) {
    RefuseCancel();
    return;
  }
  // There are three outcomes: no value means the attempt could not be made and the window stays,
  // true means cancelled, and false means there was nothing left to cancel. The last two both
  // close the window.
  const std::optional<bool> cancelled = CancelShown();
  if (!cancelled) return;
  Unload();
  if (*cancelled)
    MsgBox(QStringLiteral("정상적으로 문자메시지 예약취소를 완료하였습니다.!!"), vbOKOnly + vbInformation,
           QStringLiteral("문자메시지 예약취소"));
  else
    MsgBox(QStringLiteral("이미 전송이 되었거나 발송된 내역이 없는 문자메시지입니다."), vbOKOnly + vbCritical,
           QStringLiteral("문자메시지 취소 실패!!!"));
  // The history is searched again after a false result too, since the listed state may be out of
  // date. Without a main window there is nothing to refresh.
  if (frmSMSMain* main = forms::Existing<frmSMSMain>()) main->BtnSendListSerch_Click();
}

void dlgSMSShowDetail::RefuseCancel() {
  MsgBox(QStringLiteral("예약취소 : '전송완료','전송실패' 문자메시지는 취소를 하실수가 없습니다.!"),
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지"));
}

std::optional<bool> dlgSMSShowDetail::CancelShown() {
  if (!DBOpenSmsGatewayWithRetry()) return std::nullopt;
  // An empty or non-numeric Tag converts to key 0.
  const bool cancelled = CancelSMS(LblSendSMS(0)->property("Tag").toString().toInt());
  DBCloseAll();
  return cancelled;
}

bool dlgSMSShowDetail::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F12) {
    BtnSendS_Click(0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Esc counts as handled even while busy, when it closes nothing.
    if (!gBusy) Unload();
    return true;
  }
  return false;
}
