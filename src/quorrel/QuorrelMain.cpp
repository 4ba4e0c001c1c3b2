#include "quorrel/QuorrelMain.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "core/StartValues.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "quorrel/QuorrelService.h"
#include "quorrel/QuorrelWindow.h"
#include "sms_sender/frmSMSMain.h"

#include <QLockFile>
#include <memory>

namespace {

std::unique_ptr<QLockFile>& QuorrelLock() {
  static std::unique_ptr<QLockFile> lock;
  return lock;
}

void RefuseQuorrelStart() {
  MsgBox(QStringLiteral("올바른 실행이 아닙니다. 메인 프로그램에서 실행하시길 바랍니다.!!!\r\n\r\n"
                        "이 프로그램은 단독으로 사용하실수가 없습니다.!!!"),
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지 실행 실패!!!"));
}

// False only when another Quorrel holds the lock; a lock that cannot be made
// at all (an unwritable folder) stops nothing, as in the main client.
bool TakeQuorrelLock() {
  auto lock = std::make_unique<QLockFile>(SmsProgramLockFile(QString::fromLatin1(kQuorrelProgram)));
  if (lock->tryLock(0)) {
    QuorrelLock() = std::move(lock);
    return true;
  }
  return lock->error() != QLockFile::LockFailedError;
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
    RefuseQuorrelStart();
    return false;
  }
  if (!TakeQuorrelLock()) {
    ShowSmsProgramRunning();
    return false;
  }
  database::Install();
  DBPolicy policy;
  policy.errorTitle = QStringLiteral(" - 오류!!!");
  policy.reopenOnObjectNotSet = true;
  policy.silentOnCallRejected = false;
  policy.connectionTimeout = 30;
  policy.commandTimeout = 120;
  SetDBPolicy(policy);
  gSqlServer = -1;
  gDBName = fields[0];
  gDBServer = fields[1];
  gDBPort = fields[2];
  gDBUser = fields[3];
  gAdminCd = adminCd;
  gAdminNm = fields[6];
  // The engine and the password never travel on the command line: they are
  // the installation's, for the licensee of this program folder.
  gOwnRegNo = StartRegNo();
  const TenantStartValues own = LicenseeStartValues(gOwnRegNo);
  gDBEngine = own.engine;
  gDBPassword = own.password;
  SetSmsSenderHandlers(&quorrel::WindowHandlers());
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
  QuorrelLock().reset();
}

bool QuorrelHoldsLock() { return QuorrelLock() != nullptr; }
