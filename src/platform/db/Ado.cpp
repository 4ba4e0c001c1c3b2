#include "Ado.h"

#include "PgStatement.h"
#include "ReadOnlyStatement.h"
#include "SqliteCache.h"
#include "SqliteStatement.h"
#include "WalCheckpoints.h"

#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <atomic>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace adodb {
namespace {

// A list's search builds and frees megabytes of rows at once. By default
// glibc hands freed memory at the top of the heap back to the system, and
// serves large blocks by mapping fresh pages, so every next search faults all
// of its pages in again; on a virtual machine that costs more than the search.
// The program keeps what it freed (up to 256 MB) for the next one. A heap
// grows in steps of 32 MB: threads that fill their heaps at once (the
// free-goods catalog's readers) would otherwise stop one another at every
// small step, each growth rewriting the process's map of its memory.
#ifdef __GLIBC__
const bool kHeapKept = [] {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TOP_PAD, 32 * 1024 * 1024);
  return true;
}();
#endif

// Relaxed: a count read between actions, never an order between threads.
std::atomic<quint64> g_statements{0};
void Sent() { g_statements.fetch_add(1, std::memory_order_relaxed); }

ProcedureDispatcher g_dispatcher;
ConnectionInitializer g_initializer;
SessionClock g_clock;

// Physical connections kept open between actions, as the provider's pool did.
struct Pool {
  QHash<QString, QStringList> idle;  // pool key -> Qt connection names
  QHash<QString, QString> clock;     // Qt connection name -> fixed time last handed to it
  QHash<QString, QString> identity;  // pool key | table -> its identity column ("" for none)
  int serial = 0;
};
// Never destroyed: a connection held by a global (the shared gAdoConn) is
// closed after the statics of this library are gone, and still returns here.
Pool& P() {
  static Pool* p = new Pool;
  return *p;
}

// The tables of each server database (pool key -> lower-case names), read
// once: a SELECT that reads anything else (a view, a table made since) may
// write, so it begins a waiting transaction. Shared by the threads'
// connections of their own.
struct ServerTables {
  QMutex lock;
  QHash<QString, QSet<QString>> byKey;
};
ServerTables& Tables() {
  static ServerTables* v = new ServerTables;
  return *v;
}

// What a save reported as not done, when the server dropped its work.
const QString& LostSaveText() {
  static const QString text = QStringLiteral(
      "앞서 실패한 작업이 있어 저장하지 않았습니다. 이번 저장의 내용은 모두 취소되었습니다.");
  return text;
}

// key=value pairs split at ';'; a value in single or double quotes may hold
// ';' and '=', and a doubled quote inside stands for one.
QHash<QString, QString> ParseConnectionString(const QString& s) {
  QHash<QString, QString> out;
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    const int eq = s.indexOf(u'=', i);
    if (eq < 0) break;
    const QString key = s.mid(i, eq - i).trimmed().toLower();
    int j = eq + 1;
    while (j < n && s[j] == u' ') ++j;
    QString value;
    if (j < n && (s[j] == u'\'' || s[j] == u'"')) {
      const QChar q = s[j++];
      while (j < n) {
        if (s[j] == q) {
          if (j + 1 < n && s[j + 1] == q) {
            value += q;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        value += s[j++];
      }
      const int semi = s.indexOf(u';', j);
      i = semi < 0 ? n : semi + 1;
    } else {
      const int semi = s.indexOf(u';', j);
      value = s.mid(j, (semi < 0 ? n : semi) - j).trimmed();
      i = semi < 0 ? n : semi + 1;
    }
    if (!key.isEmpty() && !out.contains(key)) out.insert(key, value);
  }
  return out;
}

// Whether the text's first word is one of `words` (any case): every
// statement passes here, and most are told apart by that word alone.
bool FirstWordIs(const QString& sql, std::initializer_list<QLatin1StringView> words) {
  QStringView text = QStringView(sql).trimmed();
  for (QLatin1StringView w : words)
    if (text.startsWith(w, Qt::CaseInsensitive) && (text.size() == w.size() || text[w.size()].isSpace())) return true;
  return false;
}

// The table of an "INSERT INTO name ..." statement; empty for any other.
// Read by hand: every insert of a save passes here.
QString InsertTable(const QString& sql) {
  if (!FirstWordIs(sql, {QLatin1StringView("INSERT")})) return QString();
  QStringView rest = QStringView(sql).trimmed().mid(6).trimmed();
  if (!rest.startsWith(QLatin1StringView("INTO"), Qt::CaseInsensitive) || rest.size() == 4 || !rest[4].isSpace())
    return QString();
  rest = rest.mid(4).trimmed();
  if (rest.startsWith(u'"')) rest = rest.mid(1);
  auto letter = [](QChar c) { return c == u'_' || (c.unicode() < 128 && c.isLetter()); };
  qsizetype n = 0;
  while (n < rest.size() && (letter(rest[n]) || (n > 0 && rest[n].unicode() < 128 && rest[n].isDigit()))) ++n;
  return rest.left(n).toString();
}

ResultData Fetch(const PgResult& r, const QString& sql) {
  ResultData d;
  d.columns = r.ColumnNames();
  const int n = int(d.columns.size());
  Dialect::RestoreCase(d.columns, sql);
  const int rows = r.Rows();
  d.rows.reserve(rows);
  for (int at = 0; at < rows; ++at) {
    QVariantList row(n);
    QVariant* cell = row.data();
    for (int i = 0; i < n; ++i) cell[i] = r.Value(at, i);
    d.rows.emplaceBack(std::move(row));
  }
  return d;
}

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

}  // namespace

