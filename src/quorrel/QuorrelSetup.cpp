/*
 * Builds the account dialog and moves its five fields between the boxes and the tenant's SMSSetup
 * row. One table gives each field its title, column and byte limit, and its index ties box, label
 * and column together throughout. The first activation fills the boxes from the row and unseals
 * the password. A save seals it again, updates or inserts the row, closes the dialog and reloads
 * the account used for sending.
 */
#include "quorrel/QuorrelSetup.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModFuncPublic.h"
#include "core/SetupSecrets.h"
#include "platform/forms/MsgBox.h"
#include "quorrel/QuorrelService.h"
#include "sms_sender/SenderCombos.h"
#include "sms_sender/SmsDialogFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorrel {
namespace {

// `bytes` limits bytes, not characters, so Hangul text reaches it sooner than Latin text.
struct QuorrelSetupField {
  const char* title;
  const char* column;
  int bytes;
};
// SaveAccount binds its values in this order, and the code treats index 1 as the password and 3 as
// the phone number. Change the order only together with those places and both SQL statements.
const QuorrelSetupField kQuorrelSetupFields[5] = {{"아 이 디 :", "SMSID", 50},
                                                  {"비밀번호 :", "SMSPWD", 50},
                                                  {"도 메 인 :", "SMSDNS", 100},
                                                  {"회신번호 :", "SMSTelNo", 15},
                                                  {"회신명칭 :", "SMSOrgNm", 50}};

}  // namespace

dlgSMSSetup::dlgSMSSetup() : SmsAccountDialog(0, 4, false) {
  QVBoxLayout* root = BuildSmsDialogFrame(this, QStringLiteral("문자메시지 환경설정"), Picture1, lblTitle1, BtnTopFunc);
  lblTitle1.Set(0, new QLabel(QStringLiteral("문자메시지 사이트에 가입한 정보를 입력하십시오."), this));
  root->addWidget(lblTitle1(0));
  QFont bold = lblTitle1(0)->font();
  bold.setBold(true);

  auto* grid = new QGridLayout;
  for (int i = 0; i < 5; ++i) {
    lblTitle.Set(i, new QLabel(QString::fromUtf8(kQuorrelSetupFields[i].title), this));
    lblTitle(i)->setFont(bold);
    grid->addWidget(lblTitle(i), i, 0);
    AddField(grid, i, i, 220);
    // The phone box is left out because InstallSmsPhoneBox below gets its limit of 15 directly.
    if (i != 3) InstallByteLimit(txtUpdate(i), kQuorrelSetupFields[i].bytes);
  }
  txtUpdate(1)->setEchoMode(QLineEdit::Password);
  txtUpdate(1)->setAttribute(Qt::WA_InputMethodEnabled, false);
  InstallSmsPhoneBox(txtUpdate(3), 15);
  // The default domain of the installation, until the stored one is read.
  txtUpdate(2)->setText(InstallSetting(QStringLiteral("SmsWebServiceHost")).trimmed());
  root->addLayout(grid);
  const char* const hints[] = {"※ 문자메시지 사이트 가입 ID 및 비밀번호 입력", "※ 가입시 도메인주소를 입력하여 주십시오.",
                               "※ 회신번호 및 명칭은 메시지 발송시 전송됩니다."};
  for (int i = 0; i < 3; ++i) {
    Label1.Set(i, new QLabel(QString::fromUtf8(hints[i]), this));
    root->addWidget(Label1(i));
  }
  ChkOption.Set(0, new QCheckBox(QStringLiteral("서비스 접수시 문자메시지 자동  발송"), this));
  ChkOption.Set(1, new QCheckBox(QStringLiteral("서비스 완료시 문자메시지 자동  발송"), this));
  // Hidden but in use: they carry the stored flags from the load to the save, which would
  // otherwise have no values to write back.
  ChkOption(0)->hide();
  ChkOption(1)->hide();
  AddButtons(root);
  // Comes to 412 by 390.
  setFixedSize(6180 / 15, 5850 / 15);
}

// The five boxes, each required under its title without blanks and colon.
QList<SmsAccountField> dlgSMSSetup::AccountFields() const {
  // "아 이 디 :" becomes "아이디", for example, the form used in the message about a missing entry.
  QList<SmsAccountField> fields;
  for (int i = 0; i < 5; ++i)
    fields.append({txtUpdate(i), QString::fromLatin1(kQuorrelSetupFields[i].column),
                   QString::fromUtf8(kQuorrelSetupFields[i].title).remove(u' ').remove(u':')});
  return fields;
}

void dlgSMSSetup::Form_FirstActivate() {
  if (!DBOpenTenant()) DBOpenTenant();
  if (DBOpenRecordset(QStringLiteral("SELECT SMSID, SMSPWD, SMSDNS, SMSOrgNm, SMSTelNo, SMSAuto1, SMSAuto2 FROM SMSSetup "
                                     "ORDER BY SetupNo")) &&
      !gAdoRs->Eof()) {
    // The password is recognised by its box; the other values pass through unchanged.
    LoadSmsAccountFields(AccountFields(), [this](const SmsAccountField& f, const QString& v) {
      return f.box == txtUpdate(1) ? UnprotectSetupSecret(v) : v;
    });
    // Only "1" counts as on. The flags come from the still open record set, so this must stay
    // ahead of DBCloseAll.
    ChkOption(0)->setChecked(gAdoRs->Text(QStringLiteral("SMSAuto1")).trimmed() == QLatin1String("1"));
    ChkOption(1)->setChecked(gAdoRs->Text(QStringLiteral("SMSAuto2")).trimmed() == QLatin1String("1"));
  }
  DBCloseAll();
}

void dlgSMSSetup::SaveAccount() {
  QVariantList values;
  for (int i = 0; i < 5; ++i) {
    const QString v = txtUpdate(i)->text().trimmed();
    // The password is kept sealed, never in the clear.
    values << (i == 1 ? ProtectSetupSecret(v) : v);
  }
  values << (ChkOption(0)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
         << (ChkOption(1)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  // Declared outside the block so that the result outlives it; the block ends the BusyGuard before
  // the message box opens.
  bool saved = false;
  {
    BusyGuard busy(this);
    if (!DBOpenTenant()) DBOpenTenant();
    // Tells an update that matched no row from one that stored the values. The insert can reuse
    // `values` because its columns follow the same order after the fixed SetupNo.
    int changed = 0;
    saved = DBExecute(QStringLiteral("UPDATE SMSSetup SET SMSID = ?, SMSPWD = ?, SMSDNS = ?, SMSTelNo = ?, SMSOrgNm = ?, "
                                     "SMSAuto1 = ?, SMSAuto2 = ? WHERE SetupNo = 1"),
                      values, &changed);
    // A database made without its row gets it now: a save never reports
    // success with nothing stored.
    if (saved && changed == 0)
      saved = DBExecute(QStringLiteral("INSERT INTO SMSSetup (SetupNo, SMSID, SMSPWD, SMSDNS, SMSTelNo, SMSOrgNm, "
                                       "SMSAuto1, SMSAuto2) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
                        values);
    DBCloseAll();
  }
  // After a failure the dialog stays open with the entries still in it.
  if (!saved) return;
  MsgBox(QStringLiteral("정상적으로 문자메시지 환경설정을 완료하였습니다."), vb::vbOKOnly + vb::vbInformation,
         QStringLiteral("환경설정"));
  Unload();
  // Refreshes the global account, so the next send uses the new values without a restart. It opens
  // the database itself, after the save has closed it.
  LoadSMSSetup();
}

}  // namespace quorrel
