/*
 * Builds the small window that edits the SMS account: three boxes for sender name, callback number
 * and fax number. The first activation fills them from the gateway database, and a save writes
 * them back by whichever route the database allows. AccountFields ties each box to its column, so
 * loading shares one list with the base dialog. The connection is opened for one action and closed
 * again, and a failed save leaves the window open with the typed text.
 */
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

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FORM_FACTORY(dlgSMSSetup);

dlgSMSSetup::dlgSMSSetup() : SmsAccountDialog(1, 3, true) {
  SetCaption(QStringLiteral("문자메시지 환경설정"));
  setWindowFlag(Qt::FramelessWindowHint, true);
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
    AddField(grid, i, i, 170);
    grid->addWidget(new QLabel(QString::fromUtf8(tags[i - 1]), this), i, 2);
  }
  // setMaxLength counts characters, not bytes. A separate byte limit is needed beside it because a
  // Hangul character takes more than one byte.
  txtUpdate(1)->setMaxLength(50);
  InstallByteLimit(txtUpdate(1), 50);
  InstallSmsPhoneBox(txtUpdate(2), 15);
  InstallSmsPhoneBox(txtUpdate(3), 15);
  txtUpdate(3)->setMaxLength(15);
  root->addLayout(grid);
  root->addWidget(new QLabel(QStringLiteral("※ 회신번호는 필수항목 입니다."), this));
  root->addWidget(new QLabel(QStringLiteral("※ 회신명칭은 [보내는사람]으로 자동 변환 됩니다."), this));
  AddButtons(root);
  setFixedSize(520, 230);
}

// The three boxes and their columns; the name and the number are required.
QList<SmsAccountField> dlgSMSSetup::AccountFields() const {
  return {{txtUpdate(1), QStringLiteral("CustNm"), QStringLiteral("회신명칭")},
          {txtUpdate(2), QStringLiteral("TelNo"), QStringLiteral("회신번호")},
          {txtUpdate(3), QStringLiteral("FaxNo"), QString()}};
}

void dlgSMSSetup::Form_FirstActivate() {
  // Only the first activation reads: a later one (after a message) keeps what was typed.
  if (!DBOpenSmsGatewayWithRetry()) return;
  // Eof is asked only after the recordset has opened. A failed query or a missing row leaves the
  // boxes as they are, and both cases still reach DBCloseAll below.
  if (DBOpenRecordset(QStringLiteral("SELECT CustNm, TelNo, FaxNo FROM SMSSetup WHERE OrgCode = ?"),
                      {gOwnRegNo.trimmed()}) &&
      !gAdoRs->Eof()) {
    BusyGuard busy(this);  // the loaded values are shown as they are
    LoadSmsAccountFields(AccountFields());
  }
  DBCloseAll();
}

void dlgSMSSetup::SaveAccount() {
  // A blank box is stored as null rather than as an empty string: a fax of " " trims to nothing
  // and becomes a null QVariant.
  auto valueOf = [this](int i) {
    const QString v = txtUpdate(i)->text().trimmed();
    return v.isEmpty() ? QVariant() : QVariant(v);
  };
  // Declared outside the block so that the result outlives the busy guard. The guard ends before
  // the success message and Unload.
  bool saved = false;
  {
    BusyGuard busy(this);
    if (!DBOpenSmsGatewayWithRetry()) return;
    // A licensee without an account row changes nothing: that is a failure.
    const QString owner = QString(gOwnRegNo).remove(u'-');
    if (DBDialect().IsServer()) {
      // On a server the login writes its account through the database's function only.
      QVariant rows;
      saved = DBCallWrite(QStringLiteral("SELECT sms_account_change(?, ?, ?, ?)"),
                          {owner, valueOf(1), valueOf(2), valueOf(3)}, &rows);
      // A call that succeeds can still have matched no account. A null result also counts as 0
      // here and is reported as a failure.
      if (saved && rows.toInt() < 1) {
        DBErrorMessage(adodb::kErrProcedure, kNoRowChangedMessage);
        saved = false;
      }
    } else {
      saved = DBExecuteChanged(QStringLiteral("UPDATE SMSSetup SET CustNm = ?, TelNo = ?, FaxNo = ? WHERE OrgCode = ?"),
                               {valueOf(1), valueOf(2), valueOf(3), owner});
    }
    DBCloseAll();
  }
  if (!saved) return;
  using namespace vb;
  MsgBox(QStringLiteral("환경설정 : 정상적으로 문자메시지 환경설정을 완료하였습니다."), vbOKOnly + vbInformation,
         QStringLiteral("문자메시지"));
  Unload();
  LoadSMSAccount();  // the main window's panels follow
}