[[noreturn]] void ThrowSqlError(const QSqlError& error, const QString& context, const Dialect& dialect) {
  QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  if (text.isEmpty()) text = context;
  // A server login held to its own licensee's rows (row security or its
  // rights) is told so in words a user reads, without the server's names.
  if (dialect.IsServer() && error.nativeErrorCode() == QLatin1String("42501"))
    text = QStringLiteral("권한없음 : 이 업체의 로그인에는 허락되지 않은 자료입니다. "
                          "다른 업체의 자료는 보거나 등록하거나 바꾸실 수 없습니다.");
  // The driver reports failed steps as connection errors; the native code tells the truth.
  throw DbError(dialect.MapError(error), text.trimmed());
}

QString QuoteConnectionValue(const QString& value) {
  if (!value.contains(u';') && !value.contains(u'=') && !value.contains(u'\'') && !value.contains(u'"') &&
      value.trimmed() == value)
    return value;
  QString v = value;
  v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + v + u'"';
}

void SetProcedureDispatcher(ProcedureDispatcher dispatcher) { g_dispatcher = std::move(dispatcher); }
void SetConnectionInitializer(ConnectionInitializer init) { g_initializer = std::move(init); }
void SetSessionClock(SessionClock clock) { g_clock = std::move(clock); }

quint64 StatementsSent() { return g_statements.load(std::memory_order_relaxed); }

void ClosePool() {
  for (const QStringList& names : std::as_const(P().idle))
    for (const QString& name : names) {
      {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (sqlite3* handle = SqliteHandle(db)) ForgetKeptStatements(handle);
        if (pg_conn* handle = PgHandle(db)) ForgetPgStatements(handle);
        db.close();
      }
      QSqlDatabase::removeDatabase(name);
      P().clock.remove(name);
    }
  P().idle.clear();
  SchemaChanged();
}

void SchemaChanged() {
  P().identity.clear();
  QMutexLocker locked(&Tables().lock);
  Tables().byKey.clear();
}

// --- Connection -----------------------------------------------------------

Connection::~Connection() {
  try {
    Close();
  } catch (...) {
  }
}

QString Connection::Property(const QString& key) const {
  return ParseConnectionString(ConnectionString).value(key.toLower());
}

void Connection::Open() {
  if (open_) Close();
  // A program opens one connection string again and again, once a search:
  // its parse is kept for the next open.
  static thread_local QString parsedString;
  static thread_local QHash<QString, QString> parsed;
  if (parsed.isEmpty() || parsedString != ConnectionString) {
    parsed = ParseConnectionString(ConnectionString);
    parsedString = ConnectionString;
  }
  const QHash<QString, QString> props = parsed;
  const QString catalog = props.value(QStringLiteral("initial catalog"));
  poolKey_ = Engine + u'|' + ConnectionString;
  // A session keeps the time-outs it was started with.
  if (LockTimeout > 0 || StatementTimeout > 0)
    poolKey_ += QStringLiteral("|%1|%2").arg(LockTimeout).arg(StatementTimeout);
  const Dialect& dialect = SqlDialect();

  if (!dialect.IsServer()) {
    // The file must exist: a missing tenant file is an unreachable database,
    // never a new empty one.
    if (catalog.isEmpty() || !QFileInfo(catalog).isFile())
      throw DbError(kErrUnreachable, QStringLiteral("Database file not found: %1").arg(catalog));
  }

  QStringList* idle = Pooled ? &P().idle[poolKey_] : nullptr;
  while (idle && !idle->isEmpty()) {
    const QString name = idle->takeLast();
    db_ = QSqlDatabase::database(name, false);
    // A link whose backend ended while it stood idle (the server restarted,
    // an administrator ended it) is let go of, never handed out.
    if (db_.isOpen() && !(dialect.IsServer() && PgLinkLost(PgHandle(db_)))) {
      open_ = true;
      try {
        ApplyClock();
      } catch (...) {
        open_ = false;
        db_ = QSqlDatabase();
        throw;
      }
      return;
    }
    if (pg_conn* handle = PgHandle(db_)) ForgetPgStatements(handle);
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    P().clock.remove(name);
  }
  Connect(props);
}

void Connection::Connect(const QHash<QString, QString>& props) {
  const QString catalog = props.value(QStringLiteral("initial catalog"));
  const Dialect& dialect = SqlDialect();
  static std::atomic<int> ownSerial{0};
  const QString name = Pooled ? QStringLiteral("adodb_%1").arg(++P().serial)
                              : QStringLiteral("adodb_own_%1").arg(++ownSerial);
  db_ = QSqlDatabase::addDatabase(Engine, name);
  if (!dialect.IsServer()) {
    db_.setDatabaseName(catalog);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  } else {
    // "host,port"; the host may be a folder of the server's local socket.
    const QString source = props.value(QStringLiteral("data source"));
    const int comma = int(source.lastIndexOf(u','));
    db_.setHostName((comma < 0 ? source : source.left(comma)).trimmed());
    if (comma >= 0 && !source.mid(comma + 1).trimmed().isEmpty()) db_.setPort(source.mid(comma + 1).trimmed().toInt());
    db_.setDatabaseName(catalog);
    db_.setUserName(props.value(QStringLiteral("user id")));
    db_.setPassword(props.value(QStringLiteral("password")));
    QStringList options, settings;
    if (ConnectionTimeout > 0) options << QStringLiteral("connect_timeout=%1").arg(ConnectionTimeout);
    if (LockTimeout > 0) settings << QStringLiteral("-c lock_timeout=%1s").arg(LockTimeout);
    if (StatementTimeout > 0) settings << QStringLiteral("-c statement_timeout=%1s").arg(StatementTimeout);
    if (!settings.isEmpty()) options << QStringLiteral("options='%1'").arg(settings.join(u' '));
    if (!options.isEmpty()) db_.setConnectOptions(options.join(u';'));
  }
  if (!db_.open()) {
    const QSqlError err = db_.lastError();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw DbError(kErrUnreachable, err.text().trimmed());
  }
  for (const QString& stmt : dialect.SessionSetup()) RunQuietly(stmt);
  if (sqlite3* handle = SqliteHandle(db_)) {
    FitSqliteCache(handle);
    // A commit never waits for the log to be copied back into the file.
    CheckpointInBackground(handle);
  }
  if (g_initializer) g_initializer(db_);
  open_ = true;
  try {
    ApplyClock();
  } catch (...) {
    Close();
    throw;
  }
}

