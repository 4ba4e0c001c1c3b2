// The benchmarks on a PostgreSQL server (make bench-postgres): the benchmark
// database put onto the server that MARROWBY_BENCH_PG names, the programs'
// own connection pointed at it, and what a hand-written reference on libpq
// keeps between its runs: one connection and its statements prepared once,
// each run one round trip a statement.
#pragma once
#include "BenchDatabase.h"
#include "core/Globals.h"
#include "platform/db/Ado.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <libpq-fe.h>

namespace bench {

// The libpq connection values of the benchmarks' server ("host=... port=...
// user=..."), empty when the run is on the files.
inline QByteArray ServerValues() { return qgetenv("MARROWBY_BENCH_PG"); }
inline bool OnServer() { return !ServerValues().isEmpty(); }

// Runs one statement on the server's maintenance database; false after saying why.
inline bool AdminExec(const QByteArray& sql, const char* who) {
  PGconn* admin = PQconnectdb((ServerValues() + " dbname=postgres").constData());
  PGresult* r = PQexec(admin, sql.constData());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!ok) std::fprintf(stderr, "%s: %s", who, PQerrorMessage(admin));
  PQclear(r);
  PQfinish(admin);
  return ok;
}

// The database `name` on the server ("goods", "goods_x2" at the second
// size), loaded from the benchmark file at `path` by gen/bench_pg_load when
// it is missing, and the programs' connection values pointed at it, or with
// `copy` at a copy of it made for this run ("goods_run"). False after saying
// why.
inline bool UseServerDatabase(const QString& path, const QString& name, const char* who, bool copy = false) {
  const QByteArray values = ServerValues();
  database::ServerDatabase target;
  QString error;
  const QString dbname = name + (Scale() == 2 ? QStringLiteral("_x2") : QString());
  if (!database::ParseServerDatabase(QString::fromUtf8(values) + QStringLiteral(" dbname=") + dbname, &target,
                                     &error)) {
    std::fprintf(stderr, "%s: %s\n", who, qPrintable(error));
    return false;
  }
  PGconn* admin = PQconnectdb((values + " dbname=postgres").constData());
  const QByteArray quoted = dbname.toUtf8();
  const char* args[] = {quoted.constData()};
  PGresult* r = PQexecParams(admin, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, args, nullptr,
                             nullptr, 0);
  const bool exists = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
  PQclear(r);
  PQfinish(admin);
  if (!exists) {
    std::printf("%s: loading %s onto the server as %s (once) ...\n", who, qPrintable(path), qPrintable(dbname));
    std::fflush(stdout);
    const QString loader = QCoreApplication::applicationDirPath() + QStringLiteral("/gen/bench_pg_load");
    if (QProcess::execute(loader, {path, QString::fromUtf8(values) + QStringLiteral(" dbname=") + dbname}) != 0) {
      std::fprintf(stderr, "%s: %s failed\n", who, qPrintable(loader));
      return false;
    }
  } else if (!database::UpgradeServerDatabase(database::Kind::Tenant, target, nullptr, &error)) {
    std::fprintf(stderr, "%s: %s\n", who, qPrintable(error));
    return false;
  }
  if (copy) {
    const QByteArray run = (dbname + QStringLiteral("_run")).toUtf8();
    if (!AdminExec("DROP DATABASE IF EXISTS " + run + " WITH (FORCE)", who) ||
        !AdminExec("CREATE DATABASE " + run + " TEMPLATE " + dbname.toUtf8(), who))
      return false;
    target.dbname = QString::fromUtf8(run);
  }
  gDBEngine = QStringLiteral("QPSQL");
  gDBServer = target.host;
  gDBPort = QString::number(target.port);
  gDBUser = target.user;
  gDBPassword.clear();
  gDBName = target.dbname;
  return true;
}

// The libpq connection values of the database that UseServerDatabase chose.
inline QByteArray ServerDatabaseValues() { return ServerValues() + " dbname=" + gDBName.toUtf8(); }

