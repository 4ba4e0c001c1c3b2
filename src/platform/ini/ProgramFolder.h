// The program folder and the installation settings file in it, for the
// pieces below core (outside services read their addresses here). Core's
// AppPath() and InstallSetting() are these.
#pragma once
#include <QString>

namespace profile {

// $MARROWBY_HOME when set (tests, side-by-side installs), else the folder of
// the executable.
QString ProgramFolder();

// ProgramFolder() + "/Marrowby.settings", and the section of its values.
inline constexpr char kInstallSettingsSection[] = "Installation";
QString InstallSettingsPath();

// One value of the settings file's section "Installation", or `def`.
QString InstallSettingValue(const QString& key, const QString& def = QString());

}  // namespace profile