void Connection::ReplaceLink() {
  const QString name = db_.connectionName();
  if (pg_conn* handle = PgHandle(db_)) ForgetPgStatements(handle);
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name);
  P().clock.remove(name);
  open_ = false;
  Connect(ParseConnectionString(ConnectionString));
}

void Connection::ApplyClock() {
  const QString sql = SqlDialect().SetClockSql();
  if (sql.isEmpty()) return;
  const QString now = g_clock ? g_clock() : QString();
  if (!Pooled) {
    Send(sql, {now});
    return;
  }
  const QString name = db_.connectionName();
  auto it = P().clock.constFind(name);
  if (it != P().clock.constEnd() && it.value() == now) return;
  Send(sql, {now});
  P().clock.insert(name, now);
}

void Connection::Close() {
  if (!open_) return;
  open_ = false;
  if (sentDepth_ > 0) RunQuietly(QStringLiteral("ROLLBACK"));
  if (readOnlyFrom_ > 0) LeaveReadOnly(readOnlyFrom_);
  transDepth_ = sentDepth_ = failedAt_ = 0;
  const QString name = db_.connectionName();
  if (!Pooled) {
    // Its kept statements go first: a handle that still holds one cannot close.
    if (sqlite3* handle = SqliteHandle(db_)) ForgetKeptStatements(handle);
    if (pg_conn* handle = PgHandle(db_)) ForgetPgStatements(handle);
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return;
  }
  db_ = QSqlDatabase();
  P().idle[poolKey_].append(name);
}

QSqlDatabase& Connection::Database() {
  RequireOpen();
  return db_;
}

void Connection::RequireOpen() const {
  if (!open_) throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

// A failed statement marks its level here; its own text a moment later.
template <typename F>
auto Connection::Marked(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const DbError&) {
    Failed();
    throw;
  }
}

void Connection::Failed() {
  if (transDepth_ == 0) return;
  // On the server the work lost is that of the innermost level begun there
  // (a read of a level still waiting runs inside it); the file keeps the
  // rest, yet the level fails alike.
  int level = transDepth_;
  if (PgTransactionFailed(PgHandle(db_))) level = sentDepth_;
  if (level > 0 && (failedAt_ == 0 || level < failedAt_)) failedAt_ = level;
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
  RequireOpen();
  RefuseNulTexts(params);
  QString proc;
  QVariantList args;
  if (ParseProcedureCall(sql, params, proc, args)) {
    QList<Parameter> ps;
    for (const QVariant& v : args) ps.append(Parameter{QString(), adVarChar, adParamInput, 0, v});
    CallProcedure(proc, ps);
    return 0;
  }
  if (!SqlDialect().IsServer()) {
    Sent();
    SqliteOutcome r = Marked([&] { return RunSqliteStatement(SqliteHandle(db_), sql, params); });
    if (r.lastRowId.isValid() && !InsertTable(sql).isEmpty()) lastIdentity_ = r.lastRowId;
    return r.rowsAffected;
  }
  const QString table = InsertTable(sql);
  if (table.isEmpty()) return Run(sql, params).RowsAffected();
  return RunInsert(sql, params, table).RowsAffected();
}

// The new key comes back with the insert itself (RETURNING): no statement of
// its own, nor the driver's lastval(), which fails in a session that has
// used no sequence yet and aborts the transaction around it.
PgResult Connection::RunInsert(const QString& sql, const QVariantList& params, const QString& table) {
  const QString key = IdentityColumn(table);
  const QString text = SqlDialect().InsertReturning(sql, key);
  PgResult r = Run(text, params);
  if (text != sql && r.Rows() > 0 && r.Columns() > 0) lastIdentity_ = r.Value(0, 0);
  return r;
}

QString Connection::IdentityColumn(const QString& table) {
  // The pool's cache belongs to the main thread.
  const QString cacheKey = poolKey_ + u'|' + table.toLower();
  if (Pooled) {
    auto it = P().identity.constFind(cacheKey);
    if (it != P().identity.constEnd()) return it.value();
  }
  const PgResult r = Run(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                        "current_schema() AND table_name = ? AND is_identity = 'YES'"),
                         {table.toLower()});
  const QString column = r.Rows() > 0 ? r.Value(0, 0).toString() : QString();
  if (Pooled) P().identity.insert(cacheKey, column);
  return column;
}

PgResult Connection::Run(const QString& sql, const QVariantList& params) {
  if (sentDepth_ < transDepth_ && !OnlyReads(sql)) BeginWaitingLevels();
  return Send(sql, params);
}

