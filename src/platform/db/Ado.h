// Connection, Recordset and Command: the data-access objects of the programs,
// over Qt SQL. Recordsets are static and fetched whole; values are bound as
// parameters; a stored-procedure call is handed to the procedure host.
//
// Calls never pump the event loop: a handler running mid-call on the shared
// recordset is how data gets corrupted, and gBusy keeps its role anyway.
#pragma once
#include "DbError.h"
#include "Dialect.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace adodb {

class SqliteRows;
class SqliteRow;
class PgResult;

constexpr int adStateClosed = 0, adStateOpen = 1;
constexpr int adCmdText = 1, adCmdStoredProc = 4;
constexpr int adUseClient = 3, adOpenStatic = 3, adLockBatchOptimistic = 4;

// Parameter types and directions of the typed commands.
enum DataType {
  adSmallInt = 2, adInteger = 3, adDouble = 5, adCurrency = 6, adDate = 7, adBoolean = 11,
  adBigInt = 20, adChar = 129, adVarChar = 200, adLongVarChar = 201, adVarWChar = 202
};
enum ParamDirection { adParamInput = 1, adParamOutput = 2, adParamInputOutput = 3, adParamReturnValue = 4 };

// A result: column names and rows of values (NULL is an invalid or null QVariant).
struct ResultData {
  QStringList columns;
  QList<QVariantList> rows;
};

struct Parameter {
  QString name;  // "@RentKey"
  int type = adVarChar;
  int direction = adParamInput;
  int size = 0;
  QVariant value;
};

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  QString ConnectionString;
  int ConnectionTimeout = 15;
  int CommandTimeout = 30;
  // On the server, seconds a statement of this session waits for a lock and
  // runs at most before it fails (lock_timeout, statement_timeout), set when
  // the session starts; 0 leaves the server's own.
  int LockTimeout = 0;
  int StatementTimeout = 0;
  // Qt SQL driver: QSQLITE (embedded default) or QPSQL.
  QString Engine = QStringLiteral("QSQLITE");
  // False for a connection of its own, as a worker thread needs: opened anew
  // on the thread that opens it and closed for good, never taken from or
  // handed back to the pool (whose connections belong to the main thread).
  bool Pooled = true;

  void Open();
  void Close();
  int State() const { return open_ ? adStateOpen : adStateClosed; }

  // Runs a statement (or "EXEC name ?, ?" procedure call); returns rows affected.
  int Execute(const QString& sql, const QVariantList& params = {});
  // Runs a query (or procedure call) and fetches the whole result.
  ResultData Query(const QString& sql, const QVariantList& params = {});
  // Calls a procedure by name with named parameters (outputs are written back).
  ResultData CallProcedure(const QString& name, QList<Parameter>& params);

  // On the server a transaction outside any other starts at its first
  // statement that may write (ReadOnlyStatement.h): the reads before it run
  // as they would inside it at read committed, and a transaction that only
  // reads sends no BEGIN or COMMIT. Inside a transaction begun on the
  // server a level starts at once (its savepoint), so that a failure rolls
  // back only its own work.
  void BeginTrans();
  // A transaction that only reads: every query in it sees the database as
  // its first one found it, and it takes no lock that keeps a save waiting.
  // Ended by CommitTrans.
  void BeginReadTrans();
  // A level whose statements may only read (a procedure registered as
  // reading only): a write through the connection is refused, on the
  // server by the server itself (the level runs READ ONLY once it is begun;
  // until then only statements that surely read are sent), on SQLite by the
  // engine's own test of each statement. It keeps nothing of its own.
  void BeginReadOnlyTrans();
  // Ends a level. A level that a failed statement spoilt (the server then
  // ignores the rest of its transaction) is rolled back and reported as
  // not saved, on both engines alike; so is a commit that the server
  // answers with anything but its commit.
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const { return transDepth_ > 0; }
  // Inside a transaction that an AllOrNothing scope holds: whatever fails in
  // it rolls all of it back, so a procedure needs no savepoint of its own.
  bool AllOrNothing() const { return allOrNothing_ > 0 && transDepth_ >= allOrNothing_; }

  // Key of the last inserted row of this connection.
  QVariant LastIdentity() const { return lastIdentity_; }

  // A plain query on the embedded engine, its rows kept as the engine gave
  // them (see Recordset). False, with nothing run, for a procedure call or
  // the server engine: Query is the way there.
  bool QueryRows(const QString& sql, const QVariantList& params, SqliteRows& rows);
  // The same, each row handed to `onRow` as the engine holds it, for a reader
  // that keeps rows in a form of its own.
  bool ForEachRow(const QString& sql, const QVariantList& params, const std::function<void(const SqliteRow&)>& onRow);

  // The underlying connection (for the procedure host and SQL functions).
  QSqlDatabase& Database();
  // The engine's own SQL words (FOR UPDATE, string search ...).
  const adodb::Dialect& SqlDialect() const { return Dialect::For(Engine); }

  // Locks the rows of `table` whose `keyColumn` is one of `keys` until the
  // transaction ends, in key order so that two saves never deadlock. A no-op
  // where the save's transaction already holds the whole database. Table and
  // column are the caller's fixed names.
  void LockRows(const QString& table, const QString& keyColumn, const QVariantList& keys);

  // A value of the connection string ("Initial Catalog", "Data Source" ...).
  QString Property(const QString& key) const;

 private:
  void RequireOpen() const;
  QSqlDatabase db_;
  QString poolKey_;
  bool open_ = false;
  int transDepth_ = 0;
  int sentDepth_ = 0;     // the levels begun on the server; the rest start at their first write
  int allOrNothing_ = 0;  // the transaction level an AllOrNothing scope holds; 0: none
  int failedAt_ = 0;      // the outermost level whose work a failed statement spoilt; 0: none
  int readOnlyFrom_ = 0;  // the first level that only reads; 0: none
  QVariant lastIdentity_;
  friend class AllOrNothing;
  friend class Cursor;
  void RunControl(const QString& sql);
  // A statement whose failure changes nothing for its caller (a ROLLBACK on
  // the way out).
  void RunQuietly(const QString& sql);
  // The server engine: one statement, one round trip; a statement that may
  // write first begins the levels still waiting for one.
  PgResult Run(const QString& sql, const QVariantList& params);
  PgResult Send(const QString& sql, const QVariantList& params);
  void BeginWaitingLevels();
  void BeginLevel(bool readsOnly);
  // The server's statement that begins level `level` (1 the transaction).
  QString LevelText(int level) const;
  bool ReadOnlyLevel(int level) const { return readOnlyFrom_ > 0 && level >= readOnlyFrom_; }
  void LeaveReadOnly(int level);
  // A statement failed: the level whose work it spoilt is marked.
  void Failed();
  // Runs an SQLite call, marking its failure.
  template <typename F>
  auto Marked(F&& f) -> decltype(f());
  bool OnlyReads(const QString& sql);
  // The pooled link's backend ended: a fresh one takes its place.
  void ReplaceLink();
  void Connect(const QHash<QString, QString>& props);
  PgResult RunInsert(const QString& sql, const QVariantList& params, const QString& table);
  QString IdentityColumn(const QString& table);
  void ApplyClock();
};

