/*
 * Builds the widgets of the borderless send dialogs and keeps their reservation row and counters
 * in step. BuildSmsTransportBody has to run before the other functions that take a
 * SmsTransportBody, because it creates the widgets whose pointers they follow. The tick of ChkTime
 * is the one record of whether a reservation is wanted: ToggleSmsReservation enables the date and
 * time boxes from it, and CheckSmsReservation reads it again before a send. Day, hour and minute
 * are kept in the boxes themselves and put together at the check.
 */
#include "sms_sender/SmsDialogFrame.h"

#include "core/DecimalText.h"
#include "core/Globals.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowDrag.h"
#include "sms_sender/SenderCombos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* BuildSmsDialogFrame(Form* f, const QString& title, QFrame*& picture, ControlArray<QLabel>& titleLabel,
                                 ControlArray<QPushButton>& topFunc) {
  f->SetCaption(title);
  f->setWindowFlag(Qt::FramelessWindowHint, true);
  f->EnterToNext = false;
  auto* root = new QVBoxLayout(f);
  root->setContentsMargins(6, 4, 6, 8);
  picture = new QFrame(f);
  auto* bar = new QHBoxLayout(picture);
  bar->setContentsMargins(4, 2, 2, 2);
  titleLabel.Set(1, new QLabel(title, picture));
  QFont bold = titleLabel(1)->font();
  bold.setBold(true);
  titleLabel(1)->setFont(bold);
  bar->addWidget(titleLabel(1), 1);
  topFunc.Set(1, new QPushButton(QStringLiteral("×"), picture));
  topFunc(1)->setFlat(true);
  // Taking no focus, the button leaves the caret in the field where the user was typing.
  topFunc(1)->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(topFunc(1));
  // The form is the connection's context object, so the lambda cannot run on a form that has been
  // destroyed.
  QObject::connect(topFunc(1), &QPushButton::clicked, f, [f] {
    if (!gBusy) f->Unload();
  });
  root->addWidget(picture);
  forms::DragWindowBy(f, {picture, f});
  return root;
}

QHBoxLayout* BuildSmsTransportBody(QWidget* form, QVBoxLayout* root, const QFont& bold, const QString& start,
                                   const SmsTransportBody& body) {
  // The struct is const but its members are references, so these assignments set the caller's own
  // widget pointers.
  body.lblStatus = new QLabel(form);
  root->addWidget(body.lblStatus);
  body.PB = new QProgressBar(form);
  body.PB->setTextVisible(false);
  root->addWidget(body.PB);

  auto* counts = new QGridLayout;
  const char* const captions[] = {"발송 건수", "성공 건수", "실패 건수"};
  const char* const colours[] = {"", "color: #0000C0;", "color: #FF0000;"};
  for (int i = 0; i < 3; ++i) {
    auto* caption = new QLabel(QString::fromUtf8(captions[i]), form);
    if (body.captions) body.captions->Set(i, caption);
    counts->addWidget(caption, i, 0);
    body.LblSendSMS.Set(i, new QLabel(start, form));
    QLabel* count = body.LblSendSMS(i);
    count->setFont(bold);
    // The first counter gets an empty style sheet and so keeps the normal text colour.
    count->setStyleSheet(QString::fromUtf8(colours[i]));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count->setMinimumWidth(80);
    counts->addWidget(count, i, 1);
    counts->addWidget(new QLabel(QStringLiteral("건"), form), i, 2);
  }
  // The empty column 3 takes the spare width, which keeps caption, number and unit together at the
  // left.
  counts->setColumnStretch(3, 1);
  root->addLayout(counts);

  auto* reserve = new QHBoxLayout;
  body.ChkTime = new QCheckBox(QStringLiteral("예약발송"), form);
  reserve->addWidget(body.ChkTime);
  body.DTPicker1 = new DTPicker(form);
  reserve->addWidget(body.DTPicker1);
  body.CbTime = new QComboBox(form);
  body.CbMintue = new QComboBox(form);
  reserve->addWidget(body.CbTime);
  reserve->addWidget(body.CbMintue);
  reserve->addStretch(1);
  return reserve;
}

