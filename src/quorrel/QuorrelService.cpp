/*
 * Talks to the SMS web service for Quorrel and keeps the log of what was sent. LoadSMSSetup fills
 * the account globals and InitSoapClient makes the one SOAP client; both must come before
 * SendSMSWeb or DeleteSMSWeb, which use them for each call. Each of these calls the service first,
 * reads its answer with ReadSmsServiceAnswer, and only then touches the log table of the message's
 * year, which a send creates when it is missing. How the latest call ended is kept apart from the
 * bool result, for LastSmsCallEnd.
 */
#include "quorrel/QuorrelService.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/SetupSecrets.h"
#include "database/Migrations.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/soap/SoapClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <memory>

// The account row in clear. The first three go with each call to the service.
QString gAccountID, gAccountPwd, gAccountDNS, gAccountTelNo, gAccountOrgNm;

namespace {

// Empty until InitSoapClient fills it and again after ReleaseSoapClient. Sending and cancelling
// both refuse while it is empty.
std::unique_ptr<soap::Client>& QuorrelSoapClient() {
  static std::unique_ptr<soap::Client> client;
  return client;
}

// Needs gAdoRs to stand on a row. A column that cannot be read throws a DbError, so calls belong
// inside a try.
QString QuorrelRsText(const char* column) { return gAdoRs->Text(QString::fromLatin1(column)).trimmed(); }

// The log table as the migration defines it (the year 2010's), with the
// widths of its text columns.
struct QuorrelLogDefinition {
  // The statements that name the table, in the order of the script; the widths come from the first
  // of them.
  QStringList statements;
  QHash<QString, int> widths;
};

// Read once, at first use, and then kept. If the resource cannot be opened both parts stay empty:
// no table can be created from it, and log values are not cut.
const QuorrelLogDefinition& QuorrelLogDdl() {
  static const QuorrelLogDefinition d = [] {
    QuorrelLogDefinition out;
    QFile f(QStringLiteral(":/schema/tenant/0300_sms_sender.sql"));
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QString& stmt : database::SplitStatements(QString::fromUtf8(f.readAll())))
      if (stmt.contains(QLatin1String("SMSLog_2010"))) out.statements << stmt.trimmed();
    // Captures the name and the width: "Abc VARCHAR(50)" gives widths["Abc"] = 50. Columns of
    // other types get no entry.
    static const QRegularExpression column(QStringLiteral("(\\w+)\\s+VARCHAR\\((\\d+)\\)"));
    if (!out.statements.isEmpty())
      for (const auto& m : column.globalMatch(out.statements.first())) out.widths.insert(m.captured(1), m.captured(2).toInt());
    return out;
  }();
  return d;
}

// A log value: trimmed, cut to its column, NULL when empty.
QVariant QuorrelLogText(const char* column, const QString& value) {
  // 0 for a column without an entry, which means no cut. The trim comes first, so leading blanks
  // use up none of the width: with a width of 4 " abcdef " becomes "abcd".
  const int width = QuorrelLogDdl().widths.value(QString::fromLatin1(column), 0);
  const QString t = value.trimmed();
  return TextOrNull(width > 0 ? t.left(width) : t);
}

// Reads field `i` of the answer: its value when it begins with `label`.
QString QuorrelAnswerField(const QStringList& fields, int i, const QString& label) {
  // With the label "error_code:" the field "error_code: 12" gives "12". A missing field, another
  // label and an empty value all give an empty string.
  const QString f = fields.value(i).trimmed();
  if (!f.startsWith(label)) return QString();
  return QString(f).remove(label).trimmed();
}

