/*
 * Collects the connection values of a tenant database from the installation settings and
 * RurEzez.ini, choosing between two sets of settings by the licensee number.
 */
#include "StartValues.h"

#include "Globals.h"
#include "InstallSettings.h"
#include "ModIni.h"

QString StartRegNo() {
  QString regNo = ReadIni(QStringLiteral("Login"), QStringLiteral("OWNREGNO"), RurEzezIni()).trimmed();
  // Turns "220-81-12345" into "2208112345"; trimmed() has cut blanks at the ends only, so one
  // inside the number stays.
  regNo.remove(u'-');
  return regNo;
}

TenantStartValues LicenseeStartValues(const QString& regNo) {
  TenantStartValues v;
  v.engine = InstallSetting(QStringLiteral("DbEngine"), QStringLiteral("QSQLITE"));
  if (IsCorlinLicensee(regNo)) {
    v.server = ReadIni(QStringLiteral("Server"), QStringLiteral("HOST"), RurEzezIni()).trimmed();
    // The second argument is used when the setting is absent, so a client firm without
    // CorlinDbName gets CorlinRental.
    v.name = InstallSetting(QStringLiteral("CorlinDbName"), QStringLiteral("CorlinRental"));
    v.port = ReadIni(QStringLiteral("Server"), QStringLiteral("PORT"), RurEzezIni()).trimmed();
    v.user = InstallSetting(QStringLiteral("CorlinDbUser"), QStringLiteral("corlin"));
    v.password = InstallSetting(QStringLiteral("CorlinDbPassword"));
    return v;
  }
  v.server = InstallSetting(QStringLiteral("DbServer"));
  v.name = InstallSetting(QStringLiteral("DbName"));
  v.port = InstallSetting(QStringLiteral("DbPort"));
  v.user = InstallSetting(QStringLiteral("DbUser"));
  v.password = InstallSetting(QStringLiteral("DbPassword"));
  return v;
}