void Connection::BeginWaitingLevels() {
  while (sentDepth_ < transDepth_) {
    Send(LevelText(sentDepth_ + 1), {});
    ++sentDepth_;
  }
}

QString Connection::LevelText(int level) const {
  // A level that only reads runs READ ONLY: the server refuses its writes.
  // Its savepoint is rolled back at its end, which takes the setting back.
  if (level == 1) return ReadOnlyLevel(1) ? QStringLiteral("BEGIN READ ONLY") : SqlDialect().BeginTransaction();
  QString text = QStringLiteral("SAVEPOINT sp%1").arg(level - 1);
  if (readOnlyFrom_ == level) text += QStringLiteral("; SET TRANSACTION READ ONLY");
  return text;
}

bool Connection::OnlyReads(const QString& sql) {
  if (!FirstWordIs(sql, {QLatin1StringView("SELECT")})) return false;
  ServerTables& v = Tables();
  {
    QMutexLocker locked(&v.lock);
    auto it = v.byKey.constFind(poolKey_);
    if (it != v.byKey.constEnd()) return adodb::OnlyReads(sql, it.value());
  }
  const PgResult r = Send(QStringLiteral("SELECT lower(c.relname) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                                         "ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'm') "
                                         "AND n.nspname = ANY (current_schemas(false))"),
                          {});
  QSet<QString> names;
  for (int i = 0; i < r.Rows(); ++i) names.insert(r.Value(i, 0).toString());
  QMutexLocker locked(&v.lock);
  return adodb::OnlyReads(sql, *v.byKey.insert(poolKey_, names));
}

PgResult Connection::Send(const QString& sql, const QVariantList& params) {
  RefuseNulTexts(params);
  for (int attempt = 0;; ++attempt) {
    Sent();
    QSqlError error;
    PgResult r = RunPgStatement(PgHandle(db_), sql, params, error);
    if (!error.isValid()) return r;
    // A pooled link whose backend ended under it, found as this statement
    // failed, with no transaction begun on the server: a fresh link takes
    // its place, and a statement that began one or surely only reads loses
    // nothing when it runs once more there.
    if (attempt == 0 && Pooled && sentDepth_ == 0 && PgLinkLost(PgHandle(db_))) {
      ReplaceLink();
      if (FirstWordIs(sql, {QLatin1StringView("BEGIN")}) || OnlyReads(sql)) continue;
    }
    Failed();
    ThrowSqlError(error, sql, SqlDialect());
  }
}

void Connection::RunControl(const QString& sql) {
  // SQLite: on the handle, where the statement stays prepared for the next
  // transaction (every procedure opens a savepoint of its own).
  if (!SqlDialect().IsServer()) {
    Sent();
    Marked([&] { RunSqliteStatement(SqliteHandle(db_), sql, {}); });
    return;
  }
  Send(sql, {});
}

void Connection::RunQuietly(const QString& sql) {
  Sent();
  if (!SqlDialect().IsServer()) {
    QSqlQuery(db_).exec(sql);
    return;
  }
  QSqlError ignored;
  RunPgStatement(PgHandle(db_), sql, {}, ignored);
}

void Connection::LockRows(const QString& table, const QString& keyColumn, const QVariantList& keys) {
  RequireOpen();
  const QString sql = SqlDialect().LockRowsSql(table, keyColumn, int(keys.size()));
  if (sql.isEmpty()) return;
  Run(sql, keys);
}

bool Connection::QueryRows(const QString& sql, const QVariantList& params, SqliteRows& rows) {
  RequireOpen();
  if (SqlDialect().IsServer()) return false;
  QString proc;
  QVariantList args;
  if (ParseProcedureCall(sql, params, proc, args)) return false;
  RefuseNulTexts(params);
  Sent();
  SqliteOutcome r = Marked([&] { return RunSqliteStatement(SqliteHandle(db_), sql, params, rows); });
  if (r.lastRowId.isValid() && !InsertTable(sql).isEmpty()) lastIdentity_ = r.lastRowId;
  return true;
}

bool Connection::ForEachRow(const QString& sql, const QVariantList& params,
                            const std::function<void(const SqliteRow&)>& onRow) {
  RequireOpen();
  if (SqlDialect().IsServer()) return false;
  QString proc;
  QVariantList args;
  if (ParseProcedureCall(sql, params, proc, args)) return false;
  RefuseNulTexts(params);
  Sent();
  Marked([&] { ForEachSqliteRow(SqliteHandle(db_), sql, params, onRow); });
  return true;
}

ResultData Connection::Query(const QString& sql, const QVariantList& params) {
  RequireOpen();
  RefuseNulTexts(params);
  QString proc;
  QVariantList args;
  if (ParseProcedureCall(sql, params, proc, args)) {
    QList<Parameter> ps;
    for (const QVariant& v : args) ps.append(Parameter{QString(), adVarChar, adParamInput, 0, v});
    return CallProcedure(proc, ps);
  }
  // SQLite: read straight from the handle, which survives a schema that
  // another connection changed (see SqliteStatement.h).
  if (!SqlDialect().IsServer()) {
    Sent();
    SqliteOutcome r = Marked([&] { return RunSqliteStatement(SqliteHandle(db_), sql, params); });
    if (r.lastRowId.isValid() && !InsertTable(sql).isEmpty()) lastIdentity_ = r.lastRowId;
    return std::move(r.data);
  }
  const QString table = InsertTable(sql);
  if (table.isEmpty()) return Fetch(Run(sql, params), sql);
  // An insert's own RETURNING is its result; a key clause added here is not.
  static const QRegularExpression returning(QStringLiteral(R"(\bRETURNING\b)"), QRegularExpression::CaseInsensitiveOption);
  if (returning.match(sql).hasMatch()) return Fetch(Run(sql, params), sql);
  RunInsert(sql, params, table);
  return {};
}

