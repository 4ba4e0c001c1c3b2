// Saving a ten-line order: the order write (a new customer, the header, ten
// lines, each line's availability checked again under the goods rows' lock,
// the customer's running totals, one transaction), beside a hand-written
// transaction of the same checks and inserts on the raw SQLite C API, on a
// kept connection with the same settings and statements prepared once.
//   bench_order_save [--db PATH] [benchmark flags]
// Without --db the database is orders.db beside the program (orders-x2.db at
// MARROWBY_BENCH_SCALE=2), made once by gen/bench_gen; the saves run on a
// copy of it.
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "ServerBench.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "orders/OrderWrite.h"
#include "platform/db/Ado.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

QString g_path;
constexpr int kLines = 10;
constexpr int kGoods = 5000;
QList<int> g_goods;  // the items in normal status, which may be booked

// Each save takes a day of its own in 2035 and later, and ten items, so that
// no save clashes with an earlier one and every check has to look.
struct Slot {
  QString start, end;
  QList<int> goods;
};
Slot SlotOf(int n) {
  const QDate d = QDate(2035, 1, 1).addDays(n);
  Slot s{d.toString(QStringLiteral("yyyy-MM-dd")), d.addDays(1).toString(QStringLiteral("yyyy-MM-dd")), {}};
  for (int i = 0; i < kLines; ++i) s.goods << g_goods[(n * kLines + i) % g_goods.size()];
  return s;
}

void LoadGoods() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(g_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT GoodCd FROM Good_Sub WHERE GoodStatus = '0' ORDER BY GoodCd", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) g_goods << sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Saves before the timed ones, on each side alike: the first saves of a
// process open its connection and fill the server's and the engine's caches
// for it (its statements, its plans), which a desk pays once a day.
constexpr int kWarmUpSaves = 100;

void BM_SaveTenLineOrder(benchmark::State& state) {
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_path;
  }
  static int n = 0;
  int failed = 0;
  auto save = [&] {
    const Slot s = SlotOf(n++);
    orders::OrderWrite o;
    o.customer.CustNm = QStringLiteral("벤치 고객 %1").arg(n);
    o.customer.HPhoneNo = QStringLiteral("010-0000-0000");
    o.header.OrderDt = s.start;
    o.header.S_Dt = s.start;
    o.header.S_Time = QStringLiteral("10");
    o.header.S_Min = QStringLiteral("00");
    o.header.E_Dt = s.end;
    o.header.E_Time = QStringLiteral("10");
    o.header.E_Min = QStringLiteral("00");
    o.header.RentAmt = 10000 * kLines;
    o.header.RentToTalAmt = 10000 * kLines;
    for (int i = 0; i < kLines; ++i) {
      orders::OrderLine l;
      l.GoodCd = s.goods[i];
      l.GoodAmt = 10000;
      o.lines << l;
    }
    if (!DBOpenConnection()) DBOpenConnection();
    if (!orders::WriteOrder(o).ok) ++failed;
    DBCloseAll();
  };
  for (int i = 0; i < kWarmUpSaves; ++i) save();
  failed = 0;
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) save();
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["failed"] = failed;
}

