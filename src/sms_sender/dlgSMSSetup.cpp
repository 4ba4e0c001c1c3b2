#include "sms_sender/dlgSMSSetup.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModVendorDb.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "sms_sender/SmsDialogParts.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/SenderCombos.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgSMSSetup);

namespace {

// The three boxes and their columns; the name and the number are required.
QList<SmsAccountField> SmsSetupAccountFields(const dlgSMSSetup& d) {
  return {{d.txtUpdate(1), QStringLiteral("CustNm"), QStringLiteral("회신명칭")},
          {d.txtUpdate(2), QStringLiteral("TelNo"), QStringLiteral("회신번호")},
          {d.txtUpdate(3), QStringLiteral("FaxNo"), QString()}};
}

}  // namespace

dlgSMSSetup::dlgSMSSetup() : Form(QStringLiteral("dlgSMSSetup")) {
  SetCaption(QStringLiteral("문자메시지 환경설정"));
  setWindowFlag(Qt::FramelessWindowHint, true);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 8);

  Picture1 = SmsDialogTitle(this, QStringLiteral("문자메시지 환경설정"), BtnTopFunc);
  root->addWidget(Picture1);
  QFont bold = Picture1->font();
  bold.setBold(true);

  auto* grid = new QGridLayout;
  const char* const labels[] = {"회신명칭 :", "회신번호 :", "팩스번호 :"};
  const char* const tags[] = {"[회신명칭] : 문구자동변환", "[회신번호] : 문구자동변환", "[회신팩스] : 문구자동변환"};
  for (int i = 1; i <= 3; ++i) {
    auto* l = new QLabel(QString::fromUtf8(labels[i - 1]), this);
    l->setFont(bold);
    grid->addWidget(l, i, 0);
    PLtxtBack.Set(i, new QFrame(this));
    PLtxtBack(i)->setFrameShape(QFrame::StyledPanel);
    PLtxtBack(i)->setAutoFillBackground(true);
    auto* inner = new QHBoxLayout(PLtxtBack(i));
    inner->setContentsMargins(2, 2, 2, 2);
    txtUpdate.Set(i, new QLineEdit(PLtxtBack(i)));
    txtUpdate(i)->setFrame(false);
    txtUpdate(i)->setMinimumWidth(170);
    inner->addWidget(txtUpdate(i));
    grid->addWidget(PLtxtBack(i), i, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(tags[i - 1]), this), i, 2);
    InstallFocusTint(txtUpdate(i), PLtxtBack(i));
    txtUpdate(i)->installEventFilter(this);
  }
  txtUpdate(1)->setMaxLength(50);
  InstallByteLimit(txtUpdate(1), 50);
  InstallSmsPhoneBox(txtUpdate(2), 15);
  InstallSmsPhoneBox(txtUpdate(3), 15);
  txtUpdate(3)->setMaxLength(15);
  root->addLayout(grid);
  root->addWidget(new QLabel(QStringLiteral("※ 회신번호는 필수항목 입니다."), this));
  root->addWidget(new QLabel(QStringLiteral("※ 회신명칭은 [보내는사람]으로 자동 변환 됩니다."), this));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F12)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("취소(ESC)"), this));
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(buttons);

  SmsDialogF12(this, [this] { Form_KeyDown(Qt::Key_F12, {}); });
  setFixedSize(520, 230);
}

void dlgSMSSetup::Form_FirstActivate() {
  // Only the first activation reads: a later one (after a message) keeps what was typed.
  if (!DBOpenSmsGatewayWithRetry()) return;
  if (DBOpenRecordset(QStringLiteral("SELECT CustNm, TelNo, FaxNo FROM SMSSetup WHERE OrgCode = ?"),
                      {gOwnRegNo.trimmed()}) &&
      !gAdoRs->Eof()) {
    BusyGuard busy(this);  // the loaded values are shown as they are
    LoadSmsAccountFields(SmsSetupAccountFields(*this));
  }
  DBCloseAll();
}

void dlgSMSSetup::BtnFunc_Click(int index) {
  if (gBusy) return;
  if (index == 1) {
    Unload();
    return;
  }
  if (!CheckSmsAccountFields(SmsSetupAccountFields(*this))) return;
  auto valueOf = [this](int i) {
    const QString v = txtUpdate(i)->text().trimmed();
    return v.isEmpty() ? QVariant() : QVariant(v);
  };
  bool saved = false;
  {
    BusyGuard busy(this);
    if (!DBOpenSmsGatewayWithRetry()) return;
    // A licensee without an account row changes nothing: that is a failure.
    saved = DBExecuteChanged(QStringLiteral("UPDATE SMSSetup SET CustNm = ?, TelNo = ?, FaxNo = ? WHERE OrgCode = ?"),
                             {valueOf(1), valueOf(2), valueOf(3), QString(gOwnRegNo).remove(u'-')});
    DBCloseAll();
  }
  if (!saved) return;
  using namespace vb;
  MsgBox(QStringLiteral("환경설정 : 정상적으로 문자메시지 환경설정을 완료하였습니다."), vbOKOnly + vbInformation,
         QStringLiteral("문자메시지"));
  Unload();
  LoadSMSAccount();  // the main window's panels follow
}

bool dlgSMSSetup::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  const auto* ke = static_cast<QKeyEvent*>(e);
  for (int i = 1; i <= 3; ++i) {
    if (watched != txtUpdate(i)) continue;
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) return Form_KeyDown(ke->key(), ke->modifiers());
    // The first field has none before it; the last hands on to the save button.
    return SmsFieldArrowWalk(txtUpdate(i), ke->key(), i > 1 ? txtUpdate(i - 1) : nullptr,
                             i < 3 ? static_cast<QWidget*>(txtUpdate(i + 1)) : BtnFunc(0));
  }
  return Form::eventFilter(watched, e);
}

bool dlgSMSSetup::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  switch (key) {
    case Qt::Key_F12: BtnFunc_Click(0); return true;
    case Qt::Key_Escape:
      if (!gBusy) Unload();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (txtUpdate(3)->hasFocus()) {
        BtnFunc_Click(0);
      } else {
        for (int i = 1; i <= 2; ++i)
          if (txtUpdate(i)->hasFocus()) {
            txtUpdate(i + 1)->setFocus();
            txtUpdate(i + 1)->selectAll();
            break;
          }
      }
      return true;
    default: return false;
  }
}
