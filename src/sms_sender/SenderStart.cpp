/*
 * Holds the steps of a sender's start: a refusal box, the program lock and the session globals.
 * The refusal only shows its message; ending the program is left to the caller.
 */
#include "sms_sender/SenderStart.h"

#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "core/StartValues.h"
#include "platform/forms/MsgBox.h"

void RefuseSenderStart() {
  MsgBox(QStringLiteral("올바른 실행이 아닙니다. 메인 프로그램에서 실행하시길 바랍니다.!!!\r\n\r\n"
                        "이 프로그램은 단독으로 사용하실수가 없습니다.!!!"),
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지 실행 실패!!!"));
}

bool TakeSenderLock(const char* program, std::unique_ptr<QLockFile>& lock) {
  auto attempt = std::make_unique<QLockFile>(SmsProgramLockFile(QString::fromLatin1(program)));
  if (attempt->tryLock(0)) {
    lock = std::move(attempt);
    return true;
  }
  // Reached with `lock` untouched, so a true result does not prove that a lock is held.
  return attempt->error() != QLockFile::LockFailedError;
}

void SetSenderSession(const QStringList& fields, int adminCd, const QString& regNo) {
  gSqlServer = -1;
  // value() gives an empty string for a field beyond the end of a short list.
  gDBName = fields.value(0);
  gDBServer = fields.value(1);
  gDBPort = fields.value(2);
  gDBUser = fields.value(3);
  gAdminCd = adminCd;
  gAdminNm = fields.value(6);
  gOwnRegNo = regNo;
  const TenantStartValues own = LicenseeStartValues(regNo);
  gDBEngine = own.engine;
  gDBPassword = own.password;
}
