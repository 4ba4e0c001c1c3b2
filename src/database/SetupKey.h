// The tenant-wide key that seals the service credentials of the Setup row.
//
// One key per tenant, made by `tenantdb init` and written into the program
// folder's installation settings; every further workstation of the tenant gets
// the same line with the connection values. The tenant database holds only a
// check of the key (SetupKeyCheck), never the key itself.
#pragma once
#include <QByteArray>
#include <QString>

namespace adodb {
class Connection;
}

namespace database {

// Section and name of the key in the installation settings file.
inline const char* const kSetupKeySection = "Installation";
inline const char* const kSetupKeyName = "SetupSecretKey";

// The key of a settings file; empty when it has none or an unusable one.
QByteArray SetupKeyOf(const QString& settingsFile);
// The check of a key as stored in SetupKeyCheck; empty for an unusable key.
QString SetupKeyCheck(const QByteArray& key);
// Keeps the key the settings file holds, or writes a new one into it (owner-only).
bool EnsureSetupKey(const QString& settingsFile, QByteArray* key, QString* error);
// Gives the tenant database its key: EnsureSetupKey, then the key's check is
// stored through `conn` (opened and closed here; SQLite file or server).
bool InstallSetupKey(adodb::Connection& conn, const QString& settingsFile, QString* error);

}  // namespace database
