// Saving a ten-line order: the order write (a new customer, the header, ten
// lines, each line's availability checked again under the goods rows' lock,
// the customer's running totals, one transaction), beside a hand-written
// transaction of the same checks and inserts on the raw SQLite C API.
//   bench_order_save [--db PATH] [benchmark flags]
// Without --db a database of 5,000 goods and 100,000 order lines is made
// with gen/bench_gen in a temporary folder.
#include "BenchDatabase.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "orders/OrderWrite.h"
#include "platform/db/Ado.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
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

void BM_SaveTenLineOrder(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  static int n = 0;
  int failed = 0;
  for (auto _ : state) {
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
  }
  state.counters["failed"] = failed;
}

void BM_HandWrittenTenLineOrder(benchmark::State& state) {
  const QByteArray path = g_path.toUtf8();
  static int n = 1500;  // days of their own, apart from the write's
  int failed = 0;
  for (auto _ : state) {
    const Slot s = SlotOf(n++);
    const QByteArray start = (s.start + QStringLiteral(" 10:00")).toUtf8();
    const QByteArray end = (s.end + QStringLiteral(" 10:00")).toUtf8();
    const QByteArray sDt = s.start.toUtf8(), eDt = s.end.toUtf8();
    const QByteArray name = QStringLiteral("손 고객 %1").arg(n).toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT COUNT(*) FROM RentOrderSub L JOIN RentOrder O ON O.RentKey = L.RentKey "
                       "WHERE L.GoodCd = ? AND O.RStatus IN ('0', '1') "
                       "AND O.S_Dt || ' ' || O.S_Time || ':' || O.S_Min < ? "
                       "AND O.E_Dt || ' ' || O.E_Time || ':' || O.E_Min > ?",
                       -1, &check, nullptr);
    for (int i = 0; ok && i < kLines; ++i) {
      sqlite3_bind_int(check, 1, s.goods[i]);
      sqlite3_bind_text(check, 2, end.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(check, 3, start.constData(), -1, SQLITE_STATIC);
      ok = sqlite3_step(check) == SQLITE_ROW && sqlite3_column_int(check, 0) == 0;
      sqlite3_reset(check);
    }
    sqlite3_finalize(check);
    sqlite3_stmt* st = nullptr;
    if (ok) {
      sqlite3_prepare_v2(db,
                         "INSERT INTO Customer (CustNm, HPhoneNo, CustStatus, RegDt) "
                         "VALUES (?, '010-0000-0000', '0', ?)",
                         -1, &st, nullptr);
      sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, sDt.constData(), -1, SQLITE_STATIC);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_finalize(st);
    }
    const sqlite3_int64 cust = sqlite3_last_insert_rowid(db);
    if (ok) {
      sqlite3_prepare_v2(db,
                         "INSERT INTO RentOrder (RStatus, RType, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
                         "CustCd, RGoodCd, RentCnt, RentAmt, RentToTalAmt, RegDt) "
                         "VALUES ('0', '0', ?1, ?1, '10', '00', ?2, '10', '00', ?3, ?4, 10, 100000, 100000, ?1)",
                         -1, &st, nullptr);
      sqlite3_bind_text(st, 1, sDt.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, eDt.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_int64(st, 3, cust);
      sqlite3_bind_int(st, 4, s.goods[0]);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_finalize(st);
    }
    const sqlite3_int64 key = sqlite3_last_insert_rowid(db);
    if (ok) {
      sqlite3_prepare_v2(db,
                         "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) "
                         "VALUES (?, ?, ?, 10000, 0)",
                         -1, &st, nullptr);
      for (int i = 0; ok && i < kLines; ++i) {
        sqlite3_bind_int64(st, 1, key);
        sqlite3_bind_int(st, 2, i + 1);
        sqlite3_bind_int(st, 3, s.goods[i]);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
    }
    if (ok) {
      sqlite3_prepare_v2(db,
                         "UPDATE Customer SET "
                         "RENT_CNT = (SELECT COUNT(*) FROM RentOrder WHERE CustCd = ?1 AND RStatus <> '4'), "
                         "RENT_AMT = (SELECT COALESCE(SUM(RentToTalAmt), 0) FROM RentOrder "
                         "WHERE CustCd = ?1 AND RStatus <> '4') WHERE CustCd = ?1",
                         -1, &st, nullptr);
      sqlite3_bind_int64(st, 1, cust);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_finalize(st);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      ++failed;
    }
    sqlite3_close(db);
  }
  state.counters["failed"] = failed;
}

BENCHMARK(BM_SaveTenLineOrder)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HandWrittenTenLineOrder)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  g_path = bench::TakeDbOption(argc, argv);
  if (g_path.isEmpty()) {
    // 5,000 goods and 100,000 order lines: enough for the checks to look.
    g_path = dir.path() + QStringLiteral("/orders.db");
    const QStringList sizes{"--goods", QString::number(kGoods), "--customers", "10000", "--orders",
                            "40000", "--lines", "100000", "--payments", "1000"};
    if (!bench::MakeDatabase(g_path, sizes, "bench_order_save")) return 1;
  }
  LoadGoods();
  if (g_goods.size() < kLines) return 1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