ResultData Connection::CallProcedure(const QString& name, QList<Parameter>& params) {
  RequireOpen();
  ResultData out;
  if (!g_dispatcher || !g_dispatcher(*this, name, params, out))
    throw DbError(kErrCommand, QStringLiteral("Could not find stored procedure '%1'.").arg(name));
  return out;
}

void Connection::BeginTrans() { BeginLevel(false); }

void Connection::BeginReadOnlyTrans() { BeginLevel(true); }

void Connection::BeginLevel(bool readsOnly) {
  RequireOpen();
  const int level = transDepth_ + 1;
  if (readsOnly && readOnlyFrom_ == 0) readOnlyFrom_ = level;
  if (SqlDialect().BeginsAtFirstWrite()) {
    // Nothing begun on the server yet, or a level below still waiting: the
    // level waits for a write. So does a level that only reads inside an
    // all-or-nothing transaction, whose owner rolls all of it back on a
    // failure. Any other level inside a transaction begun there starts at
    // once, so that a failure in it rolls back only its own work.
    if (sentDepth_ == 0 || sentDepth_ < transDepth_ || (readOnlyFrom_ == level && AllOrNothing())) {
      ++transDepth_;
      return;
    }
    try {
      Send(LevelText(level), {});
    } catch (...) {
      if (readOnlyFrom_ == level) readOnlyFrom_ = 0;
      throw;
    }
    sentDepth_ = ++transDepth_;
    return;
  }
  try {
    if (transDepth_ == 0)
      RunControl(readOnlyFrom_ == level ? SqlDialect().BeginReadSnapshot() : SqlDialect().BeginTransaction());
    else
      RunControl(QStringLiteral("SAVEPOINT sp%1").arg(transDepth_));
  } catch (...) {
    if (readOnlyFrom_ == level) readOnlyFrom_ = 0;
    throw;
  }
  sentDepth_ = ++transDepth_;
  if (readOnlyFrom_ == level) RefuseSqliteWrites(SqliteHandle(db_), true);
}

void Connection::LeaveReadOnly(int level) {
  if (readOnlyFrom_ != level) return;
  readOnlyFrom_ = 0;
  if (sqlite3* handle = SqliteHandle(db_)) RefuseSqliteWrites(handle, false);
}

void Connection::BeginReadTrans() {
  RequireOpen();
  if (transDepth_ > 0) throw DbError(kErrCommand, QStringLiteral("A read transaction cannot be nested"));
  RunControl(SqlDialect().BeginReadSnapshot());
  transDepth_ = sentDepth_ = 1;
}

