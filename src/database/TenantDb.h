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

// Parses a libpq connection string ("host=H port=P dbname=D user=U", values
// in single quotes where they hold blanks). A password in it is refused.
bool ParseServerDatabase(const QString& conninfo, ServerDatabase* target, QString* error);

// Creates the database when it is missing and applies schema and seed rows.
// A database that already holds a schema is refused (upgrade it instead).
bool CreateServerDatabase(Kind kind, const ServerDatabase& target, QString* error);
// Applies the migrations that the database lacks; `applied` gets their count.
bool UpgradeServerDatabase(Kind kind, const ServerDatabase& target, int* applied, QString* error);
// Fills a new tenant database with the demo business.
bool FillDemoServer(const ServerDatabase& target, QList<DemoLogin>* logins, QString* error);

}  // namespace database
