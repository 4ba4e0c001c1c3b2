// Settings of one installation that are not the licensee's data: connection
// values and the addresses and accounts of outside services. One file in the
// program folder, readable by its owner only. Passwords are never shown or logged.
#pragma once
#include <QString>

QString InstallSettingsFile();  // AppPath() + "/Marrowby.settings"

// Keys are the settings' own names (DbServer, CorlinRegNo, CentralDbHost ...).
QString InstallSetting(const QString& key, const QString& def = QString());
void SetInstallSetting(const QString& key, const QString& value);

// True when the licensee's own number (gOwnRegNo) is in the list of business
// registration numbers that the setting holds (separated by commas, blanks
// or semicolons; dashes ignored).
bool IsListedLicensee(const QString& key);
// The same for a given registration number.
bool IsListedLicensee(const QString& key, const QString& regNo);
