#include "sms_sender/MakeSMSTransport.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModVendorDb.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowDrag.h"
#include "platform/grid/Spread.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/SmsDialogFrame.h"
#include "sms_sender/SmsSend.h"
#include "sms_sender/frmSMSMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(MakeSMSTransport);

namespace {

using namespace vb;

QString SmsTransportCount(int n) { return decimal::Decimal::FromInt(n).ToGrouped(true); }

}  // namespace

MakeSMSTransport::MakeSMSTransport() : Form(QStringLiteral("MakeSMSTransport")) {
  QVBoxLayout* root =
      BuildSmsDialogFrame(this, QStringLiteral("문자메시지 발송하기"), Picture1, lblTitle, BtnTopFunc);
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  const QFont bold = lblTitle(1)->font();

  QHBoxLayout* reserve = BuildSmsTransportBody(this, root, bold, QString(), Body());
  root->addLayout(reserve);
  connect(ChkTime, &QCheckBox::clicked, this, [this] { ChkTime_Click(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnSendS.Set(0, new QPushButton(QStringLiteral("발송(F12)"), this));
  BtnSendS.Set(1, new QPushButton(QStringLiteral("취소(ESC)"), this));
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(BtnSendS(i));
    connect(BtnSendS(i), &QPushButton::clicked, this, [this, i] { BtnSendS_Click(i); });
  }
  root->addLayout(buttons);

  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] { Form_KeyDown(Qt::Key_F12, {}); });
  setFixedSize(7980 / 15, 5610 / 15);
}

SmsTransportBody MakeSMSTransport::Body() {
  return {lblStatus, PB, LblSendSMS, nullptr, ChkTime, DTPicker1, CbTime, CbMintue};
}

void MakeSMSTransport::SetTargets(int targets) {
  const QString n = QString::number(targets);
  LblSendSMS(0)->setProperty("Tag", n);
  LblSendSMS(0)->setText(n);
  lblStatus->setText(QStringLiteral("총 발송건수 : ") + n + QStringLiteral("건 / 현 발송 건수 : 0건"));
}

void MakeSMSTransport::Form_Load() {
  BusyGuard busy(this);
  ResetSmsTransportBody(Body());
  success_ = failure_ = 0;
}

void MakeSMSTransport::Form_Activate() {
  if (activations_++ == 0)
    LblSendSMS(0)->setText(decimal::Decimal::FromInt(LblSendSMS(0)->property("Tag").toInt()).ToGrouped(false));
}

void MakeSMSTransport::ChkTime_Click() {
  if (!gBusy) ToggleSmsReservation(Body());
}

bool MakeSMSTransport::CheckReservation() { return CheckSmsReservation(Body(), QStringLiteral("문자메시지 발송시간")); }

QString MakeSMSTransport::SendTimeText() const {
  if (!ChkTime->isChecked()) return QString();
  return DTPicker1->Date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + CbTime->currentText().left(2) + u':' +
         CbMintue->currentText().left(2);
}

void MakeSMSTransport::ShowCounts() { ShowSmsTransportCounts(Body(), success_, failure_, true); }

void MakeSMSTransport::BtnSendS_Click(int index) {
  if (gBusy) return;
  if (index != 0) {
    Unload();
    return;
  }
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
  PB->setMaximum(qMax(1, LblSendSMS(0)->property("Tag").toInt()));
  PB->setValue(0);
  std::unique_ptr<adodb::Connection> conn;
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
    if (painted.elapsed() < 100) return;
    show(now);
    lblStatus->repaint();
    PB->repaint();
    painted.restart();
  });
  show(out);
  return out;
}

bool MakeSMSTransport::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F12) {
    if (!gBusy) BtnSendS_Click(0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (!gBusy) Unload();
    return true;
  }
  return false;
}