// The same save written by hand on one kept connection with the layer's
// settings and its statements prepared once: the same checks (the numbering
// setting, each item free and rentable off the open lines' index, no item
// twice) and the same rows (the customer, the order with the day's next
// contract number off its index, the lines, the customer's three totals).
struct HandSave {
  explicit HandSave(sqlite3* db)
      : numbering(db, "SELECT AutoOrderNo FROM Setup"),
        lastNumber(db,
                   "SELECT REPLACE(RentCd, '-', '') AS K FROM RentOrder WHERE REPLACE(RentCd, '-', '') >= ?1 "
                   "AND REPLACE(RentCd, '-', '') <= ?2 AND length(REPLACE(RentCd, '-', '')) = ?3 "
                   "ORDER BY K DESC LIMIT 1"),
        free(db,
             "SELECT 1 FROM Good_Sub G WHERE G.GoodCd = ?1 AND G.GoodStatus IN ('0', '8') AND NOT EXISTS "
             "(SELECT 1 FROM OpenRentLine L WHERE L.GoodCd = G.GoodCd AND L.S_Key < ?2 AND L.E_Key > ?3)"),
        customer(db,
                 "INSERT INTO Customer (CustStatus, CustType, CustNm, HPhoneNo, TaxType, RegDt) "
                 "VALUES ('0', '0', ?1, '010-0000-0000', '1', ?2)"),
        order(db,
              "INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
              "CustCd, RGoodCd, RentCnt, RentAmt, RentToTalAmt, RegDt) "
              "VALUES ('0', '0', ?5, ?1, ?1, '10', '00', ?2, '10', '00', ?3, ?4, 10, 100000, 100000, ?1)"),
        line(db, "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (?, ?, ?, 10000, 0)"),
        totals(db,
               "UPDATE Customer SET "
               "RENT_CNT = (SELECT COUNT(*) FROM RentOrder WHERE CustCd = ?1 AND RStatus <> '4'), "
               "RENT_AMT = (SELECT COALESCE(SUM(RentToTalAmt), 0) FROM RentOrder WHERE CustCd = ?1 AND RStatus <> '4'), "
               "T_DelayAmt = (SELECT COALESCE(SUM(CASE WHEN RStatus = '4' THEN 0 WHEN RType IN ('1', '2') THEN BilledAmt "
               "ELSE COALESCE(RentToTalAmt, 0) - NetPaidAmt END), 0) FROM RentOrder WHERE CustCd = ?1) "
               "WHERE CustCd = ?1"),
        begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK") {}
  bool Ok() const {
    for (const bench::KeptStatement* k : {&numbering, &lastNumber, &free, &customer, &order, &line, &totals})
      if (!k->Ok()) return false;
    return true;
  }
  bench::KeptStatement numbering, lastNumber, free, customer, order, line, totals, begin, commit, rollback;
};

// The day's next contract number: the type, the day and a five-digit serial.
QByteArray NextNumber(HandSave& h, const QByteArray& prefix) {
  const QByteArray low = prefix + "00000", high = prefix + "99999";
  sqlite3_bind_text(h.lastNumber.Get(), 1, low.constData(), -1, SQLITE_STATIC);
  sqlite3_bind_text(h.lastNumber.Get(), 2, high.constData(), -1, SQLITE_STATIC);
  sqlite3_bind_int(h.lastNumber.Get(), 3, int(low.size()));
  int serial = 0;
  if (sqlite3_step(h.lastNumber.Get()) == SQLITE_ROW)
    serial = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(h.lastNumber.Get(), 0))).right(5).toInt();
  h.lastNumber.Reset();
  return prefix + QByteArray::number(serial + 1).rightJustified(5, '0');
}