// A kept libpq connection with its statements prepared once; each Read is
// one round trip, counted.
class KeptServer {
 public:
  KeptServer() : conn_(PQconnectdb(ServerDatabaseValues().constData())) {}
  ~KeptServer() { PQfinish(conn_); }
  KeptServer(const KeptServer&) = delete;
  KeptServer& operator=(const KeptServer&) = delete;
  PGconn* Get() const { return conn_; }
  bool Ok() const { return PQstatus(conn_) == CONNECTION_OK && ok_; }
  const char* Error() const { return PQerrorMessage(conn_); }

  // Prepares `sql` ($1, $2 ... markers) as statement `name`.
  void Prepare(const char* name, const char* sql) {
    PGresult* r = PQprepare(conn_, name, sql, 0, nullptr);
    ok_ = ok_ && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (PQresultStatus(r) != PGRES_COMMAND_OK) std::fprintf(stderr, "prepare %s: %s", name, PQerrorMessage(conn_));
    PQclear(r);
  }
  // Runs a prepared statement with the texts bound (a null pointer for
  // NULL) and copies every cell of its rows out, as a grid keeps what it
  // shows; the characters copied, or -1 when it failed.
  qint64 Read(const char* name, const QList<QByteArray>& texts = {}, int* rows = nullptr) {
    QList<const char*> values;
    for (const QByteArray& t : texts) values << (t.isNull() ? nullptr : t.constData());
    ++statements_;
    PGresult* r = PQexecPrepared(conn_, name, int(values.size()), values.constData(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    qint64 sum = -1;
    if (s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK) {
      sum = 0;
      const int n = PQntuples(r), cols = PQnfields(r);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < cols; ++c)
          if (!PQgetisnull(r, i, c)) sum += QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)).size();
      if (rows) *rows = n;
    } else {
      std::fprintf(stderr, "%s: %s", name, PQerrorMessage(conn_));
    }
    last_ = s == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    return sum;
  }
  // A statement that needs no preparing (BEGIN, COMMIT), one round trip.
  bool Exec(const char* sql) {
    ++statements_;
    PGresult* r = PQexec(conn_, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "%s: %s", sql, PQerrorMessage(conn_));
    PQclear(r);
    return ok;
  }
  // The first value of the last Read's first row.
  const QByteArray& Last() const { return last_; }
  quint64 Statements() const { return statements_; }

 private:
  PGconn* conn_;
  bool ok_ = true;
  quint64 statements_ = 0;
  QByteArray last_;
};

// The statements a run sent, for the table's column and its time over a
// link (counter "statements", per run).
inline void CountStatements(benchmark::State& state, quint64 sent) {
  state.counters["statements"] = benchmark::Counter(double(sent), benchmark::Counter::kAvgIterations);
}

// A reference's SQLite text as the server takes it: each marker ("?N", or
// a bare "?", numbered after those before it) as "$1", "$2" ... in the order
// they first come, since the server refuses a number it cannot place; with
// `used`, the SQLite number of each, in that order. Quoted texts are kept.
inline QByteArray ServerSql(const QByteArray& sql, QList<int>* used = nullptr) {
  QByteArray out;
  out.reserve(sql.size() + 16);
  QList<int> numbers;
  int last = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'') quoted = !quoted;
    if (quoted || c != '?') {
      out += c;
      continue;
    }
    int n = last + 1;
    if (i + 1 < sql.size() && sql[i + 1] >= '1' && sql[i + 1] <= '9') {
      qsizetype end = i + 1;
      while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') ++end;
      n = sql.mid(i + 1, end - i - 1).toInt();
      i = end - 1;
    }
    last = std::max(last, n);
    if (!numbers.contains(n)) numbers << n;
    out += '$' + QByteArray::number(numbers.indexOf(n) + 1);
  }
  if (used) *used = numbers;
  return out;
}

// One statement of a reference: its text (SQLite's markers, as ServerSql
// takes them) and the texts bound to its markers.
struct ServerRead {
  QByteArray sql;
  QList<QByteArray> texts;
};