namespace {

// The hour and minute lists are white while they can be chosen from, and
// the colour of a button's face while they are off.
void ShowSmsTimeLists(const SmsTransportBody& body, bool on) {
  for (QComboBox* list : {body.CbTime, body.CbMintue}) {
    QPalette p = list->palette();
    const QColor back = on ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    // Both roles are set because a style may paint a list's face from either one.
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Button, back);
    list->setPalette(p);
  }
}

}  // namespace

void ResetSmsTransportBody(const SmsTransportBody& body) {
  body.PB->setMaximum(100);
  body.PB->setValue(0);
  body.DTPicker1->SetDate(appclock::Today());
  body.CbTime->clear();
  body.CbTime->addItem(QStringLiteral("00시"));
  body.CbMintue->clear();
  body.CbMintue->addItem(QStringLiteral("00분"));
  body.ChkTime->setChecked(false);
  // Disabled here directly: setChecked emits no clicked signal, and no signal at all when the box
  // was already clear.
  for (QWidget* w : {static_cast<QWidget*>(body.DTPicker1), static_cast<QWidget*>(body.CbTime),
                     static_cast<QWidget*>(body.CbMintue)})
    w->setEnabled(false);
  ShowSmsTimeLists(body, false);
}

// "07시" gives 7. An empty list or text that is no number gives 0, as toInt does on failure.
int SmsTransportTwoDigits(const QComboBox* combo) { return combo->currentText().left(2).toInt(); }

void ToggleSmsReservation(const SmsTransportBody& body) {
  const bool on = body.ChkTime->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(body.DTPicker1), static_cast<QWidget*>(body.CbTime),
                     static_cast<QWidget*>(body.CbMintue)})
    w->setEnabled(on);
  ShowSmsTimeLists(body, on);
  // Unticking stops here, so the day and time last chosen stay visible in the disabled boxes.
  if (!on) return;
  // A proposal past midnight is a moment of the next day.
  body.DTPicker1->SetDate(SetComboTime(body.CbTime, body.CbMintue).date());
}

bool CheckSmsReservation(const SmsTransportBody& body, const QString& title) {
  using namespace vb;
  if (!body.ChkTime->isChecked()) return true;
  const QDate day = body.DTPicker1->Date();
  // Tested before the lead time, since a past day would fail that test as well and get the message
  // about the minutes, with the focus on the wrong box.
  if (day < appclock::Today()) {
    MsgBox(QStringLiteral("잘못된 일시선택입니다. 다시 선택하여 주십시오."), vbOKOnly + vbCritical, title);
    body.DTPicker1->setFocus();
    return false;
  }
  // The picked moment has zero seconds while the clock's seconds count. At 14:05:30 a choice of
  // 14:08 is 150 seconds ahead and refused; 14:09 is 210 seconds ahead and passes.
  const QDateTime picked(day, QTime(SmsTransportTwoDigits(body.CbTime), SmsTransportTwoDigits(body.CbMintue)));
  if (appclock::Now().secsTo(picked) < kSmsTransportMinLeadSeconds) {
    MsgBox(QStringLiteral("보낼 시간을 현재시간으로 부터 3분 이후로 설정하여 주십시오. "), vbOKOnly + vbCritical, title);
    body.CbMintue->setFocus();
    return false;
  }
  return true;
}

void ShowSmsTransportCounts(const SmsTransportBody& body, int success, int failure, bool zeroAsEmpty) {
  const int counts[] = {success, failure};
  // Starts at 1 because label 0, the number of messages to send, is not touched here; label i
  // shows counts[i - 1].
  for (int i = 1; i <= 2; ++i) {
    body.LblSendSMS(i)->setText(decimal::Decimal::FromInt(counts[i - 1]).ToGrouped(zeroAsEmpty));
    body.LblSendSMS(i)->repaint();
  }
}