bool HandWrittenSave(HandSave& h, sqlite3* db, const Slot& s, const QByteArray& name) {
  const QByteArray start = (s.start + QStringLiteral(" 10:00")).toUtf8();
  const QByteArray end = (s.end + QStringLiteral(" 10:00")).toUtf8();
  const QByteArray sDt = s.start.toUtf8(), eDt = s.end.toUtf8();
  bool ok = h.numbering.Step();
  const bool automatic = !ok || sqlite3_column_type(h.numbering.Get(), 0) == SQLITE_NULL ||
                         QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(h.numbering.Get(), 0))).trimmed() != "0";
  h.numbering.Reset();
  QSet<int> seen;
  for (int i = 0; ok && i < kLines; ++i) {
    if (seen.contains(s.goods[i])) return false;
    seen.insert(s.goods[i]);
    sqlite3_bind_int(h.free.Get(), 1, s.goods[i]);
    sqlite3_bind_text(h.free.Get(), 2, end.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(h.free.Get(), 3, start.constData(), -1, SQLITE_STATIC);
    ok = sqlite3_step(h.free.Get()) == SQLITE_ROW;
    h.free.Reset();
  }
  if (ok) {
    sqlite3_bind_text(h.customer.Get(), 1, name.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(h.customer.Get(), 2, sDt.constData(), -1, SQLITE_STATIC);
    ok = h.customer.Step();
    h.customer.Reset();
  }
  const sqlite3_int64 cust = sqlite3_last_insert_rowid(db);
  if (ok) {
    const QByteArray number =
        automatic ? NextNumber(h, "0" + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toUtf8()) : QByteArray();
    sqlite3_bind_text(h.order.Get(), 1, sDt.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(h.order.Get(), 2, eDt.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(h.order.Get(), 3, cust);
    sqlite3_bind_int(h.order.Get(), 4, s.goods[0]);
    if (automatic) sqlite3_bind_text(h.order.Get(), 5, number.constData(), -1, SQLITE_STATIC);
    ok = h.order.Step();
    h.order.Reset();
  }
  const sqlite3_int64 key = sqlite3_last_insert_rowid(db);
  for (int i = 0; ok && i < kLines; ++i) {
    sqlite3_bind_int64(h.line.Get(), 1, key);
    sqlite3_bind_int(h.line.Get(), 2, i + 1);
    sqlite3_bind_int(h.line.Get(), 3, s.goods[i]);
    ok = h.line.Step();
    h.line.Reset();
  }
  if (ok) {
    sqlite3_bind_int64(h.totals.Get(), 1, cust);
    ok = h.totals.Step();
    h.totals.Reset();
  }
  return ok;
}

// The same save on the server, by hand on a kept libpq connection with its
// statements prepared once, a round trip where one does: the goods' rows
// and the numbering row locked, the ten items checked free in one
// statement, the lines in one insert, the keys handed back by the inserts.
struct ServerSave {
  bench::KeptServer pg;
  ServerSave() {
    pg.Prepare("lock", "SELECT GoodCd FROM Good_Sub WHERE GoodCd = ANY($1::int[]) ORDER BY GoodCd FOR UPDATE");
    pg.Prepare("numbering", "SELECT AutoOrderNo FROM Setup");
    pg.Prepare("free",
               "SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodCd = ANY($1::int[]) AND G.GoodStatus IN ('0', '8') "
               "AND NOT EXISTS (SELECT 1 FROM OpenRentLine L WHERE L.GoodCd = G.GoodCd AND L.S_Key < $2 "
               "AND L.E_Key > $3)");
    pg.Prepare("customer",
               "INSERT INTO Customer (CustStatus, CustType, CustNm, HPhoneNo, TaxType, RegDt) "
               "VALUES ('0', '0', $1, '010-0000-0000', '1', $2) RETURNING CustCd");
    pg.Prepare("lastNumber",
               "SELECT (SELECT REPLACE(RentCd, '-', '') AS K FROM RentOrder WHERE REPLACE(RentCd, '-', '') >= $1 "
               "AND REPLACE(RentCd, '-', '') <= $2 AND length(REPLACE(RentCd, '-', '')) = length($1) "
               "ORDER BY K DESC LIMIT 1) FROM RentOrderNoLock WHERE LockId = 1 FOR UPDATE");
    pg.Prepare("order",
               "INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
               "CustCd, RGoodCd, RentCnt, RentAmt, RentToTalAmt, RegDt) "
               "VALUES ('0', '0', $5, $1, $1, '10', '00', $2, '10', '00', $3, $4, 10, 100000, 100000, $1) "
               "RETURNING RentKey");
    pg.Prepare("lines",
               "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) "
               "SELECT $1, S.Seq, S.GoodCd, 10000, 0 FROM unnest($2::int[]) WITH ORDINALITY AS S(GoodCd, Seq)");
    pg.Prepare("totals",
               "UPDATE Customer SET "
               "RENT_CNT = (SELECT COUNT(*) FROM RentOrder WHERE CustCd = $1 AND RStatus <> '4'), "
               "RENT_AMT = (SELECT COALESCE(SUM(RentToTalAmt), 0) FROM RentOrder WHERE CustCd = $1 AND RStatus <> '4'), "
               "T_DelayAmt = (SELECT COALESCE(SUM(CASE WHEN RStatus = '4' THEN 0 WHEN RType IN ('1', '2') THEN BilledAmt "
               "ELSE COALESCE(RentToTalAmt, 0) - NetPaidAmt END), 0) FROM RentOrder WHERE CustCd = $1) "
               "WHERE CustCd = $1");
  }
  bool Save(const Slot& s, const QByteArray& name) {
    const QByteArray start = (s.start + QStringLiteral(" 10:00")).toUtf8();
    const QByteArray end = (s.end + QStringLiteral(" 10:00")).toUtf8();
    const QByteArray sDt = s.start.toUtf8(), eDt = s.end.toUtf8();
    QByteArray goods = "{";
    QSet<int> seen;
    for (int i = 0; i < kLines; ++i) {
      if (seen.contains(s.goods[i])) return false;
      seen.insert(s.goods[i]);
      goods += (i ? "," : "") + QByteArray::number(s.goods[i]);
    }
    goods += "}";
    if (pg.Read("lock", {goods}) < 0 || pg.Read("numbering") < 0) return false;
    const bool automatic = pg.Last().trimmed() != "0";
    if (pg.Read("free", {goods, end, start}) < 0 || pg.Last().toInt() != kLines) return false;
    if (pg.Read("customer", {name, sDt}) < 0) return false;
    const QByteArray cust = pg.Last();
    QByteArray number;
    if (automatic) {
      const QByteArray prefix = "0" + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toUtf8();
      if (pg.Read("lastNumber", {prefix + "00000", prefix + "99999"}) < 0) return false;
      number = prefix + QByteArray::number(pg.Last().right(5).toInt() + 1).rightJustified(5, '0');
    }
    if (pg.Read("order", {sDt, eDt, cust, QByteArray::number(s.goods[0]), number}) < 0) return false;
    const QByteArray key = pg.Last();
    return pg.Read("lines", {key, goods}) >= 0 && pg.Read("totals", {cust}) >= 0;
  }
};

void BM_HandWrittenTenLineOrder(benchmark::State& state) {
  static int n = 1500;  // days of their own, apart from the write's
  int failed = 0;
  if (bench::OnServer()) {
    ServerSave h;
    if (!h.pg.Ok()) state.SkipWithError(h.pg.Error());
    auto save = [&] {
      const Slot s = SlotOf(n++);
      const QByteArray name = QStringLiteral("손 고객 %1").arg(n).toUtf8();
      bool ok = h.pg.Exec("BEGIN") && h.Save(s, name);
      ok = ok && h.pg.Exec("COMMIT");
      if (!ok) {
        h.pg.Exec("ROLLBACK");
        ++failed;
      }
    };
    for (int i = 0; i < kWarmUpSaves; ++i) save();
    failed = 0;
    const quint64 sent = h.pg.Statements();
    for (auto _ : state) save();
    bench::CountStatements(state, h.pg.Statements() - sent);
    state.counters["failed"] = failed;
    state.SetLabel("libpq, kept connection, statements prepared once, goods checked and lines written at once");
    return;
  }
  sqlite3* db = bench::OpenLikeLayer(g_path);
  {
    HandSave h(db);
    if (!h.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    auto save = [&] {
      const Slot s = SlotOf(n++);
      const QByteArray name = QStringLiteral("손 고객 %1").arg(n).toUtf8();
      bool ok = h.begin.Step();
      h.begin.Reset();
      ok = ok && HandWrittenSave(h, db, s, name);
      ok = ok && h.commit.Step();
      h.commit.Reset();
      if (!ok) {
        h.rollback.Step();
        h.rollback.Reset();
        ++failed;
      }
    };
    for (int i = 0; i < kWarmUpSaves; ++i) save();
    failed = 0;
    for (auto _ : state) save();
  }
  sqlite3_close(db);
  state.counters["failed"] = failed;
  state.SetLabel("kept connection and statements, WAL and synchronous=NORMAL, the same checks and rows");
}

BENCHMARK(BM_SaveTenLineOrder)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HandWrittenTenLineOrder)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // 5,000 goods and 100,000 order lines (twice those at the second size):
  // enough for the checks to look. The saves write into a copy, so every run
  // starts from the same orders.
  const QString kept = bench::Database(argc, argv, QStringLiteral("orders"),
                                       {"--goods", QString::number(kGoods), "--customers", "10000", "--orders", "40000",
                                        "--lines", "100000", "--payments", "1000"},
                                       "bench_order_save");
  QTemporaryDir dir;
  g_path = dir.path() + QStringLiteral("/orders.db");
  if (kept.isEmpty() || !QFile::copy(kept, g_path)) return 1;
  LoadGoods();
  if (g_goods.size() < kLines) return 1;
  // On the server too the saves write into a copy, made afresh for the run.
  if (bench::OnServer() && !bench::UseServerDatabase(kept, QStringLiteral("orders"), "bench_order_save", true))
    return 1;
  // A fresh copy's rows are marked visible by whichever reads them first:
  // done here, before either side is timed.
  if (bench::OnServer()) {
    PGconn* run = PQconnectdb(bench::ServerDatabaseValues().constData());
    PGresult* r = PQexec(run, "VACUUM (ANALYZE)");
    const bool vacuumed = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!vacuumed) std::fprintf(stderr, "bench_order_save: %s", PQerrorMessage(run));
    PQclear(r);
    PQfinish(run);
    if (!vacuumed) return 1;
  }
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
