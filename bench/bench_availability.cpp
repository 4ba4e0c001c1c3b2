// A period's free goods over bench_gen's database (50,000 goods, 1.5 million
// order lines): sR_ReserveTarget through the shared database layer, beside a
// hand-written SQL query of the same rule on the raw SQLite C API, prepared
// once on a connection with the layer's settings. The search keeps a catalog
// of the goods between searches, so beside the warm figures stand the first
// search in a fresh process (a child process per run, ours and the
// reference's alike; the reference reads as the first search does, with the
// one-query reference beside it) and the first search after another
// connection changed an item; the fresh process also states what the
// catalog holds in memory once its worker thread has read it.
//   bench_availability [--db PATH] [benchmark flags]
// Without --db the database is bench.db beside the program (bench-x2.db at
// MARROWBY_BENCH_SCALE=2), made by gen/bench_gen when it is missing; a file
// made before the latest migrations is upgraded first. With
// MARROWBY_BENCH_PG (make bench-postgres) the searches run on a PostgreSQL
// server holding the same database, beside the same statement on libpq.
#include "BenchDatabase.h"
#include "ServerBench.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "database/procedures/goods_catalog.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <sched.h>
#include <thread>
#include <ctime>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

QString g_path;
QString g_start, g_end;  // "YYYY-MM-DD"

// The filter of each case: none, a large category, a small category, a name.
struct Filter {
  const char* mst1;
  const char* mst3;
  const char* name;
};
const Filter kFilters[] = {{nullptr, nullptr, nullptr}, {"G000000001", nullptr, nullptr},
                           {nullptr, "G000000003", nullptr}, {nullptr, nullptr, "모델 01"}};
const char* const kFilterNames[] = {"all goods", "large category", "small category", "name text"};

