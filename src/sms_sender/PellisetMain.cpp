#include "sms_sender/PellisetMain.h"

#include "core/DBConnect.h"

#include "core/Globals.h"
#include "core/ModMakeSMS.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/SenderStart.h"
#include "sms_sender/frmSMSMain.h"

#include <QLockFile>
#include <memory>

namespace {

std::unique_ptr<QLockFile>& PellisetLock() {
  static std::unique_ptr<QLockFile> lock;
  return lock;
}

}  // namespace

bool PellisetMain(const QStringList& arguments) {
  const QString line = arguments.join(u' ').trimmed();
  // Exactly eight fields: a "■" inside a value would shift the licensee
  // number, under whose key every message is queued.
  const QStringList fields = line.split(QChar(kSmsFieldSeparator));
  bool adminOk = false;
  const int adminCd = fields.value(5).trimmed().toInt(&adminOk);
  if (line.isEmpty() || fields.size() != 8 || !adminOk || fields[7].trimmed().isEmpty()) {
    RefuseSenderStart();
    return false;
  }
  if (!TakeSenderLock(kPellisetProgram, PellisetLock())) {
    ShowSmsProgramRunning();
    return false;
  }
  database::Install();
  SetProgramTitle(QStringLiteral("문자메시지"));
  SetSenderSession(fields, adminCd, fields[7].trimmed());
  if (!LoadSMSAccount()) {
    PellisetEnd();
    return false;
  }
  forms::Get<frmSMSMain>().ShowModeless();
  return true;
}

void PellisetEnd() {
  // The tenant file this sender wrote holds its work alone afterwards.
  DBCloseForExit();
  PellisetLock().reset();
}

bool PellisetHoldsLock() { return PellisetLock() != nullptr; }