// Marks the transaction open on `conn` as all or nothing while the scope
// lives: its owner rolls all of it back on the first failure (a save of a
// master and its lines) and never goes on after one.
class AllOrNothing {
 public:
  explicit AllOrNothing(Connection& conn) : conn_(conn), previous_(conn.allOrNothing_) {
    conn.allOrNothing_ = conn.transDepth_;
  }
  ~AllOrNothing() { conn_.allOrNothing_ = previous_; }
  AllOrNothing(const AllOrNothing&) = delete;
  AllOrNothing& operator=(const AllOrNothing&) = delete;

 private:
  Connection& conn_;
  int previous_;
};

class Recordset {
 public:
  int CursorLocation = adUseClient;

  // Opens on the text with values bound in order to its markers.
  void Open(const QString& sql, Connection& conn, int cursorType = adOpenStatic,
            int lockType = adLockBatchOptimistic, int options = -1, const QVariantList& params = {});
  // Takes a result fetched elsewhere (a procedure, a command).
  void Open(ResultData data);
  void Close();
  int State() const { return open_ ? adStateOpen : adStateClosed; }

  int RecordCount() const;
  bool Eof() const;
  bool Bof() const;
  void MoveNext();
  void MovePrevious();
  void MoveFirst();
  void MoveLast();
  int AbsolutePosition() const { return pos_ + 1; }  // 1-based
  void SetAbsolutePosition(int position);

  int FieldCount() const;
  QString FieldName(int index) const;
  bool HasField(const QString& name) const;
  // Value of the current row's field; throws (91) without a current row.
  QVariant Value(const QString& name) const;
  QVariant Value(int index) const;
  // The field as text, NULL read as an empty text.
  QString Text(const QString& name) const;
  QString Text(int index) const;
  bool IsNull(const QString& name) const;
  // Numbers with NULL or text that is no number read as 0.
  qint64 Int(const QString& name) const;
  double Dbl(const QString& name) const;

  // The whole result. A query read on the embedded engine keeps its rows
  // compact and builds this on the first call.
  const ResultData& Data() const;