void QuorrelSendFailed(const SmsServiceAnswer& a) {
  const QString code = a.errorCode.isEmpty() ? QStringLiteral("없음") : a.errorCode;
  MsgBox(QStringLiteral("문자발송 실패!!! :  실패코드 = ") + code + QStringLiteral(" 실패사유 = ") + a.errorMsg,
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지 발송실패!!!"));
}

// Holds the end of the latest send or cancel. Both set it to Refused before anything can fail, so
// an early return never leaves the result of the call before.
SmsCallEnd& QuorrelLastCallEnd() {
  static SmsCallEnd end = SmsCallEnd::Taken;
  return end;
}

// Refused, or not answered when the client's fault says so.
void QuorrelNoteFailedCall(const soap::Client* client, bool called) {
  // An answer that arrived but was not accepted stays Refused. Only a call that failed without an
  // answer is told apart, as TimedOut or NoAnswer, since the service may have taken such a
  // message.
  SmsCallEnd end = SmsCallEnd::Refused;
  if (client && !called && client->LastFault().noAnswer)
    end = client->LastFault().timedOut ? SmsCallEnd::TimedOut : SmsCallEnd::NoAnswer;
  QuorrelLastCallEnd() = end;
}

bool QuorrelConnectionOpen() { return gAdoConn && gAdoConn->State() == adodb::adStateOpen; }

}  // namespace

// Tries a second time when the first opening fails. An empty table counts as success and leaves
// the globals as they were; a DbError while the row is read is reported and gives false.
bool LoadSMSSetup() {
  if (!DBOpenTenant()) DBOpenTenant();
  bool ok = true;
  if (DBOpenRecordset(QStringLiteral("SELECT * FROM SMSSetup ORDER BY SetupNo"))) {
    try {
      if (!gAdoRs->Eof()) {
        // All five are read before the first global is set, so an error halfway leaves the old
        // account whole and not a mix of two.
        const QString tel = QuorrelRsText("SMSTelNo"), id = QuorrelRsText("SMSID"),
                      pwd = UnprotectSetupSecret(QuorrelRsText("SMSPWD")), dns = QuorrelRsText("SMSDNS"),
                      org = QuorrelRsText("SMSOrgNm");
        gAccountTelNo = tel;
        gAccountID = id;
        gAccountPwd = pwd;
        gAccountDNS = dns;
        gAccountOrgNm = org;
      }
    } catch (const adodb::DbError& e) {
      DBErrorMessage(e.Number(), e.Description());
      ok = false;
    }
  }
  DBCloseAll();
  return ok;
}

// LoadSMSSetup does not clear the values when there is no row, so this is the way to drop an
// earlier account.
void ResetSMSSetup() {
  gAccountID.clear();
  gAccountPwd.clear();
  gAccountDNS.clear();
  gAccountTelNo.clear();
  gAccountOrgNm.clear();
}

// A full address in the settings wins over a host. A host without "://" gets the plain HTTP scheme
// in front, and the fixed path is added in either case. Empty when neither is set, which
// SmsServiceConfigured takes as not configured.
QString SmsServiceWsdlAddress() {
  const QString address = InstallSetting(QStringLiteral("SmsWebServiceWsdl")).trimmed();
  if (!address.isEmpty()) return address;
  const QString host = InstallSetting(QStringLiteral("SmsWebServiceHost")).trimmed();
  if (host.isEmpty()) return QString();
  return (host.contains(QLatin1String("://")) ? host : QStringLiteral("http://") + host) +
         QString::fromLatin1(kSmsServiceWsdlPath);
}

// Shows the box itself when it returns false, so a caller needs no message of its own.
bool SmsServiceConfigured() {
  if (!SmsServiceWsdlAddress().isEmpty()) return true;
  MsgBox(QStringLiteral("웹서비스 문자발송이 설정되어 있지 않아 문자메시지를 보내거나 취소할 수 없습니다.\r\n\r\n"
                        "프로그램 관리자에게 문자메시지 서비스 주소의 설정을 요청하여 주십시오."),
         vb::vbOKOnly + vb::vbExclamation, QStringLiteral("문자메시지 통신환경 연결실패!!!"));
  return false;
}