// One free-goods search through the program's procedure; its rows.
qint64 SearchFreeGoods(const Filter& f) {
  if (!DBOpenConnection()) DBOpenConnection();
  QVariantList args{g_start, QStringLiteral("1000"), g_end, QStringLiteral("1000"), 60, QStringLiteral("0"),
                    f.mst1 ? QVariant(QString::fromUtf8(f.mst1)) : QVariant(), QVariant(),
                    f.mst3 ? QVariant(QString::fromUtf8(f.mst3)) : QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), f.name ? QVariant(QString::fromUtf8(f.name)) : QVariant()};
  while (args.size() < 20) args << QVariant();
  qint64 rows = 0;
  if (DBOpenRecordset(QStringLiteral("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                      args))
    rows = gAdoRs->RecordCount();
  DBCloseAll();
  return rows;
}

void Procedure(benchmark::State& state) {
  const Filter& f = kFilters[state.range(0)];
  bench::UseFileUnlessServer(g_path);
  // The process's first search, and the whole catalog it leaves to be read
  // once the program is idle, come before the kept searches are timed (the
  // first search of a fresh process is measured on its own, below).
  static const bool settled = [] {
    SearchFreeGoods(kFilters[0]);
    QCoreApplication::processEvents();
    availability::WaitForCatalogReading();
    SearchFreeGoods(kFilters[0]);
    return true;
  }();
  benchmark::DoNotOptimize(settled);
  qint64 rows = 0;
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) rows = SearchFreeGoods(f);
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(rows);
  state.SetLabel(kFilterNames[state.range(0)]);
}

// The first search after another connection changed one item's price: the
// catalog re-reads that item alone.
void ProcedureAfterAChange(benchmark::State& state) {
  bench::UseFileUnlessServer(g_path);
  const char* const changeSql =
      "UPDATE Good_Sub SET AmtD1 = AmtD1 + ?1 WHERE GoodCd = (SELECT MIN(GoodCd) FROM Good_Sub WHERE GoodStatus = '0')";
  // The other connection: a raw one to the file, or one to the server.
  std::unique_ptr<bench::KeptServer> pg;
  sqlite3* db = nullptr;
  sqlite3_stmt* change = nullptr;
  if (bench::OnServer()) {
    pg = std::make_unique<bench::KeptServer>();
    pg->Prepare("change", bench::ServerMarks(changeSql).constData());
    if (!pg->Ok()) state.SkipWithError(pg->Error());
  } else {
    db = bench::OpenRaw(g_path, SQLITE_OPEN_READWRITE);
    sqlite3_prepare_v2(db, changeSql, -1, &change, nullptr);
  }
  QVariantList args{g_start, QStringLiteral("1000"), g_end, QStringLiteral("1000"), 60, QStringLiteral("0")};
  while (args.size() < 20) args << QVariant();
  qint64 rows = 0;
  int step = 1;
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) {
    state.PauseTiming();
    step = -step;  // up and down again
    if (pg) {
      pg->Read("change", {QByteArray::number(step)});
    } else {
      sqlite3_bind_int(change, 1, step);
      sqlite3_step(change);
      sqlite3_reset(change);
    }
    state.ResumeTiming();
    if (!DBOpenConnection()) DBOpenConnection();
    if (DBOpenRecordset(QStringLiteral("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                        args))
      rows = gAdoRs->RecordCount();
    DBCloseAll();
  }
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  sqlite3_finalize(change);
  if (db) sqlite3_close(db);
  state.counters["rows"] = double(rows);
  state.SetLabel("all goods, after a change");
}

// The same rule written by hand as one query over the same indexes, the code
// names joined: with no filter the busy goods of the period are listed from
// the open orders' lines and left out; a filter's few goods look their own
// lines up. The connection stays open with the layer's page cache, as a
// program keeps its connection.
QByteArray ReferenceSql(const Filter& f, bool overdue) {
  QByteArray sql =
      "SELECT G.GoodCd, '', '', G.GoodMNo, G.GoodNm, T.Value1, '', U.Value1, E1.Value1, E2.Value1, G.SerialNo, "
      "G.BarCode, CASE WHEN G.GoodAgentCd IS NULL THEN '본사' ELSE A.AgentNm END, G.AmtT12, G.AmtD1, G.GoodStatus "
      "FROM Good_Sub G LEFT JOIN BasicCode T ON T.BasicCd = G.GoodType "
      "LEFT JOIN BasicCode U ON U.BasicCd = G.GoodUnit LEFT JOIN BasicCode E1 ON E1.BasicCd = G.GoodEtc1 "
      "LEFT JOIN BasicCode E2 ON E2.BasicCd = G.GoodEtc2 LEFT JOIN Agent A ON A.AgentCd = G.GoodAgentCd "
      "WHERE G.GoodStatus = '0' ";
  if (f.mst1) sql += "AND G.MstCd_1 = ?3 ";
  if (f.mst3) sql += "AND G.MstCd_3 = ?3 ";
  if (f.name) sql += "AND G.GoodNm LIKE '%' || ?3 || '%' ";
  const QByteArray busy = QByteArray("L.S_Key < ?2 AND L.GoodCd IS NOT NULL AND (L.E_Key > ?1") +
                          (overdue ? " OR L.RStatus = '1')" : ")");
  if (f.mst1 || f.mst3 || f.name)
    sql += "AND NOT EXISTS (SELECT 1 FROM OpenRentLine L WHERE L.GoodCd = G.GoodCd AND " + busy + ") ";
  else
    sql += "AND G.GoodCd NOT IN (SELECT L.GoodCd FROM OpenRentLine L WHERE " + busy + ") ";
  // Goods found by name all have one, so the name alone orders them.
  sql += f.name ? "ORDER BY G.GoodNm, G.GoodCd" : "ORDER BY COALESCE(G.GoodNm, ''), G.GoodCd";
  return sql;
}

// What the reference's statement binds: the period's bounds, then the
// filter's value.
QList<QByteArray> ReferenceTexts(const Filter& f) {
  // Start 10:00 less the hour of turnaround; return 10:00 plus it.
  QList<QByteArray> texts{(g_start + QStringLiteral(" 09:00")).toUtf8(), (g_end + QStringLiteral(" 11:00")).toUtf8()};
  if (const char* v = f.mst1 ? f.mst1 : f.mst3 ? f.mst3 : f.name) texts << QByteArray(v);
  return texts;
}
QByteArray ReferenceSqlOf(const Filter& f) {
  const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8();
  return ReferenceSql(f, now > ReferenceTexts(f).first());
}

// Runs a statement prepared once again, its texts bound, every cell copied
// out as a grid keeps what it shows; the characters copied, or -1.
qint64 RunPrepared(sqlite3_stmt* st, const QList<QByteArray>& texts) {
  sqlite3_reset(st);
  for (int i = 0; i < texts.size(); ++i) sqlite3_bind_text(st, i + 1, texts[i].constData(), -1, SQLITE_STATIC);
  qint64 sum = 0;
  const int cols = sqlite3_column_count(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    for (int c = 0; c < cols; ++c)
      sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size();
  return rc == SQLITE_DONE ? sum : -1;
}

const char* const kReferenceLabels[] = {
    "one query, busy goods left out by NOT IN, codes joined, prepared once",
    "one query by the category's covering index, NOT EXISTS per item, prepared once",
    "one query by the category's covering index, NOT EXISTS per item, prepared once",
    "one query, name LIKE, NOT EXISTS per item, prepared once"};

const char* const kServerReferenceLabels[] = {
    "libpq, one statement prepared once, busy goods left out by NOT IN, codes joined",
    "libpq, one statement prepared once, the category's goods, NOT EXISTS per item",
    "libpq, one statement prepared once, the category's goods, NOT EXISTS per item",
    "libpq, one statement prepared once, name LIKE, NOT EXISTS per item"};

void Reference(benchmark::State& state) {
  const Filter& f = kFilters[state.range(0)];
  const QByteArray sql = ReferenceSqlOf(f);
  const QList<QByteArray> texts = ReferenceTexts(f);
  if (bench::OnServer()) {
    // The same statement on a kept libpq connection, prepared once.
    bench::KeptServer pg;
    pg.Prepare("free", bench::ServerMarks(sql).constData());
    if (!pg.Ok()) state.SkipWithError(pg.Error());
    qint64 sum = 0;
    int rows = 0;
    for (auto _ : state) sum += pg.Read("free", texts, &rows);
    bench::CountStatements(state, pg.Statements());
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = rows;
    state.SetLabel(kServerReferenceLabels[state.range(0)]);
    return;
  }
  sqlite3* db = bench::OpenRaw(g_path);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  qint64 sum = 0;
  for (auto _ : state) {
    const qint64 n = RunPrepared(st, texts);
    if (n < 0) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    sum += n;
  }
  sqlite3_finalize(st);
  st = nullptr;
  sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM (" + sql + ")").constData(), -1, &st, nullptr);
  for (int i = 0; i < texts.size(); ++i) sqlite3_bind_text(st, i + 1, texts[i].constData(), -1, SQLITE_STATIC);
  const double rows = sqlite3_step(st) == SQLITE_ROW ? double(sqlite3_column_int64(st, 0)) : 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = rows;
  state.SetLabel(kReferenceLabels[state.range(0)]);
}

// Whether this process may run on two processors at once.
bool TwoProcessors() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) >= 2;
}

// The first search written by hand as a good engineer reads it for speed,
// the way ours reads: the busy goods of the period listed once into a bit
// per key, the code and branch names read once, then the goods of status
// "0" in name order from their covering index (the columns the rows show),
// the engine leaving a busy item out by a function over the bits (so it makes
// no cells of it), each kept row's cells copied out as a
// grid keeps what it shows (on a second thread where the process has two
// processors, as ours); the rows kept, or -1.
qint64 ReadAsTheFirstSearchReads(sqlite3* db) {
  const QList<QByteArray> bounds = ReferenceTexts(kFilters[0]);
  const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8();
  const QByteArray busySql = QByteArray("SELECT L.GoodCd FROM OpenRentLine L WHERE L.S_Key < ?2 "
                                        "AND L.GoodCd IS NOT NULL AND (L.E_Key > ?1") +
                             (now > bounds.first() ? " OR L.RStatus = '1')" : ")");
  std::vector<quint64> busy;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, busySql.constData(), -1, &st, nullptr) != SQLITE_OK) return -1;
  for (int i = 0; i < 2; ++i) sqlite3_bind_text(st, i + 1, bounds[i].constData(), -1, SQLITE_STATIC);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const quint64 key = quint64(sqlite3_column_int64(st, 0));
    if (key >> 6 >= busy.size()) busy.resize(std::max(size_t(key >> 6) + 1, 2 * busy.size()));
    busy[key >> 6] |= quint64(1) << (key & 63);
  }
  sqlite3_finalize(st);
  QHash<qint64, QString> codes, agents;
  for (const auto& [sql, into] : {std::pair{"SELECT BasicCd, Value1 FROM BasicCode", &codes},
                                  std::pair{"SELECT AgentCd, AgentNm FROM Agent", &agents}}) {
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      into->insert(sqlite3_column_int64(st, 0),
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
  }
  // The engine leaves the busy goods out by a function over the bits, so
  // that it makes no cells of theirs.
  sqlite3_create_function_v2(
      db, "busy_good", 1, SQLITE_UTF8, &busy,
      [](sqlite3_context* ctx, int, sqlite3_value** argv) {
        const auto& bits = *static_cast<const std::vector<quint64>*>(sqlite3_user_data(ctx));
        const quint64 key = quint64(sqlite3_value_int64(argv[0]));
        sqlite3_result_int(ctx, key >> 6 < bits.size() && (bits[key >> 6] >> (key & 63) & 1));
      },
      nullptr, nullptr, nullptr);
  const char* goodsSql =
      "SELECT G.GoodCd, G.GoodMNo, G.GoodNm, G.GoodType, G.GoodUnit, G.GoodEtc1, G.GoodEtc2, G.SerialNo, G.BarCode, "
      "G.GoodAgentCd, G.AmtT12, G.AmtD1 FROM Good_Sub G WHERE G.GoodStatus = '0' AND NOT busy_good(G.GoodCd) "
      "ORDER BY COALESCE(G.GoodNm, ''), G.GoodCd";
  if (sqlite3_prepare_v2(db, goodsSql, -1, &st, nullptr) != SQLITE_OK) return -1;
  const QString office = QStringLiteral("본사");
  QList<QStringList> rows;
  int rc;
  if (!TwoProcessors()) {
    const auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
    const auto name = [&](const QHash<qint64, QString>& names, int c) {
      return sqlite3_column_type(st, c) == SQLITE_NULL ? QString() : names.value(sqlite3_column_int64(st, c));
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      rows.append(QStringList{text(0), QString(), QString(), text(1), text(2), name(codes, 3), QString(),
                              name(codes, 4), name(codes, 5), name(codes, 6), text(7), text(8),
                              sqlite3_column_type(st, 9) == SQLITE_NULL ? office : name(agents, 9), text(10),
                              text(11), QStringLiteral("0")});
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? rows.size() : -1;
  }
  // On two processors, as ours does: this thread steps and copies each kept
  // row's bytes into batches, a second one makes the rows.
  constexpr int kTexts[7] = {0, 1, 2, 7, 8, 10, 11}, kCodes[5] = {3, 4, 5, 6, 9};
  struct Batch {
    std::vector<int> texts;  // each text's start in `bytes` and size, -1 for NULL
    std::vector<qint64> codes;  // std::numeric_limits<qint64>::min() for NULL
    std::vector<char> bytes;
    int rows = 0;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Batch> queue;
  std::vector<Batch> spare;  // batches made into rows, emptied with their room kept
  bool done = false;
  std::thread maker([&] {
    for (;;) {
      Batch b;
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return done || !queue.empty(); });
        if (queue.empty()) return;
        b = std::move(queue.front());
        queue.pop_front();
      }
      const int* t = b.texts.data();
      const qint64* c = b.codes.data();
      for (int r = 0; r < b.rows; ++r, t += 14, c += 5) {
        const auto text = [&](int i) {
          return t[2 * i] < 0 ? QString() : QString::fromUtf8(b.bytes.data() + t[2 * i], t[2 * i + 1]);
        };
        const auto name = [&](const QHash<qint64, QString>& names, int i) {
          return c[i] == std::numeric_limits<qint64>::min() ? QString() : names.value(c[i]);
        };
        rows.append(QStringList{text(0), QString(), QString(), text(1), text(2), name(codes, 0), QString(),
                                name(codes, 1), name(codes, 2), name(codes, 3), text(3), text(4),
                                c[4] == std::numeric_limits<qint64>::min() ? office : name(agents, 4), text(5),
                                text(6), QStringLiteral("0")});
      }
      b.texts.clear();
      b.codes.clear();
      b.bytes.clear();
      b.rows = 0;
      std::lock_guard lock(mutex);
      spare.push_back(std::move(b));
    }
  });
  Batch batch;
  const auto refill = [&] {
    {
      std::lock_guard lock(mutex);
      if (!spare.empty()) {
        batch = std::move(spare.back());
        spare.pop_back();
        return;
      }
    }
    batch.texts.reserve(256 * 14);
    batch.codes.reserve(256 * 5);
    batch.bytes.reserve(256 * 128);
  };
  refill();
  const auto hand = [&] {
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(batch));
    }
    ready.notify_one();
    batch = Batch();
    refill();
  };
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    for (const int c : kTexts) {
      const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      const int n = sqlite3_column_bytes(st, c);
      batch.texts.push_back(p ? int(batch.bytes.size()) : -1);
      batch.texts.push_back(n);
      batch.bytes.insert(batch.bytes.end(), p, p + n);
    }
    for (const int c : kCodes)
      batch.codes.push_back(sqlite3_column_type(st, c) == SQLITE_NULL ? std::numeric_limits<qint64>::min()
                                                                      : sqlite3_column_int64(st, c));
    if (++batch.rows == 256) hand();
  }
  hand();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  ready.notify_one();
  maker.join();
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? rows.size() : -1;
}