void Connection::CommitTrans() {
  RequireOpen();
  if (transDepth_ <= 0) return;
  const int level = transDepth_;
  const bool server = SqlDialect().IsServer();
  // A failed statement spoilt this level or one around it: on the server
  // its work is gone (the server would answer the COMMIT with a ROLLBACK),
  // and the file does without it alike.
  if ((failedAt_ > 0 && failedAt_ <= level) ||
      (server && sentDepth_ >= level && PgTransactionFailed(PgHandle(db_)))) {
    RollbackTrans();
    throw DbError(kErrCommand, LostSaveText());
  }
  const bool readOnly = readOnlyFrom_ == level;
  --transDepth_;
  LeaveReadOnly(level);
  // A level that never wrote was never begun: there is nothing to end.
  if (sentDepth_ <= transDepth_) return;
  sentDepth_ = transDepth_;
  if (!server) {
    if (transDepth_ == 0) {
      try {
        RunControl(QStringLiteral("COMMIT"));
      } catch (const DbError&) {
        RunQuietly(QStringLiteral("ROLLBACK"));
        throw;
      }
    } else {
      RunControl(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(transDepth_));
    }
    return;
  }
  if (transDepth_ == 0) {
    PgResult r;
    try {
      r = Send(QStringLiteral("COMMIT"), {});
    } catch (const DbError&) {
      RunQuietly(QStringLiteral("ROLLBACK"));
      throw;
    }
    if (r.Tag() != "COMMIT") throw DbError(kErrCommand, LostSaveText());
  } else if (readOnly) {
    // Nothing of it to keep; its READ ONLY goes with it.
    Send(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1; RELEASE SAVEPOINT sp%1").arg(transDepth_), {});
  } else {
    const PgResult r = Send(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(transDepth_), {});
    if (r.Tag() != "RELEASE") throw DbError(kErrCommand, LostSaveText());
  }
}

void Connection::RollbackTrans() {
  if (!open_ || transDepth_ <= 0) return;
  const int level = transDepth_;
  --transDepth_;
  if (failedAt_ >= level) failedAt_ = 0;
  LeaveReadOnly(level);
  if (sentDepth_ <= transDepth_) return;
  sentDepth_ = transDepth_;
  if (transDepth_ == 0) {
    RunQuietly(QStringLiteral("ROLLBACK"));
  } else {
    RunQuietly(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(transDepth_));
    RunQuietly(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(transDepth_));
  }
}

// --- Recordset ------------------------------------------------------------

void Recordset::Open(const QString& sql, Connection& conn, int, int, int, const QVariantList& params) {
  auto rows = std::make_shared<SqliteRows>();
  if (conn.QueryRows(sql, params, *rows)) {
    data_ = {};
    built_ = false;
    rows_ = std::move(rows);
    count_ = rows_->Count();
    Opened();
  } else {
    Open(conn.Query(sql, params));
  }
}

void Recordset::Open(ResultData data) {
  data_ = std::move(data);
  rows_.reset();
  built_ = false;
  count_ = int(data_.rows.size());
  Opened();
}

void Recordset::Opened() {
  // The names are indexed at the first look-up by name: a reader that goes
  // by position (a grid's binding) never pays for it.
  index_.clear();
  exactIndex_.clear();
  named_ = folded_ = false;
  for (Seen& s : seen_) s = Seen();
  pos_ = 0;
  open_ = true;
}

int Recordset::Find(const QString& name) const {
  const QStringList& columns = rows_ ? rows_->columns : data_.columns;
  if (!named_) {
    for (int i = 0; i < columns.size(); ++i)
      if (!exactIndex_.contains(columns[i])) exactIndex_.insert(columns[i], i);
    named_ = true;
  }
  if (auto exact = exactIndex_.constFind(name); exact != exactIndex_.constEnd()) return exact.value();
  if (!folded_) {
    for (int i = 0; i < columns.size(); ++i)
      if (const QString key = columns[i].toLower(); !index_.contains(key)) index_.insert(key, i);
    folded_ = true;
  }
  auto it = index_.constFind(name.toLower());
  return it == index_.constEnd() ? -1 : it.value();
}

void Recordset::Close() {
  open_ = false;
  data_ = {};
  rows_.reset();
  built_ = false;
  count_ = 0;
  index_.clear();
  exactIndex_.clear();
  named_ = folded_ = false;
  for (Seen& s : seen_) s = Seen();
  pos_ = 0;
}

const ResultData& Recordset::Data() const {
  if (rows_ && !built_) {
    data_ = rows_->ToResultData();
    built_ = true;
  }
  return data_;
}

int Recordset::RecordCount() const { return open_ ? Rows() : -1; }
bool Recordset::Eof() const { return !open_ || pos_ >= Rows(); }
bool Recordset::Bof() const { return !open_ || pos_ < 0 || Rows() == 0; }
void Recordset::MoveNext() {
  if (pos_ < Rows()) ++pos_;
}
void Recordset::MovePrevious() {
  if (pos_ >= 0) --pos_;
}
void Recordset::MoveFirst() { pos_ = 0; }
void Recordset::MoveLast() { pos_ = Rows() == 0 ? 0 : Rows() - 1; }
void Recordset::SetAbsolutePosition(int position) { pos_ = position - 1; }

int Recordset::FieldCount() const { return int((rows_ ? rows_->columns : data_.columns).size()); }
QString Recordset::FieldName(int index) const { return (rows_ ? rows_->columns : data_.columns).value(index); }
bool Recordset::HasField(const QString& name) const { return Find(name) >= 0; }

int Recordset::Index(const QString& name) const {
  // A hit must also spell the column itself, so a text that reuses freed
  // memory is never taken for another.
  const QStringList& columns = rows_ ? rows_->columns : data_.columns;
  for (const Seen& s : seen_)
    if (s.text == name.constData() && s.size == name.size() && columns[s.index] == name) return s.index;
  const int index = Find(name);
  if (index < 0)
    throw DbError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name));
  seen_[nextSeen_++ % std::size(seen_)] = Seen{name.constData(), name.size(), index};
  return index;
}

void Recordset::RequireRow() const {
  if (!open_) throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  if (pos_ < 0 || pos_ >= Rows())
    throw DbError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

QVariant Recordset::Cell(int index) const {
  return rows_ ? rows_->Value(pos_, index) : data_.rows[pos_][index];
}

QVariant Recordset::Value(const QString& name) const {
  RequireRow();
  return Cell(Index(name));
}

QVariant Recordset::Value(int index) const {
  RequireRow();
  if (index < 0 || index >= FieldCount())
    throw DbError(3265, QStringLiteral("Item cannot be found in the collection (%1)").arg(index));
  return Cell(index);
}

static QString AsText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  if (v.typeId() == QMetaType::Double) return DoubleText(v.toDouble());
  return v.toString();
}

QString Recordset::Text(const QString& name) const {
  RequireRow();
  const int i = Index(name);
  return rows_ ? rows_->Text(pos_, i) : AsText(data_.rows[pos_][i]);
}
QString Recordset::Text(int index) const {
  if (rows_) {
    RequireRow();
    if (index >= 0 && index < FieldCount()) return rows_->Text(pos_, index);
  }
  return AsText(Value(index));
}
bool Recordset::IsNull(const QString& name) const {
  RequireRow();
  const int i = Index(name);
  if (rows_) return rows_->IsNull(pos_, i);
  const QVariant& v = data_.rows[pos_][i];
  return v.isNull() || !v.isValid();
}
double Recordset::Number(int index, bool* ok) const {
  return rows_ ? rows_->Number(pos_, index, ok) : data_.rows[pos_][index].toDouble(ok);
}
qint64 Recordset::Int(const QString& name) const {
  RequireRow();
  bool ok = false;
  const double d = Number(Index(name), &ok);
  return ok ? qint64(d) : 0;
}
double Recordset::Dbl(const QString& name) const {
  RequireRow();
  bool ok = false;
  const double d = Number(Index(name), &ok);
  return ok ? d : 0.0;
}