// Replaces any client held before. The new one stays held even when Init fails, because
// SmsServiceProblem reads the reason from its last fault; SoapClientHeld alone therefore does not
// show that the service can be used.
bool InitSoapClient(bool report) {
  auto& client = QuorrelSoapClient();
  client = std::make_unique<soap::Client>();
  SetMousePointer(vbHourglass);
  const QString endpoint = InstallSetting(QStringLiteral("SmsWebServiceEndpoint")).trimmed();
  // An empty list when no endpoint is set, and not a list with an empty address in it.
  const bool ok = client->Init(SmsServiceWsdlAddress(), endpoint.isEmpty() ? QStringList() : QStringList{endpoint});
  SetMousePointer(vbDefault);
  if (ok) return true;
  if (report) MsgBox(SmsServiceProblem(), vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지 통신환경 연결실패!!!"));
  return false;
}

QString SmsServiceProblem() {
  const soap::Client* client = QuorrelSoapClient().get();
  if (!client) return QString();
  const soap::Fault& f = client->LastFault();
  // The address as the settings give it, without any login in it.
  const QString address = QUrl(SmsServiceWsdlAddress()).toDisplayString(QUrl::RemoveUserInfo);
  // The client's own Korean account; its detail (the transfer's text, a
  // name out of the description) is not for the user.
  const QString check = f.noAnswer
                            ? QStringLiteral("프로그램 관리자에게 문자메시지 서비스 주소(") + address +
                                  QStringLiteral(")와 네트워크 연결, 서비스의 동작을 확인하도록 요청하여 주십시오.")
                            : QStringLiteral("프로그램 관리자에게 문자메시지 서비스 주소(") + address +
                                  QStringLiteral(")가 올바른 문자메시지 서비스를 가리키는지 확인하도록 요청하여 주십시오.");
  return f.string + QStringLiteral("\r\n\r\n") + check;
}

// Does nothing when no client is held, so QuorrelEnd can call it after a start that never got as
// far as making one.
void ReleaseSoapClient() {
  auto& client = QuorrelSoapClient();
  if (!client) return;
  QCoreApplication::processEvents();
  client.reset();
  QCoreApplication::processEvents();
}

bool SoapClientHeld() { return QuorrelSoapClient() != nullptr; }

SmsCallEnd LastSmsCallEnd() { return QuorrelLastCallEnd(); }

// Needs at least nine fields parted by ";". For
// "return_value:1;a;b;unique_num:91;c;d;e;error_code:;error_msg:" field 0 gives true, field 3 the
// number 91, and fields 7 and 8 stay empty. The bool result says only whether the answer could be
// read; whether the service agreed is in out.returnValue.
bool ReadSmsServiceAnswer(const QString& answer, SmsServiceAnswer& out) {
  out = SmsServiceAnswer();
  const QStringList fields = answer.split(u';');
  if (fields.size() < 9) return false;
  out.uniqueNum = QuorrelAnswerField(fields, 3, QStringLiteral("unique_num:"));
  out.errorCode = QuorrelAnswerField(fields, 7, QStringLiteral("error_code:"));
  out.errorMsg = QuorrelAnswerField(fields, 8, QStringLiteral("error_msg:"));
  const QString label = QStringLiteral("return_value:");
  if (!fields[0].trimmed().startsWith(label)) return true;  // not recognised: false
  const QString value = QuorrelAnswerField(fields, 0, label);
  if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    out.returnValue = true;
  } else if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0) {
    // Neither true nor false: any number other than 0 counts as true. Other text makes the answer
    // unreadable, but the code and message found above stay in `out`, and SendSMSWeb still shows
    // them.
    bool number = false;
    const qlonglong n = value.toLongLong(&number);
    if (!number) return false;
    out.returnValue = n != 0;
  }
  return true;
}