// The first search of a fresh process: this program started again with
// "--first-search ours|reference|one-query", which opens its connection, times one
// search of all goods and prints the seconds, the rows and, for ours, the
// heap held once the catalog that the first search leaves to a worker thread
// is kept (the engine's page cache left out), the main thread's pause when
// the program goes idle after the search, and the seconds until the catalog
// is kept.
struct FirstRun {
  double seconds = -1, rows = 0, heldBytes = 0, cpuSeconds = 0, idleSeconds = 0, readSeconds = 0;
};
FirstRun RunFirstSearch(const char* who) {
  QProcess p;
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-search"), QString::fromLatin1(who),
                                                    QStringLiteral("--db"), g_path});
  FirstRun r;
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return r;
  const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
  if (f.size() == 6)
    r = {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble()};
  return r;
}

void FirstSearch(benchmark::State& state, const char* who, const char* label) {
  FirstRun last;
  double cpu = 0, idle = 0, read = 0;
  for (auto _ : state) {
    last = RunFirstSearch(who);
    if (last.seconds < 0) {
      state.SkipWithError("the child process failed");
      break;
    }
    state.SetIterationTime(last.seconds);
    cpu += last.cpuSeconds;
    idle += last.idleSeconds;
    read += last.readSeconds;
  }
  state.counters["rows"] = last.rows;
  // The processor time of the search, steadier than its wall time on a busy machine.
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
  if (last.heldBytes > 0) state.counters["held_MB"] = last.heldBytes / 1048576.0;
  // The main thread's pause after the search, and the time until the
  // worker thread has kept the whole catalog.
  if (read > 0) {
    state.counters["idle_pause_ms"] = benchmark::Counter(idle * 1000, benchmark::Counter::kAvgIterations);
    state.counters["catalog_read_ms"] = benchmark::Counter(read * 1000, benchmark::Counter::kAvgIterations);
  }
  state.SetLabel(label);
}
void FirstSearchOurs(benchmark::State& state) { FirstSearch(state, "ours", "all goods, fresh process"); }
void FirstSearchReference(benchmark::State& state) {
  FirstSearch(state, "reference",
              bench::OnServer()
                  ? "libpq, the one statement sent unprepared on a fresh connection, every cell copied, in a fresh process"
                  : "busy goods, then names, then goods by the covering index, busy ones left out by a function, rows "
                    "made on a second thread where there are two processors, in a fresh process");
}
void FirstSearchOneQuery(benchmark::State& state) {
  FirstSearch(state, "one-query", "the all-goods query in a fresh process, prepared and run once");
}

