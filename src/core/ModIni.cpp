/*
 * Locates the settings files in the program folder and reads and writes their keys, turning an
 * exception into an error message so that callers carry on with an empty text or an unsaved value.
 */
#include "ModIni.h"

#include "DBConnect.h"
#include "platform/ini/Profile.h"
#include "platform/ini/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

QString AppPath() { return profile::ProgramFolder(); }

QString RurEzezIni() { return AppPath() + QStringLiteral("/RurEzez.ini"); }
QString PrintSIni() { return AppPath() + QStringLiteral("/PrintS.ini"); }

QString ReadIni(const QString& section, const QString& key, const QString& file) {
  try {
    return profile::GetString(section, key, QString(), file);
  } catch (const std::exception& e) {
    DBErrorMessage(adodb::kErrTypeMismatch, QString::fromUtf8(e.what()));
    return QString();
  }
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file) {
  try {
    // The match is on the file name alone, in any folder and letter case; other missing files
    // still go on to the write.
    if (QFileInfo(file).fileName().compare(QLatin1String("RurEzez.ini"), Qt::CaseInsensitive) == 0 &&
        !QFileInfo::exists(file))
      return;
    profile::WriteString(section, key, value.isNull() ? QStringLiteral("") : value, file);
  } catch (const std::exception& e) {
    DBErrorMessage(adodb::kErrTypeMismatch, QString::fromUtf8(e.what()));
  }
}
