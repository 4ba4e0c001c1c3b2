// Quorrel's road to the SMS web service: the account it sends with, the one
// service client of the program, the two operations (send, cancel) and the
// message log of the tenant database (one table SMSLog_<YYYY> per year of
// the send time).
//
// A send or cancel run opens the tenant database and the client once, each
// with one retry, uses both for every message and closes both at the end:
//   if (!DBOpenTenant()) DBOpenTenant();
//   if (!InitSoapClient()) InitSoapClient();
//   for (...) SendSMSWeb(name, phone, callback, text, sendTime, {}, {}, {});
//   ReleaseSoapClient();
//   DBCloseAll();
#pragma once
#include <QString>

// The web-service account, loaded by LoadSMSSetup from the tenant's SMSSetup
// (trimmed, NULL as empty); the password comes unsealed.
extern QString gAccountID, gAccountPwd, gAccountDNS, gAccountTelNo, gAccountOrgNm;
// Opens the tenant database (one retry), reads the account and closes.
// False only when the row could not be read after the query opened.
bool LoadSMSSetup();
void ResetSMSSetup();

// The service description's address: the installation setting
// SmsWebServiceWsdl, else the description's path on SmsWebServiceHost.
QString SmsServiceWsdlAddress();
inline constexpr const char* kSmsServiceWsdlPath = "/SMSWS/webservice/xSMSWebService.wsdl";

// True when the installation names the service's description; otherwise
// false after one box that says the web-service sender is not set up.
bool SmsServiceConfigured();

// A new client from the description; false after the box "문자메시지 통신환경
// 연결실패!!!" with the fault text and detail. The new client stays held.
// The service's endpoint must be of the description's origin, or of the
// address in the setting SmsWebServiceEndpoint.
// With `report` false the failure is left to the caller (SmsServiceProblem).
bool InitSoapClient(bool report = true);
// What the last failed InitSoapClient met, in Korean, and what the
// administrator should check; empty when no client was made.
QString SmsServiceProblem();
// Lets the client go (nothing when none is held).
void ReleaseSoapClient();
bool SoapClientHeld();

// Sends one message and logs the answer. sendTime is empty (now) or the
// reserved moment "YYYY:MM:DD:HH:MM". True when the service took it
// (return_value true, no error code or text); otherwise false after the box
// "문자메시지 발송실패!!!". An answered send is logged also when refused; a
// fault (no answer, a short answer, a time-out) logs nothing.
bool SendSMSWeb(const QString& name, const QString& recipientNo, const QString& callbackNo, const QString& message,
                const QString& sendTime, const QString& extra1, const QString& extra2, const QString& extra3);
// Cancels one reserved message (key: its SMSKey; year: its table's year) and
// deletes its row. False, with no box, when the service refused or failed.
bool DeleteSMSWeb(const QString& key, const QString& messageNo, const QString& year, const QString& extra1,
                  const QString& extra2, const QString& extra3);

// How the last SendSMSWeb or DeleteSMSWeb ended: taken, refused (an answer
// or a fault of the service, or no call made), or not answered at all (the
// service out of reach, or the time limit ran out).
enum class SmsCallEnd { Taken, Refused, NoAnswer, TimedOut };
SmsCallEnd LastSmsCallEnd();

// The service's answer: ";"-separated, at least nine fields.
struct SmsServiceAnswer {
  bool returnValue = false;
  QString uniqueNum, errorCode, errorMsg;
};
// False for a fault: fewer than nine fields, or a return_value that is no
// boolean and no number. Read fields stay in `out`.
bool ReadSmsServiceAnswer(const QString& answer, SmsServiceAnswer& out);

// "SMSLog_" + the year, when the first four characters of the trimmed text
// are digits; empty otherwise.
QString SmsLogTable(const QString& year);
// Whether the table is in the open tenant database.
bool SmsLogTableExists(const QString& table);
// Makes the year's table on the open tenant connection when it is missing,
// from the migration's definition. False after a reported failure.
bool EnsureSmsLogTable(const QString& table);
