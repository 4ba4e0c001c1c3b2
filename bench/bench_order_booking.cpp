// Two workstations booking one item: two processes save 1,000 overlapping
// orders each through the order write (customer, header, lines, the
// availability check under the item's row lock, one transaction), beside the
// same race done by a hand-written transaction of one check and two inserts.
// Every run is checked afterwards: no two open bookings of the item overlap.
//   bench_order_booking [--attempts N] [--race PATH] [benchmark flags]
// With MARROWBY_TEST_PG set (scripts/with-test-postgres) it runs on
// PostgreSQL as well.
#include "database/TenantDb.h"
#include "platform/db/Ado.h"
#include "platform/db/Dialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Attempts per worker process, so one race makes twice this many.
int g_attempts = 1000;
// Path of the worker program, which runs both the race and the check afterwards; main sets the
// default before it reads the flags.
QString g_race;
QString g_pg;  // libpq values of a test server, or empty

// Where one run's database lives. The engine and connection string serve this process and are
// passed to the workers on their command lines; serverDb stays empty for a SQLite file.
struct Target {
  QString engine, conn;
  QString serverDb;  // to drop afterwards
};

// Makes a new database for one run, named by a fresh UUID, holding a single item with code 1, the
// one Race tells both workers to book. On false the target is not filled in.
bool MakeTarget(bool server, QTemporaryDir& dir, Target* t) {
  QString error;
  if (!server) {
    const QString path = dir.path() + QStringLiteral("/race-%1.db").arg(QUuid::createUuid().toString(QUuid::Id128));
    if (!database::CreateDatabaseFile(database::Kind::Tenant, path, &error)) return false;
    t->engine = adodb::Dialect::Sqlite().DriverName();
    t->conn = QStringLiteral("Initial Catalog=") + path;
  } else {
    database::ServerDatabase s;
    // The server is first addressed through its postgres database; the run's own name then
    // replaces it.
    if (!database::ParseServerDatabase(g_pg + QStringLiteral(" dbname=postgres"), &s, &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return false;
    }
    s.dbname = QStringLiteral("race_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    if (!database::CreateServerDatabase(database::Kind::Tenant, s, &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return false;
    }
    t->engine = adodb::Dialect::Postgres().DriverName();
    t->conn = s.ConnectionString();
    t->serverDb = s.dbname;
  }
  adodb::Connection c;
  c.Engine = t->engine;
  c.ConnectionString = t->conn;
  c.Open();
  c.Execute(QStringLiteral("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (1, 'race', '0')"));
  c.Close();
  return true;
}

// The pool is closed first because PostgreSQL refuses to drop a database that still has
// connections, and the drop is sent from the postgres database because a session cannot drop the
// one it is in. A SQLite file is left to the temporary directory, which removes it.
void DropTarget(const Target& t) {
  adodb::ClosePool();
  if (t.serverDb.isEmpty()) return;
  database::ServerDatabase s;
  QString error;
  database::ParseServerDatabase(g_pg + QStringLiteral(" dbname=postgres"), &s, &error);
  s.dbname = QStringLiteral("postgres");
  adodb::Connection c;
  c.Engine = t.engine;
  c.ConnectionString = s.ConnectionString();
  c.Open();
  c.Execute(adodb::Dialect::Postgres().DropDatabaseSql(t.serverDb));
}

// Returns what the two workers printed, worker 1 first whichever ends first, with a space between
// so that the caller can split it into words.
QString Race(const Target& t, const QStringList& extra) {
  QList<QProcess*> ps;
  for (int w = 1; w <= 2; ++w) {
    auto* p = new QProcess;
    p->setProgram(g_race);
    p->setArguments(QStringList{"--engine", t.engine, "--conn", t.conn, "--good", "1", "--worker", QString::number(w),
                                "--attempts", QString::number(g_attempts)} + extra);
    ps << p;
  }
  // Started only once both are set up, so that the two overlap as much as possible.
  for (QProcess* p : ps) p->start();
  QString out;
  for (QProcess* p : ps) {
    p->waitForFinished(-1);
    out += QString::fromUtf8(p->readAllStandardOutput()).trimmed() + u' ';
    delete p;
  }
  return out;
}

// range(0): 0 the order write, 1 the hand-written reference; range(1): 1 server.
void Booking(benchmark::State& state) {
  const bool raw = state.range(0) == 1, server = state.range(1) == 1;
  if (server && g_pg.isEmpty()) {
    state.SkipWithError("no MARROWBY_TEST_PG");
    return;
  }
  QTemporaryDir dir;
  qint64 saved = 0, refused = 0, failed = 0, overlaps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Target t;
    if (!MakeTarget(server, dir, &t)) {
      state.SkipWithError("cannot create the database");
      return;
    }
    // Only the race is timed, process start included; making, checking and dropping the database
    // are not.
    state.ResumeTiming();
    const QStringList f = Race(t, raw ? QStringList{"--raw"} : QStringList{}).split(u' ', Qt::SkipEmptyParts);
    state.PauseTiming();
    // Six words per worker, the counts being the second, fourth and sixth: with 12 words, i is 0
    // and then 6, and the second worker's counts are words 7, 9 and 11. An incomplete group at the
    // end is ignored.
    for (int i = 0; i + 5 < f.size(); i += 6) {
      saved += f[i + 1].toLongLong();
      refused += f[i + 3].toLongLong();
      failed += f[i + 5].toLongLong();
    }
    QProcess check;
    // Runs after both workers have ended and before the database is dropped.
    check.start(g_race, {"--engine", t.engine, "--conn", t.conn, "--check"});
    check.waitForFinished(-1);
    overlaps += QString::fromUtf8(check.readAllStandardOutput()).trimmed().section(u' ', 1).toLongLong();
    DropTarget(t);
    state.ResumeTiming();
  }
  state.counters["saved"] = double(saved);
  state.counters["refused"] = double(refused);
  state.counters["failed"] = double(failed);
  state.counters["overlaps"] = double(overlaps);
  // Rate and invert together give seconds per attempt: 1,000 attempts a worker in a 4 s race is 4
  // / 2,000 = 0.002 s.
  state.counters["attempt"] =
      benchmark::Counter(double(2 * g_attempts * state.iterations()), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
  state.SetLabel(QStringLiteral("%1, %2").arg(raw ? "hand-written" : "order write", server ? "postgres" : "sqlite")
                     .toStdString());
}
// Real time, because the work is done in child processes, which this process's CPU time leaves
// out.
BENCHMARK(Booking)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  g_race = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/orders/order_booking_race");
  g_pg = qEnvironmentVariable("MARROWBY_TEST_PG");
  std::vector<char*> rest;
  // The program's own flags are taken out with their values; the rest, the program name included,
  // goes to the benchmark library.
  for (int i = 0; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QLatin1String("--attempts") && i + 1 < argc) g_attempts = QString::fromLocal8Bit(argv[++i]).toInt();
    else if (a == QLatin1String("--race") && i + 1 < argc) g_race = QString::fromLocal8Bit(argv[++i]);
    else rest.push_back(argv[i]);
  }
  int n = int(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
