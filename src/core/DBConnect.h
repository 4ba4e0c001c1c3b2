// The one road to the tenant database: a shared connection, command and
// recordset, opened and closed around every action, and the error reporter of
// the whole program.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class Spread;
class SpreadFilledRow;

extern std::unique_ptr<adodb::Connection> gAdoConn, gAdoConn2;
extern std::unique_ptr<adodb::Command> gAdoCmd, gAdoCmd2;
extern std::unique_ptr<adodb::Recordset> gAdoRs, gAdoRs2;
extern qint16 gDBOpenCount;

// The tenant connection string built from the five connection values.
QString TenantConnectionString();

bool DBOpenConnection();
// The same with the one retry the screens make after a failed first attempt.
bool DBOpenConnectionWithRetry();
// The SMS sender's road to the same database: no count of openings and no
// second-login check. False after the failure was reported.
bool DBOpenTenant();
// A text parameter: trimmed, or NULL when blank.
QVariant TextOrNull(const QString& text);
// A SELECT or procedure call; the values are bound in order to its markers.
bool DBOpenRecordset(const QString& sql, const QVariantList& params = {});
// A SELECT into the caller's own recordset: helpers that read use this, so
// they never disturb gAdoRs while a caller loops over it.
//   adodb::Recordset rs;
//   if (DBOpenRecordsetInto(rs, "SELECT ... WHERE Key = ?", {key})) for (; !rs.Eof(); rs.MoveNext()) ...
bool DBOpenRecordsetInto(adodb::Recordset& rs, const QString& sql, const QVariantList& params = {});
// Runs a query (or procedure call) straight into `grid` through a forward
// cursor, as SetDataSource(gAdoRs->Data()) after DBOpenRecordset shows it,
// without copying the result first; a failure is reported the same way.
// `onRow`, when given, reads each row as it is filled (a list's totals).
bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params = {},
                const std::function<void(const adodb::Cursor&)>& onRow = {});
// The same, `make` putting the texts it makes from each row into that row's
// columns as it is filled (Spread::SetDataSource).
bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params,
                const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make);
// The same, bound by name: `bind` tells, from the result's column names,
// which result column fills each grid column (Spread::SetDataSource).
bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params,
                const std::function<QList<int>(const QStringList& names)>& bind,
                const std::function<void(const adodb::Cursor&)>& onRow);
bool DBFillGrid(Spread* grid, const QString& sql, const QVariantList& params,
                const std::function<QList<int>(const QStringList& names)>& bind,
                const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make);
// A SELECT read forward, each row handed to `onRow` as the statement steps
// it, with nothing copied first; a failure is reported as DBOpenRecordset's.
bool DBReadRows(const QString& sql, const QVariantList& params, const std::function<void(const adodb::Cursor&)>& onRow);
// The same, `onColumns` first given the result's column names, before any
// row: a binding by name fails on an empty result too.
bool DBReadRows(const QString& sql, const QVariantList& params, const std::function<void(const QStringList& names)>& onColumns,
                const std::function<void(const adodb::Cursor&)>& onRow);
// An INSERT, UPDATE, DELETE or procedure call without a result.
bool DBExecute(const QString& sql, const QVariantList& params = {});
// The same, giving the number of rows the statement changed.
bool DBExecute(const QString& sql, const QVariantList& params, int* rowsAffected);
// A call of a server function that writes ("SELECT f(?, ...)"): its one
// value (a new key, a number of rows) in `value`; a failure is reported as
// DBExecute's.
bool DBCallWrite(const QString& sql, const QVariantList& params, QVariant* value);
// An UPDATE or DELETE of rows that must be there: no row changed (another
// workstation removed or changed it) is a failure, reported through
// DBErrorMessage with `noRowMessage` (a default text when empty).
bool DBExecuteChanged(const QString& sql, const QVariantList& params = {}, const QString& noRowMessage = QString());
// The text DBExecuteChanged reports by default.
extern const QString kNoRowChangedMessage;
void DBCloseAll();
void DBCloseSecond();
// At the program's end: closes every connection it holds and copies each
// file's log back into the file, so that the file alone holds the day.
void DBCloseForExit();

// Where the programs' database layers differ. The main program's is the
// default; a side program sets its own once at start.
struct DBPolicy {
  QString errorTitle;                 // the reporter's box title; empty: ProgramTitle() + " - 오류!!!"
  bool reopenOnObjectNotSet = false;  // error 91: open the tenant connection again, silently
  bool silentOnCallRejected = true;   // 10005 and the call-rejected numbers end without a message
  int connectionTimeout = 0;          // seconds of the tenant connection; 0: the engine's own
  int commandTimeout = 0;
};
const DBPolicy& CurrentDBPolicy();
void SetDBPolicy(const DBPolicy& policy);
void DBErrorMessage(long number, const QString& description);
// Runs `work`; false, with its error reported through DBErrorMessage (a
// failure that is no database error as a type mismatch), when it throws.
bool DBReported(const std::function<void()>& work);
// The reporter's box alone, in its title and words: no connection is closed
// and the busy flag and pointer stay as they are. For work on a connection of
// its own inside a caller's action (the automatic SMS during an order save).
void DBErrorShow(long number, const QString& description);

// A fresh gAdoCmd on gAdoConn for a stored procedure with typed parameters.
adodb::Command& DBNewProcedure(const QString& name);

// One transaction around a save of a master record and its lines. Begin on
// the open gAdoConn; Commit or Rollback before DBCloseAll.
void DBBeginTrans();
void DBCommitTrans();
void DBRollbackTrans();

// The transaction as an object: begun on construction, rolled back when it
// goes out of scope without Commit() (a return or an exception on the way).
//   DBTransaction trans;
//   if (!DBExecuteChanged(...)) return;   // rolled back
//   if (!DBExecute(...)) return;          // rolled back
//   trans.Commit();
class DBTransaction {
 public:
  DBTransaction();
  ~DBTransaction();
  DBTransaction(const DBTransaction&) = delete;
  DBTransaction& operator=(const DBTransaction&) = delete;
  void Commit();
  bool Committed() const { return done_; }

 private:
  bool done_ = false;
};

// Reads that see the tenant database as one, as a single statement does: a
// read transaction on the open gAdoConn for the scope's life, unless one is
// open already (the reads then see what it sees). A failure to begin or end
// it is reported.
//   DBReadSnapshot snapshot;
//   if (!snapshot.Ok()) return false;
//   const bool ok = ReadSeveral();
//   return snapshot.End() && ok;
class DBReadSnapshot {
 public:
  DBReadSnapshot();
  ~DBReadSnapshot();
  DBReadSnapshot(const DBReadSnapshot&) = delete;
  DBReadSnapshot& operator=(const DBReadSnapshot&) = delete;
  bool Ok() const { return ok_; }
  // Ends the read transaction it began; false when that fails.
  bool End();

 private:
  bool began_ = false;
  bool ok_ = true;
};

// Key of the row that the last insert on gAdoConn made.
qint64 DBLastIdentity();

// The SQL words of the tenant database's engine (string search, FOR UPDATE).
const adodb::Dialect& DBDialect();

// The second-login check, run by every 50th DBOpenConnection.
void DBCheckDuplicateLogin();
