// The program folder and the installation settings file in it, for the
// pieces below core (outside services read their addresses here). Core's
// AppPath() and InstallSetting() are these.
#pragma once
#include <QString>

namespace profile {

// The data folder (InstallFolders.h): $MARROWBY_HOME when set (tests,
// side-by-side installs), else the user's data folder in a packaged
// installation, else the folder of the executable.
QString ProgramFolder();
// The folder of the running executable.
QString InstallFolder();
// Where the installation's programs are started from and updated.
QString ProgramFilesFolder();
// True when the package manager owns the program files.
bool PackagedInstallation();

// ProgramFolder() + "/Marrowby.settings", and the section of its values.
inline constexpr char kInstallSettingsSection[] = "Installation";
QString InstallSettingsPath();

// One value of the settings file's section "Installation", or `def`.
QString InstallSettingValue(const QString& key, const QString& def = QString());

}  // namespace profile
