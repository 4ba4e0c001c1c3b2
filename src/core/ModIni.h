// The program folder and its settings files.
#pragma once
#include <QString>

// The program folder: $MARROWBY_HOME, else the executable's folder.
QString AppPath();
QString RurEzezIni();  // AppPath() + "/RurEzez.ini"
QString PrintSIni();   // AppPath() + "/PrintS.ini"

// The key's value, or an empty text when the file, section or key is missing.
QString ReadIni(const QString& section, const QString& key, const QString& file);
// Sets the key. RurEzez.ini is never created: a write to a missing one does nothing.
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file);
