#include "ModMain.h"

#include "MDIForm1.h"
#include "core/Globals.h"
#include "core/ModIni.h"
#include "core/StartValues.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/ini/ProgramFolder.h"

#include "core/DBConnect.h"

#include <QCoreApplication>
#include <QFileInfo>

void LoadStartValues() {
  gSqlServer = -1;
  gOwnRegNo = StartRegNo();
  const TenantStartValues v = LicenseeStartValues(gOwnRegNo);
  gDBEngine = v.engine;
  gDBServer = v.server;
  gDBName = v.name;
  gDBPort = v.port;
  gDBUser = v.user;
  gDBPassword = v.password;
}

void CloseDatabasesAtQuit() {
  // Whether the user ended through 종료 or closed the last window, the
  // program leaves through here.
  static bool connected = false;
  if (connected) return;
  connected = true;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { DBCloseForExit(); });
}

bool Main() {
  if (!QFileInfo::exists(RurEzezIni())) {
    // A packaged installation keeps it in the user's data folder, which the
    // message names.
    const bool apart = profile::PackagedInstallation() && profile::ProgramFolder() != profile::InstallFolder();
    MsgBox(QStringLiteral("설정파일(RurEzez.ini)이 ") + (apart ? QStringLiteral("데이터 폴더") : QStringLiteral("프로그램 폴더")) +
               QStringLiteral("에 없습니다.\r\n\r\n") + RurEzezIni() +
               QStringLiteral("\r\n\r\n프로그램을 종료합니다.!"),
           vb::vbOKOnly + vb::vbCritical, kProgramTitle);
    return false;
  }
  database::Install();
  CloseDatabasesAtQuit();
  LoadStartValues();
  forms::Get<MDIForm1>().ShowModeless();
  return true;
}