// --- Cursor ---------------------------------------------------------------

class Cursor::Source {
 public:
  virtual ~Source() = default;
  virtual bool Next() = 0;
  virtual QVariant Value(int col) const = 0;
  virtual QString Text(int col) const { return AsText(Value(col)); }
  virtual QStringView TextView(int col, QString& scratch) const {
    scratch = Text(col);
    return scratch;
  }
  virtual bool IsNull(int col) const {
    const QVariant v = Value(col);
    return v.isNull() || !v.isValid();
  }
  virtual double Number(int col, bool* ok) const { return Value(col).toDouble(ok); }
};

// A result made whole elsewhere: a procedure's, an insert's.
class Cursor::FromResult : public Cursor::Source {
 public:
  explicit FromResult(ResultData data) : data_(std::move(data)) {}
  const QStringList& Columns() const { return data_.columns; }
  bool Next() override { return ++row_ < data_.rows.size(); }
  QVariant Value(int col) const override { return data_.rows[row_].value(col); }
  // A text value is viewed where the result holds it, which lives as long as
  // the cursor: a grid's fill copies it once, into its own store.
  QStringView TextView(int col, QString& scratch) const override {
    const QVariantList& row = data_.rows[row_];
    if (col >= 0 && col < row.size() && row[col].typeId() == QMetaType::QString && !row[col].isNull())
      return *static_cast<const QString*>(row[col].constData());
    return Source::TextView(col, scratch);
  }

 private:
  ResultData data_;
  qsizetype row_ = -1;
};

// The server engine's rows, as the server handed them over. Texts and
// whole numbers are read from the server's own text of the value, with no
// value made on the way; the other types as the driver reads them.
class Cursor::FromQuery : public Cursor::Source {
 public:
  explicit FromQuery(PgResult r) : r_(std::move(r)) {
    types_.reserve(size_t(r_.Columns()));
    for (int c = 0; c < r_.Columns(); ++c) types_.push_back(r_.TypeId(c));
  }
  bool Next() override { return ++row_ < rows_; }
  QVariant Value(int col) const override { return r_.Value(row_, col); }
  bool IsNull(int col) const override { return r_.IsNull(row_, col); }
  QString Text(int col) const override {
    if (!IsTextual(col)) return Source::Text(col);
    if (r_.IsNull(row_, col)) return QString();
    int len = 0;
    const char* val = r_.Raw(row_, col, &len);
    return types_[size_t(col)] == QMetaType::QString ? QString::fromUtf8(val, len) : QString::fromLatin1(val, len);
  }
  QStringView TextView(int col, QString& scratch) const override {
    if (!IsTextual(col)) return Source::TextView(col, scratch);
    if (r_.IsNull(row_, col)) {
      scratch = QString();
      return scratch;
    }
    int len = 0;
    const char* val = r_.Raw(row_, col, &len);
    // UTF-16 never takes more units than UTF-8 takes bytes; the scratch
    // text keeps its buffer from row to row.
    scratch.resize(len);
    QChar* out = scratch.data();
    int i = 0;
    for (; i < len && uchar(val[i]) < 0x80; ++i) out[i] = QLatin1Char(val[i]);
    qsizetype size = i;
    if (i < len) {
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
      size = utf8.appendToBuffer(out + i, QByteArrayView(val + i, len - i)) - out;
    }
    scratch.truncate(size);
    return scratch;
  }
  double Number(int col, bool* ok) const override {
    const int type = types_[size_t(col)];
    if (type != QMetaType::Int && type != QMetaType::LongLong) return Source::Number(col, ok);
    if (r_.IsNull(row_, col)) {
      *ok = false;
      return 0;
    }
    int len = 0;
    const char* val = r_.Raw(row_, col, &len);
    // The server writes a whole number as an optional '-' and its digits.
    const bool negative = len > 0 && val[0] == '-';
    if (len - int(negative) > 18) return Source::Number(col, ok);
    qint64 n = 0;
    for (int i = int(negative); i < len; ++i) n = n * 10 + (val[i] - '0');
    *ok = true;
    return double(negative ? -n : n);
  }

 private:
  // The types whose text is the server's own text of the value.
  bool IsTextual(int col) const {
    const int type = types_[size_t(col)];
    return type == QMetaType::QString || type == QMetaType::Int || type == QMetaType::LongLong;
  }
  PgResult r_;
  std::vector<int> types_;
  int row_ = -1;
  int rows_ = r_.Rows();
};

class Cursor::FromSqlite : public Cursor::Source {
 public:
  FromSqlite(sqlite3* handle, const QString& sql, const QVariantList& params) : steps_(handle, sql, params) {}
  const QStringList& Columns() const { return steps_.Columns(); }
  bool Next() override { return steps_.Next(); }
  QVariant Value(int col) const override { return steps_.Value(col); }
  QString Text(int col) const override { return steps_.Text(col); }
  QStringView TextView(int col, QString& scratch) const override { return steps_.TextView(col, scratch); }
  bool IsNull(int col) const override { return steps_.IsNull(col); }
  double Number(int col, bool* ok) const override { return steps_.Number(col, ok); }

 private:
  SqliteSteps steps_;
};

