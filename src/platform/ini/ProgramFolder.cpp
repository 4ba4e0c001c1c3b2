#include "ProgramFolder.h"

#include "Profile.h"

#include <QCoreApplication>
#include <QDir>

namespace profile {

QString ProgramFolder() {
  const QString home = qEnvironmentVariable("MARROWBY_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  return QCoreApplication::applicationDirPath();
}

QString InstallSettingsPath() { return ProgramFolder() + QStringLiteral("/Marrowby.settings"); }

QString InstallSettingValue(const QString& key, const QString& def) {
  return GetString(QString::fromLatin1(kInstallSettingsSection), key, def, InstallSettingsPath());
}

}  // namespace profile
