/*
 * Builds the send dialog that concrete senders derive from and keeps its status line and keys. The
 * run itself is the derived BtnSendS_Click(0), reached from the button or F12. While gBusy is set,
 * the keys and the reservation box do nothing.
 */
#include "sms_sender/SmsTransportDialog.h"

#include "core/Globals.h"
#include "sms_sender/SmsDialogFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

SmsTransportDialog::SmsTransportDialog(const QString& name, const QString& start, const QString& closeText,
                                       bool buttonsBesideReservation)
    : Form(name) {
  QVBoxLayout* root = BuildSmsDialogFrame(this, QStringLiteral("문자메시지 발송하기"), Picture1, lblTitle, BtnTopFunc);
  const QFont bold = lblTitle(1)->font();
  // Has to come before the connect below, which already uses ChkTime.
  QHBoxLayout* reserve = BuildSmsTransportBody(this, root, bold, start, Body());
  connect(ChkTime, &QCheckBox::clicked, this, [this] { ChkTime_Click(); });
  // Whichever layout ends up in `buttons` is added to the root at the end, so the reservation row
  // is added earlier only when the buttons get their own row.
  QHBoxLayout* buttons = reserve;
  if (!buttonsBesideReservation) {
    root->addLayout(reserve);
    buttons = new QHBoxLayout;
    buttons->addStretch(1);
  }
  BtnSendS.Set(0, new QPushButton(QStringLiteral("발송(F12)"), this));
  BtnSendS.Set(1, new QPushButton(closeText, this));
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(BtnSendS(i));
    connect(BtnSendS(i), &QPushButton::clicked, this, [this, i] { BtnSendS_Click(i); });
  }
  root->addLayout(buttons);

  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  // Goes through Form_KeyDown so that the busy check holds for the shortcut too.
  connect(f12, &QShortcut::activated, this, [this] { Form_KeyDown(Qt::Key_F12, {}); });
  setFixedSize(7980 / 15, 5610 / 15);
}

SmsTransportBody SmsTransportDialog::Body() {
  return {lblStatus, PB, LblSendSMS, &Label1, ChkTime, DTPicker1, CbTime, CbMintue};
}

QString SmsTransportDialog::RunWord() const { return QStringLiteral("발송"); }

void SmsTransportDialog::SetTargets(int targets) {
  const QString n = QString::number(targets);
  LblSendSMS(0)->setProperty("Tag", n);
  // The caption must be set before ShowRunStatus, which reads the total from it.
  LblSendSMS(0)->setText(n);
  ShowRunStatus(QStringLiteral("0"));
}

void SmsTransportDialog::ShowRunStatus(const QString& done) {
  lblStatus->setText(QStringLiteral("총 ") + RunWord() + QStringLiteral("건수 : ") + LblSendSMS(0)->text() +
                     QStringLiteral("건 / 현 ") + RunWord() + QStringLiteral(" 건수 : ") + done + QStringLiteral("건"));
}

void SmsTransportDialog::Form_Load() {
  BusyGuard busy(this);
  ResetSmsTransportBody(Body());
  success_ = failure_ = 0;
}

void SmsTransportDialog::ChkTime_Click() {
  if (!gBusy) ToggleSmsReservation(Body());
}

bool SmsTransportDialog::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F12) {
    if (!gBusy) BtnSendS_Click(0);
    // The key counts as handled even when a busy dialog ignores it.
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (!gBusy) Unload();
    return true;
  }
  return false;
}
