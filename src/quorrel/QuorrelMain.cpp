#include "quorrel/QuorrelMain.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "core/StartValues.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/soap/SoapClient.h"
#include "quorrel/QuorrelService.h"
#include "quorrel/QuorrelTransport.h"
#include "quorrel/QuorrelWindow.h"
#include "sms_sender/SenderStart.h"
#include "sms_sender/frmSMSMain.h"

#include <QLockFile>
#include <memory>

namespace {

// Seconds to reach the database, and for one command.
constexpr int kQuorrelConnectSeconds = 30;
constexpr int kQuorrelCommandSeconds = 120;
// Seconds to reach the web service, and for one call: a send run waits on
// each message in turn, so a service that stalls holds it no longer.
constexpr int kQuorrelSoapConnectSeconds = 10;
constexpr int kQuorrelSoapCallSeconds = 30;

std::unique_ptr<QLockFile>& QuorrelLock() {
  static std::unique_ptr<QLockFile> lock;
  return lock;
}

}  // namespace

bool QuorrelMain(const QStringList& arguments) {
  const QString line = arguments.join(u' ');
  // Fields are taken as they stand; the seven the main client writes are
  // needed, and the staff code must be a number.
  const QStringList fields = line.split(QChar(kSmsFieldSeparator));
  bool adminOk = false;
  const int adminCd = fields.value(5).trimmed().toInt(&adminOk);
  if (line.trimmed().isEmpty() || fields.size() < 7 || !adminOk) {
    RefuseSenderStart();
    return false;
  }
  if (!TakeSenderLock(kQuorrelProgram, QuorrelLock())) {
    ShowSmsProgramRunning();
    return false;
  }
  database::Install();
  DBPolicy policy;
  policy.errorTitle = QStringLiteral(" - 오류!!!");
  policy.reopenOnObjectNotSet = true;
  policy.silentOnCallRejected = false;
  policy.connectionTimeout = kQuorrelConnectSeconds;
  policy.commandTimeout = kQuorrelCommandSeconds;
  SetDBPolicy(policy);
  soap::Limits limits;
  limits.connectSeconds = kQuorrelSoapConnectSeconds;
  limits.totalSeconds = kQuorrelSoapCallSeconds;
  soap::Client::DefaultLimits() = limits;
  SetSenderSession(fields, adminCd, StartRegNo());
  SetSmsSenderHandlers(&quorrel::WindowHandlers());
  quorrel::RegisterQuorrelForms();
  if (!LoadSMSSetup()) {
    QuorrelEnd();
    return false;
  }
  forms::Get<frmSMSMain>().ShowModeless();
  return true;
}

void QuorrelEnd() {
  ReleaseSoapClient();
  SetSmsSenderHandlers(nullptr);
  SetDBPolicy(DBPolicy());
  soap::Client::DefaultLimits() = soap::Limits();
  QuorrelLock().reset();
}

bool QuorrelHoldsLock() { return QuorrelLock() != nullptr; }