// A reference on the server: the statements on a kept libpq connection,
// each prepared once and run in a round trip of its own, every cell copied
// out; the statements a run sends counted and `label` set after the
// connection's description.
inline void ServerReads(benchmark::State& state, const QList<ServerRead>& reads, const char* label) {
  KeptServer pg;
  QList<QByteArray> names;
  QList<QList<QByteArray>> texts;
  for (qsizetype i = 0; i < reads.size(); ++i) {
    names << "read" + QByteArray::number(i);
    QList<int> used;
    pg.Prepare(names.last().constData(), ServerSql(reads[i].sql, &used).constData());
    texts << QList<QByteArray>();
    for (int n : used) texts.last() << reads[i].texts.value(n - 1);
  }
  if (!pg.Ok()) state.SkipWithError(pg.Error());
  qint64 sum = 0;
  for (auto _ : state)
    for (qsizetype i = 0; i < reads.size(); ++i) sum += pg.Read(names[i].constData(), texts[i]);
  benchmark::DoNotOptimize(sum);
  CountStatements(state, pg.Statements());
  // The files' labels open on what their raw connection keeps.
  std::string what = label;
  for (const char* kept : {"kept raw connection: ", "kept raw statements: ", "kept raw statement: "})
    if (what.rfind(kept, 0) == 0) what.erase(0, std::strlen(kept));
  state.SetLabel("libpq, kept connection, statements prepared once: " + what);
}

// A measure without a reference on the server: there it is skipped, and the
// server's table shows it as not run. True when skipped.
inline bool FileOnly(benchmark::State& state) {
  if (!OnServer()) return false;
  state.SkipWithError("measured on the file only");
  return true;
}

}  // namespace bench

namespace bench {

// Points the programs' own connection at the benchmark file `path`, unless
// the run is on the server, where UseServerDatabase pointed it already.
inline void UseFileUnlessServer(const QString& path) {
  if (OnServer()) return;
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = path;
}

// The rows of one run of a prepared statement on the server, read a cell at
// a time as SqliteCursor reads the embedded engine's.
class ServerCursor {
 public:
  // Runs statement `name` on `conn` with the texts bound (a null one for
  // NULL); `sent` counts the round trip.
  ServerCursor(PGconn* conn, const char* name, const QList<QByteArray>& texts, quint64* sent) {
    QList<const char*> values;
    for (const QByteArray& t : texts) values << (t.isNull() ? nullptr : t.constData());
    ++*sent;
    r_ = PQexecPrepared(conn, name, int(values.size()), values.constData(), nullptr, nullptr, 0);
    if (PQresultStatus(r_) == PGRES_TUPLES_OK) rows_ = PQntuples(r_);
    else std::fprintf(stderr, "%s: %s", name, PQerrorMessage(conn));
  }
  ~ServerCursor() { PQclear(r_); }
  ServerCursor(const ServerCursor&) = delete;
  ServerCursor& operator=(const ServerCursor&) = delete;
  bool Ok() const { return PQresultStatus(r_) == PGRES_TUPLES_OK; }
  bool Next() { return ++row_ < rows_; }
  bool IsNull(int c) const { return PQgetisnull(r_, row_, c); }
  const char* Utf8(int c) const { return PQgetvalue(r_, row_, c); }
  int Bytes(int c) const { return PQgetlength(r_, row_, c); }
  QString Text(int c) const { return IsNull(c) ? QString() : QString::fromUtf8(Utf8(c), Bytes(c)); }
  qint64 Int(int c) const { return std::strtoll(Utf8(c), nullptr, 10); }

 private:
  PGresult* r_ = nullptr;
  int rows_ = 0, row_ = -1;
};

// `sql` with SQLite's numbered markers (?1, ?2 ...) as the server's ($1, $2 ...).
inline QByteArray ServerMarks(QByteArray sql) {
  for (int i = 9; i >= 1; --i) sql.replace("?" + QByteArray::number(i), "$" + QByteArray::number(i));
  return sql;
}

}  // namespace bench
