// One action of a list screen: open, query, read 10,000 rows (20,000 at
// MARROWBY_BENCH_SCALE=2) by column name, close — through the shared database
// layer's cursor (and its recordset), beside a kept connection with one
// prepared statement and beside the raw SQLite C API opened each time.
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_path;
// Replaced in main before the table is filled; it sets both how many rows are inserted and how
// many items each iteration reports, so the two stay equal.
int g_rows = 10000;
// Every benchmark binds 0 here and the keys start at 1, so the whole table comes back. CustCd is
// the integer primary key, so the order follows the table's own key and needs no separate sort.
const char* kQuery = "SELECT CustCd, CustNm, Phone, RegDt FROM Cust WHERE CustCd > ? ORDER BY CustCd";

// Fills the table inside one transaction, opened along with the CREATE and committed after the
// loop, so that SQLite does not commit each insert on its own.
void MakeDatabase(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db, "CREATE TABLE Cust (CustCd INTEGER PRIMARY KEY, CustNm TEXT, Phone TEXT, RegDt TEXT);"
                   "BEGIN;", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Cust VALUES (?, ?, ?, ?)", -1, &st, nullptr);
  for (int i = 1; i <= g_rows; ++i) {
    const QByteArray name = QStringLiteral("고객%1").arg(i).toUtf8();
    sqlite3_bind_int(st, 1, i);
    // SQLITE_TRANSIENT makes SQLite copy the name, whose buffer dies at the end of each pass; the
    // two literals below outlive the statement and can be bound as SQLITE_STATIC.
    sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, "010-1234-5678", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, "2026-12-16 10:00:00", -1, SQLITE_STATIC);
    sqlite3_step(st);
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The columns found by name once, then read by index as the rows are stepped.
void BM_SharedLayer(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  qint64 sum = 0;
  const QString sql = QString::fromLatin1(kQuery);
  for (auto _ : state) {
    // A failed open is tried once more before the query runs.
    if (!DBOpenConnection()) DBOpenConnection();
    {
      // The inner block destroys the cursor before DBCloseAll closes the connection it reads from.
      adodb::Cursor rows(*gAdoConn, sql, {0});
      const int code = rows.Column(QStringLiteral("CustCd")), name = rows.Column(QStringLiteral("CustNm")),
                phone = rows.Column(QStringLiteral("Phone")), day = rows.Column(QStringLiteral("RegDt"));
      while (rows.Next())
        sum += rows.Int(code) + rows.Text(name).size() + rows.Text(phone).size() + rows.Text(day).size();
    }
    DBCloseAll();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * g_rows);
}

// The recordset, which holds the whole result and finds each field by name.
void BM_SharedLayerRecordset(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  qint64 sum = 0;
  for (auto _ : state) {
    if (!DBOpenConnection()) DBOpenConnection();
    if (DBOpenRecordset(QString::fromLatin1(kQuery), {0})) {
      // The rows are walked by this count rather than by testing for the end.
      const int n = gAdoRs->RecordCount();
      for (int i = 1; i <= n; ++i) {
        sum += gAdoRs->Int(QStringLiteral("CustCd")) + gAdoRs->Text(QStringLiteral("CustNm")).size() +
               gAdoRs->Text(QStringLiteral("Phone")).size() + gAdoRs->Text(QStringLiteral("RegDt")).size();
        gAdoRs->MoveNext();
      }
    }
    DBCloseAll();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * g_rows);
}

// Opening, preparing and closing all sit inside the timed loop, so each iteration pays for them as
// well as for the rows.
void BM_RawSqlite(benchmark::State& state) {
  qint64 sum = 0;
  for (auto _ : state) {
    sqlite3* db = bench::OpenRaw(g_path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
    sqlite3_bind_int(st, 1, 0);
    while (sqlite3_step(st) == SQLITE_ROW) {
      // Copy the texts out, as a screen keeps what it reads.
      sum += sqlite3_column_int64(st, 0);
      // Sizes are in UTF-16 units: row 1 adds its key 1, then 3 for "고객1", 13 for the phone and 19
      // for the date, 36 in all.
      for (int c = 1; c <= 3; ++c)
        sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * g_rows);
  state.SetLabel("raw C API: open, step, copy each text, close");
}

// The connection and the statement are made before the timed loop, so only binding, stepping,
// copying and resetting are measured.
void BM_KeptStatement(benchmark::State& state) {
  sqlite3* db = bench::OpenLikeLayer(g_path);
  qint64 sum = 0;
  {
    // The block ends the statement's life before sqlite3_close, which refuses to close a
    // connection that still has unfinalized statements.
    bench::KeptStatement st(db, kQuery);
    for (auto _ : state) {
      sqlite3_stmt* s = st.Get();
      sqlite3_bind_int(s, 1, 0);
      while (sqlite3_step(s) == SQLITE_ROW) {
        sum += sqlite3_column_int64(s, 0);
        for (int c = 1; c <= 3; ++c)
          sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c))
                     .size();
      }
      // Without this, the bind at the start of the next iteration would fail on a statement that
      // has already been stepped.
      st.Reset();
    }
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * g_rows);
  state.SetLabel("kept connection, one prepared statement: bind, step, copy each text, reset");
}

BENCHMARK(BM_SharedLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedLayerRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Deletes the folder and its database when main returns, which is after the connections are
  // closed below.
  QTemporaryDir dir;
  // Must come before MakeDatabase, which reads it: a scale of 2 gives 20,000 rows.
  g_rows = 10000 * bench::Scale();
  g_path = dir.path() + QStringLiteral("/bench.db");
  MakeDatabase(g_path);
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
