// bench_pg_load: puts a benchmark database that bench_gen made onto a
// PostgreSQL server, as the same business: a new tenant database with the
// server's schema, every table the two share filled from the file through
// COPY, the identity columns' sequences set past their rows and the
// statistics gathered. Never run by the tests.
//   bench_pg_load FILE "host=H port=P user=U dbname=D"
#include "database/TenantDb.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

bool Ok(PGconn* pg, PGresult* r, const char* what) {
  const ExecStatusType s = PQresultStatus(r);
  const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_COPY_IN;
  if (!ok) std::fprintf(stderr, "bench_pg_load: %s: %s", what, PQerrorMessage(pg));
  return ok;
}

bool Run(PGconn* pg, const QByteArray& sql) {
  PGresult* r = PQexec(pg, sql.constData());
  const bool ok = Ok(pg, r, sql.left(80).constData());
  PQclear(r);
  return ok;
}

// A value in COPY's text form.
void Put(QByteArray& line, sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: line += "\\N"; return;
    case SQLITE_INTEGER: line += QByteArray::number(sqlite3_column_int64(st, col)); return;
    case SQLITE_FLOAT: line += QByteArray::number(sqlite3_column_double(st, col), 'g', 17); return;
    case SQLITE_BLOB: {
      const QByteArray b(static_cast<const char*>(sqlite3_column_blob(st, col)), sqlite3_column_bytes(st, col));
      line += "\\\\x" + b.toHex();
      return;
    }
    default: {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
      const int n = sqlite3_column_bytes(st, col);
      for (int i = 0; i < n; ++i) {
        switch (t[i]) {
          case '\\': line += "\\\\"; break;
          case '\t': line += "\\t"; break;
          case '\n': line += "\\n"; break;
          case '\r': line += "\\r"; break;
          default: line += t[i];
        }
      }
    }
  }
}

// The columns of a table on the server, lower case; empty when it has none there.
QStringList ServerColumns(PGconn* pg, const QByteArray& table) {
  const char* values[] = {table.constData()};
  PGresult* r = PQexecParams(pg,
                             "SELECT column_name FROM information_schema.columns WHERE table_schema = "
                             "current_schema() AND table_name = lower($1) ORDER BY ordinal_position",
                             1, nullptr, values, nullptr, nullptr, 0);
  QStringList out;
  if (PQresultStatus(r) == PGRES_TUPLES_OK)
    for (int i = 0; i < PQntuples(r); ++i) out << QString::fromUtf8(PQgetvalue(r, i, 0));
  PQclear(r);
  return out;
}

bool CopyTable(sqlite3* file, PGconn* pg, const QString& table) {
  const QStringList server = ServerColumns(pg, table.toUtf8());
  if (server.isEmpty()) return true;  // a table of the file's engine alone
  QStringList columns;
  sqlite3_stmt* info = nullptr;
  sqlite3_prepare_v2(file, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8().constData(), -1, &info,
                     nullptr);
  while (sqlite3_step(info) == SQLITE_ROW) {
    const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    if (server.contains(c.toLower())) columns << c;
  }
  sqlite3_finalize(info);
  if (columns.isEmpty()) return true;
  if (!Run(pg, "TRUNCATE " + table.toUtf8())) return false;
  PGresult* r = PQexec(pg, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(u", ")).toUtf8().constData());
  if (!Ok(pg, r, "COPY")) {
    PQclear(r);
    return false;
  }
  PQclear(r);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(file, QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(u", "), table).toUtf8().constData(),
                     -1, &st, nullptr);
  QByteArray chunk;
  qint64 rows = 0;
  bool ok = true;
  while (ok && sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < columns.size(); ++c) {
      if (c) chunk += '\t';
      Put(chunk, st, c);
    }
    chunk += '\n';
    ++rows;
    if (chunk.size() > (4 << 20)) {
      ok = PQputCopyData(pg, chunk.constData(), int(chunk.size())) == 1;
      chunk.clear();
    }
  }
  sqlite3_finalize(st);
  if (ok && !chunk.isEmpty()) ok = PQputCopyData(pg, chunk.constData(), int(chunk.size())) == 1;
  PQputCopyEnd(pg, ok ? nullptr : "the file could not be read");
  r = PQgetResult(pg);
  ok = Ok(pg, r, qPrintable(table)) && ok;
  PQclear(r);
  while ((r = PQgetResult(pg))) PQclear(r);
  if (ok) std::printf("  %-24s %10lld rows\n", qPrintable(table), rows);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_pg_load FILE CONNINFO\n");
    return 2;
  }
  database::ServerDatabase target;
  QString error;
  if (!database::ParseServerDatabase(QString::fromLocal8Bit(argv[2]), &target, &error) ||
      !database::CreateServerDatabase(database::Kind::Tenant, target, &error)) {
    std::fprintf(stderr, "bench_pg_load: %s\n", qPrintable(error));
    return 1;
  }
  sqlite3* file = nullptr;
  if (sqlite3_open_v2(argv[1], &file, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bench_pg_load: cannot open %s\n", argv[1]);
    return 1;
  }
  PGconn* pg = PQconnectdb(argv[2]);
  if (PQstatus(pg) != CONNECTION_OK) {
    std::fprintf(stderr, "bench_pg_load: %s", PQerrorMessage(pg));
    return 1;
  }
  // The rows come with what the triggers would add already in the file.
  bool ok = Run(pg, "SET session_replication_role = replica") && Run(pg, "BEGIN");
  sqlite3_stmt* tables = nullptr;
  sqlite3_prepare_v2(file,
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                     "AND name <> 'SchemaVersion' ORDER BY name",
                     -1, &tables, nullptr);
  while (ok && sqlite3_step(tables) == SQLITE_ROW)
    ok = CopyTable(file, pg, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0))));
  sqlite3_finalize(tables);
  // Each identity column's sequence goes on after the rows' highest key.
  PGresult* ids = ok ? PQexec(pg, "SELECT table_name, column_name FROM information_schema.columns WHERE "
                                  "table_schema = current_schema() AND is_identity = 'YES'")
                     : nullptr;
  if (ids && PQresultStatus(ids) == PGRES_TUPLES_OK)
    for (int i = 0; ok && i < PQntuples(ids); ++i) {
      const QByteArray t = PQgetvalue(ids, i, 0), c = PQgetvalue(ids, i, 1);
      ok = Run(pg, "SELECT setval(pg_get_serial_sequence('" + t + "', '" + c + "'), COALESCE((SELECT MAX(" + c +
                       ") FROM " + t + "), 0) + 1, false)");
    }
  if (ids) PQclear(ids);
  // Vacuumed as a live server keeps its tables, so that its index-only scans
  // need not visit the rows.
  ok = ok && Run(pg, "COMMIT") && Run(pg, "VACUUM ANALYZE");
  PQfinish(pg);
  sqlite3_close(file);
  return ok ? 0 : 1;
}
