/*
 * Applies the rules of InstallFolders.h to the folder of the running executable and reads settings
 * from the data folder they give. Results are not cached.
 */
#include "ProgramFolder.h"

#include "InstallFolders.h"
#include "Profile.h"

#include <QCoreApplication>
#include <QDir>

namespace profile {

// Qt knows this path once a QCoreApplication exists, so the functions below need one too.
QString InstallFolder() { return QCoreApplication::applicationDirPath(); }
QString ProgramFolder() { return DataFolderOf(InstallFolder()); }
QString ProgramFilesFolder() { return ProgramFilesFolderOf(InstallFolder()); }
bool PackagedInstallation() { return IsPackagedInstallation(InstallFolder()); }

QString InstallSettingsPath() { return ProgramFolder() + QStringLiteral("/Marrowby.settings"); }

QString InstallSettingValue(const QString& key, const QString& def) {
  return GetString(QString::fromLatin1(kInstallSettingsSection), key, def, InstallSettingsPath());
}

}  // namespace profile