Cursor::Cursor(Connection& conn, const QString& sql, const QVariantList& params) {
  conn.RequireOpen();
  QString proc;
  QVariantList args;
  // A call or an insert runs as a query does (a procedure's result, a new key).
  if (ParseProcedureCall(sql, params, proc, args) || !InsertTable(sql).isEmpty()) {
    auto whole = std::make_unique<FromResult>(conn.Query(sql, params));
    columns_ = whole->Columns();
    src_ = std::move(whole);
  } else if (!conn.SqlDialect().IsServer()) {
    RefuseNulTexts(params);
    Sent();
    auto steps = conn.Marked([&] { return std::make_unique<FromSqlite>(SqliteHandle(conn.db_), sql, params); });
    columns_ = steps->Columns();
    src_ = std::move(steps);
  } else {
    PgResult r = conn.Run(sql, params);
    columns_ = r.ColumnNames();
    Dialect::RestoreCase(columns_, sql);
    src_ = std::make_unique<FromQuery>(std::move(r));
  }
}

Cursor::~Cursor() = default;

int Cursor::Column(const QString& name) const {
  const qsizetype exact = columns_.indexOf(name);
  if (exact >= 0) return int(exact);
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  throw DbError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name));
}

bool Cursor::Next() {
  onRow_ = src_->Next();
  return onRow_;
}

void Cursor::RequireRow(int col) const {
  if (!onRow_) throw DbError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
  if (col < 0 || col >= FieldCount())
    throw DbError(3265, QStringLiteral("Item cannot be found in the collection (%1)").arg(col));
}

QVariant Cursor::Value(int col) const {
  RequireRow(col);
  return src_->Value(col);
}
QString Cursor::Text(int col) const {
  RequireRow(col);
  return src_->Text(col);
}
QStringView Cursor::TextView(int col, QString& scratch) const {
  RequireRow(col);
  return src_->TextView(col, scratch);
}
bool Cursor::IsNull(int col) const {
  RequireRow(col);
  return src_->IsNull(col);
}
qint64 Cursor::Int(int col) const {
  RequireRow(col);
  bool ok = false;
  const double d = src_->Number(col, &ok);
  return ok ? qint64(d) : 0;
}
double Cursor::Dbl(int col) const {
  RequireRow(col);
  bool ok = false;
  const double d = src_->Number(col, &ok);
  return ok ? d : 0.0;
}

// --- Command --------------------------------------------------------------

Parameter Command::CreateParameter(const QString& name, int type, int direction, int size,
                                   const QVariant& value) const {
  return Parameter{name, type, direction, size, value};
}

QVariant& Command::Param(const QString& name) {
  for (Parameter& p : params_)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return p.value;
  throw DbError(3265, QStringLiteral("Item cannot be found in the collection (%1)").arg(name));
}

QVariant Command::ParamValue(const QString& name) const {
  for (const Parameter& p : params_)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return p.value;
  throw DbError(3265, QStringLiteral("Item cannot be found in the collection (%1)").arg(name));
}

ResultData Command::Execute() {
  if (!ActiveConnection || ActiveConnection->State() != adStateOpen)
    throw DbError(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  if (CommandType == adCmdStoredProc) return ActiveConnection->CallProcedure(CommandText, params_);
  QVariantList values;
  for (const Parameter& p : params_) values << p.value;
  return ActiveConnection->Query(CommandText, values);
}

// --- procedure-call texts -------------------------------------------------

bool ParseProcedureCall(const QString& sql, const QVariantList& bound, QString& name, QVariantList& args) {
  if (!FirstWordIs(sql, {QLatin1StringView("EXEC"), QLatin1StringView("EXECUTE"), QLatin1StringView("CALL")}))
    return false;
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*(?:EXEC|EXECUTE|CALL)\s+(?:dbo\.)?([A-Za-z_][A-Za-z0-9_]*)\s*(.*?)\s*;?\s*$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(sql);
  if (!m.hasMatch()) return false;
  name = m.captured(1);
  QString rest = m.captured(2).trimmed();
  if (rest.startsWith(u'(') && rest.endsWith(u')')) rest = rest.mid(1, rest.size() - 2).trimmed();
  args.clear();
  if (rest.isEmpty()) return true;

  // Split on commas outside quotes.
  QStringList parts;
  QString cur;
  bool inQuote = false;
  for (int i = 0; i < rest.size(); ++i) {
    const QChar c = rest[i];
    if (c == u'\'') {
      if (inQuote && i + 1 < rest.size() && rest[i + 1] == u'\'') {
        cur += u"''";
        ++i;
        continue;
      }
      inQuote = !inQuote;
    }
    if (c == u',' && !inQuote) {
      parts << cur.trimmed();
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts << cur.trimmed();

  args.reserve(parts.size());
  int next = 0;
  for (QString p : parts) {
    // "@Name = value" passes by position here as well.
    if (p.startsWith(u'@')) {
      const int eq = p.indexOf(u'=');
      if (eq > 0) p = p.mid(eq + 1).trimmed();
    }
    if (p == u"?") {
      args << bound.value(next++);
    } else if (p.compare(u"NULL", Qt::CaseInsensitive) == 0) {
      args << QVariant();
    } else if ((p.startsWith(u'\'') || p.startsWith(u"N'")) && p.endsWith(u'\'')) {
      const int start = p.startsWith(u'N') ? 2 : 1;
      args << QVariant(p.mid(start, p.size() - start - 1).replace(QStringLiteral("''"), QStringLiteral("'")));
    } else {
      bool ok = false;
      const qlonglong n = p.toLongLong(&ok);
      if (ok) {
        args << QVariant(n);
      } else {
        const double d = p.toDouble(&ok);
        args << (ok ? QVariant(d) : QVariant(p));
      }
    }
  }
  return true;
}

}  // namespace adodb
