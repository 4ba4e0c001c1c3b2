// Where an installation keeps its program files and where its data.
//
// A folder that the shop owns (make install into it, the demo folder) holds
// both, and the updater keeps its programs current. A packaged installation
// (the Debian package: the file kPackagedMarker beside the programs) leaves
// its program files to the package manager and keeps the data (settings,
// databases, logs) in the user's data folder. MARROWBY_HOME, when set,
// names the data folder either way (tests, side-by-side installations), and
// for a folder of its own also the one that is updated.
//
// Inline and on Qt Core alone: marrowby-start reads it without loading any
// library of the installation.
#pragma once
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace profile {

// Beside the programs of a packaged installation: names the package.
inline constexpr char kPackagedMarker[] = "installed-by-package";

inline bool IsPackagedInstallation(const QString& installFolder) {
  return QFileInfo::exists(installFolder + u'/' + QLatin1String(kPackagedMarker));
}

// The user's data folder of a packaged installation: $XDG_DATA_HOME/marrowby,
// by default ~/.local/share/marrowby.
inline QString UserDataFolder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/marrowby"));
}

// The settings, databases and logs of the installation whose programs lie
// in `installFolder`.
inline QString DataFolderOf(const QString& installFolder) {
  const QString home = qEnvironmentVariable("MARROWBY_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  if (IsPackagedInstallation(installFolder)) return UserDataFolder();
  return installFolder;
}

// The folder that holds the programs the installation starts and that the
// updater brings up to date.
inline QString ProgramFilesFolderOf(const QString& installFolder) {
  return IsPackagedInstallation(installFolder) ? installFolder : DataFolderOf(installFolder);
}

}  // namespace profile