// Takes a year or a whole send time: "2012-09-24 10:00" gives SMSLog_2012. The name is joined into
// SQL text, where it cannot be a bound parameter, so anything but four digits gives an empty
// string, which the callers treat as no table.
QString SmsLogTable(const QString& year) {
  const QString y = year.trimmed().left(4);
  static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
  return fourDigits.match(y).hasMatch() ? QStringLiteral("SMSLog_") + y : QString();
}

// Compared without regard to case, since an engine may fold unquoted names, as PostgreSQL does to
// lower case.
bool SmsLogTableExists(const QString& table) {
  if (table.isEmpty() || !QuorrelConnectionOpen()) return false;
  for (const QString& t : gAdoConn->Database().tables())
    if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Creates a year's table from the 2010 definition at the first need.
bool EnsureSmsLogTable(const QString& table) {
  if (table.isEmpty() || !QuorrelConnectionOpen()) return false;
  static QSet<QString> known;
  // The connection string is part of the key, so a table known in one database is still looked for
  // in another.
  const QString key = gAdoConn->ConnectionString + u'|' + table.toLower();
  if (known.contains(key)) return true;
  if (!SmsLogTableExists(table)) {
    const QuorrelLogDefinition& ddl = QuorrelLogDdl();
    if (ddl.statements.isEmpty()) return false;
    // Works on a copy, as the kept definition must go on naming 2010 for the next year's table.
    // Each mention is replaced, so other names built on the table's follow it. The first failure
    // returns before the table is marked as known, and the next call looks again.
    for (QString stmt : ddl.statements) {
      stmt.replace(QStringLiteral("SMSLog_2010"), table);
      if (!DBExecute(database::RenderDialect(stmt, gAdoConn->Engine))) return false;
    }
  }
  known.insert(key);
  return true;
}

// Returns true once the service has taken the message, whether or not the log could be written. A
// failed send shows its own box here.
bool SendSMSWeb(const QString& name, const QString& recipientNo, const QString& callbackNo, const QString& message,
                const QString& sendTime, const QString& extra1, const QString& extra2, const QString& extra3) {
  SmsServiceAnswer a;
  // A blank time becomes the current minute for the log and the choice of table, while the service
  // still gets the blank as it was given.
  const QString time = sendTime.trimmed().isEmpty() ? appclock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                                    : sendTime.trimmed();
  const QString table = SmsLogTable(time);
  soap::Client* client = QuorrelSoapClient().get();
  QString answer;
  QuorrelLastCallEnd() = SmsCallEnd::Refused;
  if (table.isEmpty() || !client) {
    a.errorMsg = table.isEmpty() ? QStringLiteral("발송시간 '") + sendTime + QStringLiteral("'이(가) 올바르지 않습니다.")
                                 : QStringLiteral("서비스 연결이 준비되지 않았습니다.");
    QuorrelSendFailed(a);
    return false;
  }
  SetMousePointer(vbHourglass);
  const bool called = client->Call(QStringLiteral("SendSMS"),
                                   {gAccountID, gAccountPwd, gAccountDNS, callbackNo, recipientNo, message, QString(),
                                    sendTime, extra1, extra2, extra3},
                                   answer);
  SetMousePointer(vbDefault);
  // Without a readable answer nothing is logged; the user gets the reason in the box only.
  if (!called || !ReadSmsServiceAnswer(answer, a)) {
    QuorrelNoteFailedCall(client, called);
    // No answer to log: the client's own account of it is the reason; a
    // fault of the service adds its code and detail, a failed transfer's
    // own text is left out.
    if (!called && a.errorCode.isEmpty() && a.errorMsg.isEmpty()) {
      const soap::Fault& f = client->LastFault();
      const bool transfer = f.code == QLatin1String("Transport");
      if (!transfer) a.errorCode = f.code;
      a.errorMsg = transfer || f.detail.isEmpty() ? f.string : f.string + u' ' + f.detail;
    }
    QuorrelSendFailed(a);
    return false;
  }
  // All three must agree: an answer of true that carries an error code is logged and reported as
  // failed.
  const bool sent = a.returnValue && a.errorCode.isEmpty() && a.errorMsg.isEmpty();
  // The run's connection may have gone with an earlier reported failure.
  if (!QuorrelConnectionOpen()) DBOpenTenant();
  // The insert is tried only when the table is there. Refused messages are logged too, with status
  // 2 and the service's code and message. The colon of the time becomes a hyphen, so "2012-09-24
  // 10:00" is stored as "2012-09-24 10-00". The extras are not logged; UserData1 and UserData2
  // take the staff code and name.
  const bool logged =
      EnsureSmsLogTable(table) &&
      DBExecute(QStringLiteral("INSERT INTO ") + table +
                    QStringLiteral(" (SMSStatus, SMSNo, SMSID, SendNm, SendTelNo, ReceiveTelNo, SMSContent, SendTime, "
                                   "UserData1, UserData2, UserData3, ErrCd, ErrMsg, RegDt) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, getdate())"),
                {sent ? QStringLiteral("1") : QStringLiteral("2"), QuorrelLogText("SMSNo", a.uniqueNum),
                 QuorrelLogText("SMSID", gAccountID), QuorrelLogText("SendNm", name),
                 QuorrelLogText("SendTelNo", recipientNo), QuorrelLogText("ReceiveTelNo", callbackNo),
                 QuorrelLogText("SMSContent", message), QString(time).replace(u':', u'-'),
                 QString::number(gAdminCd), QuorrelLogText("UserData2", gAdminNm),
                 QuorrelLogText("ErrCd", a.errorCode), QuorrelLogText("ErrMsg", a.errorMsg)});
  if (!sent) {
    QuorrelSendFailed(a);
    return false;
  }
  QuorrelLastCallEnd() = SmsCallEnd::Taken;
  // The message is already with the service, so a lost log entry must not look like a failed send,
  // or it might be sent twice. The box gives the service's number, as no row is left to cancel
  // from.
  if (!logged)
    MsgBox(QStringLiteral("문자메시지 발송기록 실패 : 서비스가 받은 문자메시지(번호 ") + a.uniqueNum +
               QStringLiteral(")를 발송내역에 기록하지 못했습니다.\r\n\r\n예약 문자메시지라면 이 번호로 서비스에서 취소하여 주십시오."),
           vb::vbOKOnly + vb::vbExclamation, QStringLiteral("문자메시지 발송기록"));
  return true;
}

// Shows no box for a refusal, unlike SendSMSWeb; the caller learns the kind of failure from
// LastSmsCallEnd.
bool DeleteSMSWeb(const QString& key, const QString& messageNo, const QString& year, const QString& extra1,
                  const QString& extra2, const QString& extra3) {
  const QString table = SmsLogTable(year);
  soap::Client* client = QuorrelSoapClient().get();
  QuorrelLastCallEnd() = SmsCallEnd::Refused;
  if (table.isEmpty() || !client) return false;
  QString answer;
  SetMousePointer(vbHourglass);
  const bool called = client->Call(QStringLiteral("DeleteSMS"),
                                   {gAccountID, gAccountPwd, gAccountDNS, messageNo, extra1, extra2, extra3}, answer);
  SetMousePointer(vbDefault);
  SmsServiceAnswer a;
  // A cancel counts as taken when the answer is readable and has neither code nor message; its
  // return value is not consulted.
  if (!called || !ReadSmsServiceAnswer(answer, a) || !a.errorCode.isEmpty() || !a.errorMsg.isEmpty()) {
    QuorrelNoteFailedCall(client, called);
    return false;
  }
  QuorrelLastCallEnd() = SmsCallEnd::Taken;
  if (!QuorrelConnectionOpen()) DBOpenTenant();
  // Comes after the service has agreed, so a refused or unanswered cancel keeps its row and can be
  // tried again.
  DBExecute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE SMSKey = ?"), {key.trimmed().toLongLong()});
  return true;
}
