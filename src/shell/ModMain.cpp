#include "ModMain.h"

#include "MDIForm1.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QFileInfo>

void LoadStartValues() {
  gSqlServer = -1;
  QString regNo = ReadIni(QStringLiteral("Login"), QStringLiteral("OWNREGNO"), RurEzezIni()).trimmed();
  regNo.remove(u'-');
  gDBEngine = InstallSetting(QStringLiteral("DbEngine"), QStringLiteral("QSQLITE"));

  if (IsCorlinLicensee(regNo)) {
    // The client firm's own server comes from RurEzez.ini.
    gDBServer = ReadIni(QStringLiteral("Server"), QStringLiteral("HOST"), RurEzezIni()).trimmed();
    gDBName = InstallSetting(QStringLiteral("CorlinDbName"), QStringLiteral("CorlinRental"));
    gDBPort = ReadIni(QStringLiteral("Server"), QStringLiteral("PORT"), RurEzezIni()).trimmed();
    gDBUser = InstallSetting(QStringLiteral("CorlinDbUser"), QStringLiteral("corlin"));
    gDBPassword = InstallSetting(QStringLiteral("CorlinDbPassword"));
    gOwnRegNo = regNo;
    return;
  }
  gOwnRegNo = regNo;
  gDBServer = InstallSetting(QStringLiteral("DbServer"));
  gDBName = InstallSetting(QStringLiteral("DbName"));
  gDBPort = InstallSetting(QStringLiteral("DbPort"));
  gDBUser = InstallSetting(QStringLiteral("DbUser"));
  gDBPassword = InstallSetting(QStringLiteral("DbPassword"));
}

bool Main() {
  if (!QFileInfo::exists(RurEzezIni())) {
    MsgBox(QStringLiteral("설정파일(RurEzez.ini)이 프로그램 폴더에 없습니다.\r\n\r\n") + RurEzezIni() +
               QStringLiteral("\r\n\r\n프로그램을 종료합니다.!"),
           vb::vbOKOnly + vb::vbCritical, kProgramTitle);
    return false;
  }
  database::Install();
  LoadStartValues();
  forms::Get<MDIForm1>().ShowModeless();
  return true;
}
