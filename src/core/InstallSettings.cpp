/*
 * Reads and writes single values in the installation's settings file and tests registration
 * numbers against a list held in one of them. Reading goes straight to the profile functions,
 * while writing also keeps the file's permissions at owner read and write.
 */
#include "InstallSettings.h"

#include "Globals.h"
#include "ModIni.h"
#include "platform/ini/Profile.h"
#include "platform/ini/ProgramFolder.h"

#include <QFile>
#include <QRegularExpression>

namespace {
const QString kSection = QString::fromLatin1(profile::kInstallSettingsSection);
}

QString InstallSettingsFile() { return profile::InstallSettingsPath(); }

QString InstallSetting(const QString& key, const QString& def) {
  return profile::InstallSettingValue(key, def);
}

void SetInstallSetting(const QString& key, const QString& value) {
  const QString file = InstallSettingsFile();
  const bool existed = QFile::exists(file);
  if (!existed) {
    // Create it private before anything secret goes in.
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.close();
  }
  // Narrows an existing file too, before the value goes in; the repeat after the write covers the
  // case that writing replaced the file.
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  profile::WriteString(kSection, key, value, file);
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool IsListedLicensee(const QString& key) { return IsListedLicensee(key, QString(gOwnRegNo).remove(u'-').trimmed()); }

bool IsListedLicensee(const QString& key, const QString& regNo) {
  const QString own = QString(regNo).remove(u'-').trimmed();
  // Without an own number nothing matches.
  if (own.isEmpty()) return false;
  const QStringList numbers =
      InstallSetting(key).split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
  // `n` is a copy because remove() edits in place: an entry "12-34" becomes "1234" and equals an
  // own number given as "1234" or "12-34".
  for (QString n : numbers)
    if (n.remove(u'-') == own) return true;
  return false;
}