// The processor time of this process so far, its worker threads' included.
double ProcessSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// The heap in use: the small blocks and the mapped large ones.
double HeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks) + double(m.hblkhd);
}

// The child's side of FirstSearch; the exit code of the process.
int FirstSearchChild(const QString& who) {
  const Filter& f = kFilters[0];
  using Clock = std::chrono::steady_clock;
  if (bench::OnServer() && who != u"ours") {
    // On the server the first search by hand is the one statement, sent
    // unprepared on a fresh connection: one round trip.
    PGconn* pg = PQconnectdb(bench::ServerDatabaseValues().constData());
    const QByteArray sql = bench::ServerMarks(ReferenceSqlOf(f));
    const QList<QByteArray> texts = ReferenceTexts(f);
    const char* values[] = {texts[0].constData(), texts[1].constData()};
    const auto start = Clock::now();
    const double cpu = ProcessSeconds();
    PGresult* r = PQexecParams(pg, sql.constData(), 2, nullptr, values, nullptr, nullptr, 0);
    const int rows = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : -1;
    QList<QStringList> kept;
    for (int i = 0; i < rows; ++i) {
      QStringList row;
      for (int c = 0; c < PQnfields(r); ++c) row << QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c));
      kept.append(std::move(row));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuSeconds = ProcessSeconds() - cpu;
    PQclear(r);
    PQfinish(pg);
    if (rows < 0) return 1;
    std::printf("%.9f %d 0 %.9f 0 0\n", seconds, rows, cpuSeconds);
    return 0;
  }
  if (who == u"reference") {
    sqlite3* db = bench::OpenRaw(g_path);
    const auto start = Clock::now();
    const double cpu = ProcessSeconds();
    const qint64 rows = ReadAsTheFirstSearchReads(db);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuSeconds = ProcessSeconds() - cpu;
    sqlite3_close(db);
    if (rows < 0) return 1;
    std::printf("%.9f %lld 0 %.9f 0 0\n", seconds, rows, cpuSeconds);
    return 0;
  }
  if (who == u"one-query") {
    sqlite3* db = bench::OpenRaw(g_path);
    const QByteArray sql = ReferenceSqlOf(f);
    const QList<QByteArray> texts = ReferenceTexts(f);
    const auto start = Clock::now();
    const double cpu = ProcessSeconds();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return 1;
    qint64 rows = 0;
    const qint64 sum = RunPrepared(st, texts);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuSeconds = ProcessSeconds() - cpu;
    sqlite3_reset(st);
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (sum < 0) return 1;
    std::printf("%.9f %lld 0 %.9f 0 0\n", seconds, rows, cpuSeconds);
    return 0;
  }
  bench::UseFileUnlessServer(g_path);
  if (!DBOpenConnection()) return 1;
  QVariantList args{g_start, QStringLiteral("1000"), g_end, QStringLiteral("1000"), 60, QStringLiteral("0")};
  while (args.size() < 20) args << QVariant();
  const double heap = HeapBytes();
  const double engine = double(sqlite3_memory_used());
  const auto start = Clock::now();
  const double cpu = ProcessSeconds();
  if (!DBOpenRecordset(QStringLiteral("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                       args))
    return 1;
  const int rows = gAdoRs->RecordCount();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpuSeconds = ProcessSeconds() - cpu;
  DBCloseAll();
  // The program idle after the search: the catalog's reading starts then.
  const auto idle = Clock::now();
  QCoreApplication::processEvents();
  const double idleSeconds = std::chrono::duration<double>(Clock::now() - idle).count();
  availability::WaitForCatalogReading();
  const double readSeconds = std::chrono::duration<double>(Clock::now() - idle).count();
  malloc_trim(0);
  const double held = HeapBytes() - heap - (double(sqlite3_memory_used()) - engine);
  std::printf("%.9f %d %.0f %.9f %.9f %.9f\n", seconds, rows, held, cpuSeconds, idleSeconds, readSeconds);
  return 0;
}

// The floor under the reference with no filter: the engine alone stepping
// through the same rows and reading every cell, with nothing copied out.
void RawSteps(benchmark::State& state) {
  if (bench::OnServer()) {
    state.SkipWithError("the embedded engine only");
    return;
  }
  const QByteArray lower = (g_start + QStringLiteral(" 09:00")).toUtf8();
  const QByteArray upper = (g_end + QStringLiteral(" 11:00")).toUtf8();
  const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8();
  const QByteArray sql = ReferenceSql(kFilters[0], now > lower);
  sqlite3* db = bench::OpenRaw(g_path);
  qint64 rows = 0, bytes = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    sqlite3_bind_text(st, 1, lower.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, upper.constData(), -1, SQLITE_STATIC);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < 16; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_INTEGER) bytes += sqlite3_column_int64(st, c);
        else if (sqlite3_column_text(st, c)) bytes += sqlite3_column_bytes(st, c);
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(bytes);
  state.counters["rows"] = double(rows);
  state.SetLabel("all goods, engine only");
}

// The kept goods' searches, once the catalog is in place (Procedure).
BENCHMARK(Procedure)->DenseRange(0, 3)->MinWarmUpTime(1.5)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcedureAfterAChange)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSearchOurs)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSearchReference)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSearchOneQuery)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->DenseRange(0, 3)->MinWarmUpTime(1.5)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSteps)->Unit(benchmark::kMillisecond);

// Takes "NAME VALUE" out of the arguments, before the benchmark library
// reads the rest; empty when it is not given.
QString TakeOption(int& argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == name) {
      const QString value = QString::fromLocal8Bit(argv[i + 1]);
      for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
      argc -= 2;
      return value;
    }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A period three days ahead, where reservations and dispatched orders meet.
  const QDate from = QDate::currentDate().addDays(3);
  g_start = from.toString(QStringLiteral("yyyy-MM-dd"));
  g_end = from.addDays(2).toString(QStringLiteral("yyyy-MM-dd"));
  // "--first-search ours|reference --db PATH": one search, then out.
  if (const QString child = TakeOption(argc, argv, "--first-search"); !child.isEmpty()) {
    g_path = bench::TakeDbOption(argc, argv);
    if (bench::OnServer() && !bench::UseServerDatabase(g_path, QStringLiteral("bench"), "bench_availability"))
      return 1;
    database::Install();
    const int rc = FirstSearchChild(child);
    DBCloseAll();
    adodb::ClosePool();
    return rc;
  }
  g_path = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_availability");
  if (g_path.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_path, QStringLiteral("bench"), "bench_availability")) return 1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