 private:
  // A result is in place: its first row current, no name looked up yet.
  void Opened();
  int Index(const QString& name) const;
  int Rows() const { return count_; }
  void RequireRow() const;
  QVariant Cell(int index) const;
  double Number(int index, bool* ok) const;  // as QVariant::toDouble
  mutable ResultData data_;
  std::shared_ptr<const SqliteRows> rows_;  // set for a query read compactly
  mutable bool built_ = false;              // data_ was built from rows_
  int count_ = 0;                           // rows of either
  // The column of a name, as the query spelled it or else in any case; -1
  // for none.
  int Find(const QString& name) const;
  mutable QHash<QString, int> index_;       // lower-case names, made when a name is not found as spelled
  mutable QHash<QString, int> exactIndex_;  // names as the query spelled them: no case folding on the hot path
  mutable bool named_ = false, folded_ = false;  // the two are made
  // The last names looked up, by where their text lives: a screen reads its
  // fields with the same literal on every row.
  struct Seen {
    const QChar* text = nullptr;
    qsizetype size = 0;
    int index = 0;
  };
  mutable Seen seen_[8];
  mutable unsigned nextSeen_ = 0;
  int pos_ = 0;
  bool open_ = false;
};

// A forward cursor over one statement: each row is read as the engine steps
// to it, with no copy of the result, a value is converted only when it is
// read, and a column is found by name once and read by index after. For a
// reader that goes through the rows once (a grid's fill, a sum); a Recordset
// where a screen needs the count first or moves back. A procedure call reads
// the procedure's result.
//
//   adodb::Cursor rows(conn, "SELECT CustCd, CustNm FROM Customer WHERE ...", {x});
//   const int code = rows.Column("CustCd"), name = rows.Column("CustNm");
//   while (rows.Next()) use(rows.Int(code), rows.Text(name));
class Cursor {
 public:
  // Runs the statement; throws DbError as Connection::Query does.
  Cursor(Connection& conn, const QString& sql, const QVariantList& params = {});
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  const QStringList& Columns() const { return columns_; }
  int FieldCount() const { return int(columns_.size()); }
  // The index of a column, its name in any case; throws (3265) when the
  // result has none.
  int Column(const QString& name) const;
  // Steps to the next row (the first call to the first); false past the last.
  bool Next();

  // The current row's values, read as a Recordset reads them.
  QVariant Value(int col) const;
  QString Text(int col) const;  // NULL as an empty text
  QString Text(const QString& name) const { return Text(Column(name)); }
  // The same text, without a new text where it can: made in `scratch`
  // otherwise. Valid until the next row or the next use of `scratch`.
  QStringView TextView(int col, QString& scratch) const;
  bool IsNull(int col) const;
  qint64 Int(int col) const;  // NULL or no number as 0
  double Dbl(int col) const;

 private:
  class Source;
  class FromResult;
  class FromQuery;
  class FromSqlite;
  void RequireRow(int col) const;
  std::unique_ptr<Source> src_;
  QStringList columns_;
  bool onRow_ = false;
};

class Command {
 public:
  Connection* ActiveConnection = nullptr;
  QString CommandText;
  int CommandType = adCmdText;

  Parameter CreateParameter(const QString& name, int type, int direction, int size = 0,
                            const QVariant& value = QVariant()) const;
  void Append(const Parameter& p) { params_.append(p); }
  QList<Parameter>& Parameters() { return params_; }
  // Value of a parameter by name ("@RentKey"); throws when the name is unknown.
  QVariant& Param(const QString& name);
  QVariant ParamValue(const QString& name) const;

  // Runs the command; a procedure's result is returned (empty for statements).
  ResultData Execute();

 private:
  QList<Parameter> params_;
};

// --- hooks set by the database side -------------------------------------

// Runs a stored procedure. Returns false when no procedure has that name.
using ProcedureDispatcher =
    std::function<bool(Connection& conn, const QString& name, QList<Parameter>& params, ResultData& out)>;
void SetProcedureDispatcher(ProcedureDispatcher dispatcher);

// Called on every new physical connection (SQL functions, pragmas).
using ConnectionInitializer = std::function<void(QSqlDatabase& db)>;
void SetConnectionInitializer(ConnectionInitializer init);

// Parses "EXEC name ?, 'x', 3" into the name and positional argument values,
// taking the bound values for the markers in order. False when it is no call.
bool ParseProcedureCall(const QString& sql, const QVariantList& bound, QString& name, QVariantList& args);

// A connection-string value, quoted only when it holds ';', '=' or a quote,
// so that a password cannot end its key or add keys of its own.
QString QuoteConnectionValue(const QString& value);

// The fixed time of the program's clock as "yyyy-MM-dd HH:mm:ss", or an
// empty text for the real clock. Server engines read it in getdate(), so the
// layer hands it to each connection it opens.
using SessionClock = std::function<QString()>;
void SetSessionClock(SessionClock clock);

// The statements this process has sent to its database engines: on a server
// each is a round trip over the link. A benchmark or a test reads it before
// and after an action.
quint64 StatementsSent();

// Closes every pooled connection (tests, shutdown, before a file is replaced).
void ClosePool();

// Forgets what the layer keeps of the databases' schemas (each table's key
// column, the server's views), after a migration changed one.
void SchemaChanged();

// Raises the error that a failed Qt SQL call of the engine stands for.
[[noreturn]] void ThrowSqlError(const class QSqlError& error, const QString& context,
                                const Dialect& dialect = Dialect::Sqlite());

}  // namespace adodb
