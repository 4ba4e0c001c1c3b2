/*
 * Keeps the SMS account in one process-wide record, filled by a load from the hosted database and
 * copied out by the getters. The load opens the connection, runs the procedure, takes the first
 * row and closes everything before an already loaded main window is told to show the values.
 */
#include "sms_sender/ModSMS.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModVendorDb.h"
#include "platform/forms/FormRegistry.h"
#include "sms_sender/frmSMSMain.h"

namespace {

struct SmsAccount {
  QString custNm, telNo, faxNo;
  int unit = 0;
};

SmsAccount& Account() {
  static SmsAccount account;
  return account;
}

}  // namespace

bool LoadSMSAccount() {
  if (!DBOpenSmsGatewayWithRetry()) return false;
  if (!DBOpenRecordset(QStringLiteral("EXEC sGet_SetupStatus ?"), {gOwnRegNo})) return false;
  if (!gAdoRs->Eof()) {
    SmsAccount& a = Account();
    a.custNm = gAdoRs->Text(QStringLiteral("CustNm")).trimmed();
    a.telNo = gAdoRs->Text(QStringLiteral("TelNo")).trimmed();
    a.faxNo = gAdoRs->Text(QStringLiteral("FaxNo")).trimmed();
    bool ok = false;
    const int unit = gAdoRs->Text(QStringLiteral("SUnit")).trimmed().toInt(&ok);
    if (!ok) {
      DBErrorMessage(adodb::kErrTypeMismatch, QStringLiteral("형식이 일치하지 않습니다."));
      return false;
    }
    a.unit = unit;
  }
  DBCloseAll();
  // At start the account loads before the window is created, so Existing gives null and the step
  // is skipped; a load after a cancel finds the window and refreshes it.
  if (frmSMSMain* main = forms::Existing<frmSMSMain>(); main && main->IsLoaded()) main->ShowAccount();
  return true;
}

QString GetSMSCustNm() { return Account().custNm; }
QString GetSMSTelNo() { return Account().telNo; }
QString GetSMSFaxNo() { return Account().faxNo; }
int GetSMSUnit() { return Account().unit; }
void ResetSMSAccount() { Account() = SmsAccount{}; }
