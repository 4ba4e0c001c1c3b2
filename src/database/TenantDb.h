// Creating and upgrading database files (the tenantdb tool and the tests).
#pragma once
#include "Migrations.h"

#include <QString>
#include <QStringList>

namespace database {

struct DemoLogin {
  QString loginId;
  QString password;  // shown once, when the demo is made; stored only as a hash
  QString role;
};

// Creates the file (it must not exist yet) with the whole schema and seed rows.
bool CreateDatabaseFile(Kind kind, const QString& path, QString* error);
// Applies the migrations that the file lacks; `applied` gets their count.
bool UpgradeDatabaseFile(Kind kind, const QString& path, int* applied, QString* error);
// Fills a new tenant file with the demo business.
bool FillDemoFile(const QString& path, QList<DemoLogin>* logins, QString* error);

// A database on a PostgreSQL server. The password is never part of a
// connection text that a user types: it comes from PGPASSWORD (read by the
// client library itself when this one is empty) or from a prompt.
struct ServerDatabase {
  QString host;  // name, address, or the folder of the server's local socket
  int port = 5432;
  QString dbname;
  QString user;
  QString password;
  // The connection string of the programs' data layer ("Data Source=h,p ...").
  QString ConnectionString() const;
};

// A connection named `connection` to `t`'s database (or to `dbname` on its
// server), set up but not opened; the caller removes it when done.
QSqlDatabase AddServerConnection(const ServerDatabase& t, const QString& connection, const QString& dbname = QString());

// Parses a libpq connection string ("host=H port=P dbname=D user=U", values
// in single quotes where they hold blanks). A password in it is refused.
bool ParseServerDatabase(const QString& conninfo, ServerDatabase* target, QString* error);

// Creates the database when it is missing and applies schema and seed rows.
// A database that already holds a schema is refused (upgrade it instead).
bool CreateServerDatabase(Kind kind, const ServerDatabase& target, QString* error);
// Whether the login of `target` is the superuser or a role that bypasses row
// security, asked of the server's maintenance database; false on failure.
bool ServerLoginBypassesRowSecurity(const ServerDatabase& target, bool* bypasses, QString* error);
// Applies the migrations that the database lacks; `applied` gets their count.
bool UpgradeServerDatabase(Kind kind, const ServerDatabase& target, int* applied, QString* error);
// Fills a new tenant database with the demo business.
bool FillDemoServer(const ServerDatabase& target, QList<DemoLogin>* logins, QString* error);

// A licensee's own login on the central or the SMS database of a server. The
// database maps the role to the licensee (LicenseeLogin), and its row
// security keeps each role to what its licensee may read and write.
struct LicenseeLogin {
  QString role;      // lower-case letters, digits and '_'
  QString regNo;     // the business registration number; dashes are dropped
  QString password;  // the new role's; for a role that exists, empty keeps its own
};
// Run by the database's owner or the superuser (`admin`): makes the role when
// it is missing (or gives it the new password), maps it to its licensee and
// gives it the schema's rights of a licensee (reading under row security,
// writing through the schema's functions; no table write, no sequence) and a
// time-out for a transaction left idle. A role that bypasses row
// security, or that another licensee's row names, is refused. The password
// goes to the server only as its SCRAM verifier.
bool AddLicenseeLogin(Kind kind, const ServerDatabase& admin, const LicenseeLogin& login, QString* error);
// Takes the role's mapping and rights on this database away, then drops the
// role; `dropped` is false when it is kept for its rights on another database.
bool RemoveLicenseeLogin(Kind kind, const ServerDatabase& admin, const QString& role, bool* dropped, QString* error);
// What the server keeps of a password: its SCRAM-SHA-256 verifier, freshly salted.
QString ScramVerifier(const QString& password);

}  // namespace database
