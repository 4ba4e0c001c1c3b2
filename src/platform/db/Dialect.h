// What differs between the two database engines, in one small class each:
// the embedded SQLite file (QSQLITE) and a PostgreSQL server (QPSQL). The SQL
// of screens and procedures is written once; where an engine needs its own
// words (identity columns, FOR UPDATE, string search, how a database is
// made), the text comes from here. Nothing outside this file names an engine.
#pragma once
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace adodb {

class Dialect {
 public:
  virtual ~Dialect() = default;

  // The dialect of a Qt SQL driver name; unknown names get SQLite's.
  static const Dialect& For(const QString& driverName);
  static const Dialect& Sqlite();
  static const Dialect& Postgres();

  virtual QString DriverName() const = 0;
  // A server engine is reached over the network and holds many databases;
  // the embedded one is a file per database.
  virtual bool IsServer() const = 0;

  // --- schema ---
  // Renders the placeholders of a portable migration ({{identity}}).
  virtual QString RenderSchema(const QString& sql) const = 0;
  // Whether a migration file applies to this engine: "NNNN_x.sql" applies
  // everywhere, "NNNN_x.postgres.sql" / "NNNN_x.sqlite.sql" only there.
  bool AppliesTo(const QString& migrationFile) const;

  // --- statements ---
  // Starts a save's transaction: SQLite takes the write lock at once, so two
  // programs on one file wait for each other instead of failing mid-save.
  virtual QString BeginTransaction() const = 0;
  // Starts a transaction that only reads, every query in it seeing the
  // database as the first one found it; it takes no write lock.
  virtual QString BeginReadSnapshot() const = 0;
  // Whether a transaction may wait for its first statement that writes:
  // where each statement reads the last commit anyway (the server at read
  // committed, its locks taken by FOR UPDATE) and a BEGIN is a round trip.
  // SQLite's BEGIN IMMEDIATE is the save's lock: it starts at once.
  virtual bool BeginsAtFirstWrite() const = 0;
  // " FOR UPDATE" where rows can be locked; SQLite locks the whole file.
  virtual QString ForUpdate() const = 0;
  // Appended to a SELECT that keeps its rows from being changed or deleted
  // until the transaction ends while others may share them; empty on SQLite.
  virtual QString ForShare() const = 0;
  // "SELECT key FROM table WHERE key IN (?, ...) ORDER BY key FOR UPDATE";
  // empty where the engine needs no row locks. Identifiers are the caller's
  // fixed names, never input.
  QString LockRowsSql(const QString& table, const QString& keyColumn, int count) const;
  // A test that `expr` holds the text bound to the next marker, as is (no
  // wildcards, case-sensitive): "instr(expr, ?) > 0" / "strpos(expr, ?) > 0".
  virtual QString Contains(const QString& expr) const = 0;
  // The declared width of a text column ("VARCHAR(50)" gives 50): one row
  // whose first value is the width, no row for a column without one. Two
  // markers: the table and the column, compared without regard to case.
  virtual QString ColumnWidthSql() const = 0;
  // The weekday of a "yyyy-MM-dd" text, 1 (Sunday) to 7 (Saturday).
  virtual QString DayOfWeek(const QString& expr) const = 0;
  // The LIKE clause with its escape character, and a value escaped for it.
  QString Like(const QString& expr) const;
  static QString LikeEscaped(const QString& value);
  // The statement with a clause that hands back the new key of an insert,
  // or the statement as it is where the driver reads the key itself.
  virtual QString InsertReturning(const QString& sql, const QString& keyColumn) const = 0;
  // Whether GROUP BY sorts every row it groups (SQLite has no hash
  // aggregate): many rows summed into a few then cost less summed by the
  // caller as they are read.
  virtual bool GroupsBySorting() const = 0;

  // --- databases and logins (server engines) ---
  // The database to connect to when the tenant database does not exist yet.
  virtual QString MaintenanceDatabase() const { return QString(); }
  virtual QString DatabaseExistsSql() const { return QString(); }  // one marker: the name
  virtual QString CreateDatabaseSql(const QString& name, const QString& templateName = QString()) const;
  virtual QString DropDatabaseSql(const QString& name) const;
  // Statements that create a login role with a password; the role name and
  // the password are bound, never spliced.
  virtual QStringList CreateLoginStatements() const { return {}; }
  // Statements run on every new physical connection.
  virtual QStringList SessionSetup() const = 0;
  // Statement that sets the fixed clock of a session (one marker: the time
  // text, empty for the real clock); empty where the engine reads it in C++.
  virtual QString SetClockSql() const { return QString(); }

  // --- errors ---
  // The error number (see DbError.h) that a failed call of this engine stands for.
  virtual long MapError(const QSqlError& error) const = 0;

  // "name" quoted as an identifier. Only for names the program chose or
  // checked with IsPlainName.
  static QString QuoteIdentifier(const QString& name);
  // Letters, digits and '_', starting with a letter or '_', at most 63 long.
  static bool IsPlainName(const QString& name);
  // The server folds unquoted names to lower case; the embedded engine keeps
  // them as the query spells them. Each all-lower-case name of `columns` is
  // given back as `sql` first spells it after AS, else as it first spells
  // it anywhere, so that results read alike on both.
  static void RestoreCase(QStringList& columns, QStringView sql);
};

}  // namespace adodb
