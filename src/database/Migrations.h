// The schema of the four databases: numbered migrations and seed rows, applied
// in order and recorded in SchemaVersion.
#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <limits>

namespace database {

enum class Kind { Tenant, Central, Sms, Address };
QString KindName(Kind kind);  // "tenant", "central", "sms", "address"
bool ParseKind(const QString& name, Kind& kind);

struct Migration {
  int number = 0;
  QString name;  // file name
  QString sql;
};

// Every migration of the kind (schema and seed files), by number.
QList<Migration> Migrations(Kind kind);

// Renders the engine-specific pieces of portable SQL ({{identity}}).
QString RenderDialect(const QString& sql, const QString& engine);
// Splits a script into statements at semicolons outside quotes and comments.
QStringList SplitStatements(const QString& sql);

// Highest applied migration number (0 for a new database).
int CurrentVersion(QSqlDatabase& db);
// Applies every migration not yet recorded (up to the number `upTo`), each
// in its own transaction. Returns the number applied; throws adodb::DbError
// on failure.
int Upgrade(QSqlDatabase& db, Kind kind, int upTo = std::numeric_limits<int>::max());

}  // namespace database
