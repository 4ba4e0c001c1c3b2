// The first search of the reservation list and of the contract list (their
// counters and the rows of the tab they open on, no filter; the contract
// list's first page of thirty) on bench_gen's 500,000 orders: the
// reservation list in its window, into its grid, the contract list through
// its procedures and the shared database layer; each beside a hand-written
// SQL query of the same rows and counts on the raw SQLite C API.
//   bench_rental_lists [--db PATH] [benchmark flags]
// Without --db the database is bench.db beside the program (bench-x2.db at
// MARROWBY_BENCH_SCALE=2), made once by gen/bench_gen; it is brought to the
// current schema first. With MARROWBY_BENCH_PG (make bench-postgres) the
// lists run on a PostgreSQL server holding the same database, beside the same
// statements on libpq.
// Each case is warmed up first: the figures are those of a search in a
// running program, whose pooled connection already holds its page cache.
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "ServerBench.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "rental_lists/frmOrder.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

QString g_path;

QString Marks(int n) {
  QStringList m;
  for (int i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QStringLiteral(", "));
}

qint64 CopyRows() {
  qint64 sum = 0;
  const auto& d = gAdoRs->Data();
  for (const auto& row : d.rows)
    for (const QVariant& v : row) sum += v.toString().size();
  return sum;
}

// Tab 1 ("0" reservations), no filter, the head office: the window's first
// search (its counters, then its rows into its grid with their badges),
// repeated as its search button does it.
void BM_ReservationList(benchmark::State& state) {
  bench::UseFileUnlessServer(g_path);
  auto& w = forms::Get<frmOrder>();
  w.Load();
  w.Activate();
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) w.BtnSerch_Click();
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  w.Unload();
  DBCloseAll();
}

// Tab 1 ("1" out with the customer), no filter: the twelve counters, which
// give the page count, then the first page of thirty, as the window asks.
void BM_ContractList(benchmark::State& state) {
  bench::UseFileUnlessServer(g_path);
  QVariantList args;
  for (int i = 0; i < 18; ++i) args << QVariant();
  args << 1;
  for (int i = 0; i < 9; ++i) args << QVariant();
  args << QStringLiteral("1");
  const QDateTime now = QDateTime::currentDateTime();
  qint64 sum = 0, rows = 0;
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) {
    if (!DBOpenConnection()) DBOpenConnection();
    if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSum ") + Marks(31),
                        args + QVariantList{now.date().toString(QStringLiteral("yyyy-MM-dd")),
                                            now.time().toString(QStringLiteral("HH"))}))
      sum += gAdoRs->Value(QStringLiteral("Order1")).toLongLong();
    if (DBOpenRecordset(QStringLiteral("EXEC sR_RentOrder ") + Marks(31), args + QVariantList{1, 30})) {
      rows = gAdoRs->RecordCount();
      sum += CopyRows();
    }
    DBCloseAll();
  }
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
}

// The same work by hand: the counts, then the rows with their joins and the
// paid and billed sums each order keeps, every cell copied out as the grid
// keeps it.
const char* const kReservationCounts =
    "SELECT (SELECT COUNT(*) FROM RentOrder WHERE RStatus = '0'), (SELECT COUNT(*) FROM RentOrder WHERE RStatus = '4'), "
    "(SELECT COUNT(*) FROM RentOrder WHERE OrderDt = ?1 AND RStatus <> '4'), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '4' AND CancelDt >= ?1 AND CancelDt < ?2), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '0' AND S_Dt = ?1 AND S_Time >= ?3), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '0' AND (S_Dt < ?1 OR (S_Dt = ?1 AND S_Time < ?3)))";
const char* const kContractCounts =
    "SELECT (SELECT COUNT(*) FROM RentOrder WHERE RStatus = '1'), (SELECT COUNT(*) FROM RentOrder WHERE RStatus = '2'), "
    "((SELECT COUNT(*) FROM RentOrder) - (SELECT COUNT(*) FROM RentOrder WHERE RStatus < '3') - "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus > '3') - (SELECT COUNT(*) FROM RentOrder WHERE RStatus IS NULL)), "
    "(SELECT COUNT(*) FROM RentOrder WHERE InDt >= ?1 AND InDt < ?2 AND RStatus NOT IN ('0', '4')), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '1' AND E_Dt = ?1), "
    "(SELECT COUNT(*) FROM RentOrder WHERE OutDt >= ?1 AND OutDt < ?2 AND RStatus NOT IN ('0', '1', '4')), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '1' AND (E_Dt < ?1 OR (E_Dt = ?1 AND E_Time < ?3))), "
    // The four sums of the tab's orders in one pass over them.
    "S.* FROM (SELECT SUM(RentToTalAmt), SUM(RentAmt), SUM(NetPaidAmt), "
    "SUM(CASE WHEN RType IN ('1', '2') THEN BilledAmt ELSE COALESCE(RentToTalAmt, 0) - NetPaidAmt END) "
    "FROM RentOrder WHERE RStatus = '1') S";
const char* const kRows =
    "SELECT O.RentKey, O.S_Dt, O.S_Time, O.S_Min, O.RStatus, O.RentCd, T.CodeNm, G.GoodNm, O.RentCnt, G.SerialNo, "
    "E1.Value1, COALESCE(H.CodeNm, '당사방문'), O.E_Dt, O.E_Time, O.E_Min, O.RentDateNm, C.CustNm, C.CorpNm, "
    "C.TelNo, C.HPhoneNo, O.B_CustNm, O.B_TelNo, L.Value1, O.RentToTalAmt, O.RentAmt, "
    "O.NetPaidAmt, O.BilledAmt, O.RateAmt, O.Remark, O.SendStatus, O.SendDt, A.AgentNm, R.AdminNm, O.RegDt, "
    "U.AdminNm, O.EditDt, X.AdminNm, O.CancelDt, C.MailAddr, O.InDt, O.OutDt "
    "FROM RentOrder O LEFT JOIN Customer C ON C.CustCd = O.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = O.RGoodCd "
    "LEFT JOIN SysCode T ON T.CodeGroup = '10' AND T.Code = O.RType LEFT JOIN BasicCode E1 ON E1.BasicCd = G.GoodEtc1 "
    "LEFT JOIN SysCode H ON H.CodeGroup = '23' AND H.Code = O.InShip "
    "LEFT JOIN BasicCode L ON L.BasicCd = C.CustLevel LEFT JOIN Agent A ON A.AgentCd = O.RAgentCd "
    "LEFT JOIN Admin R ON R.AdminCd = O.AdminCd LEFT JOIN Admin U ON U.AdminCd = O.UpdateAdminCd "
    "LEFT JOIN Admin X ON X.AdminCd = O.CancelAdminCd "
    "WHERE O.RStatus = ?1 ORDER BY O.S_Dt, O.S_Time, O.S_Min, O.RentKey";

// The contract list's first page: the same rows by the due index, thirty of them.
const char* const kContractPage =
    "SELECT O.RentKey, O.E_Dt, O.E_Time, O.E_Min, O.RStatus, O.RentCd, T.CodeNm, G.GoodNm, O.RentCnt, G.SerialNo, "
    "E1.Value1, O.OutShip, O.S_Dt, O.S_Time, O.S_Min, O.RentDateNm, C.CustNm, C.CorpNm, C.TelNo, C.HPhoneNo, "
    "O.B_CustNm, O.B_TelNo, L.Value1, O.RentToTalAmt, O.RentAmt, "
    "O.NetPaidAmt, O.BilledAmt, O.RateAmt, O.Remark, O.SendStatus, O.SendDt, A.AgentNm, R.AdminNm, O.RegDt, "
    "U.AdminNm, O.EditDt, C.MailAddr, O.InDt, O.OutDt "
    "FROM RentOrder O LEFT JOIN Customer C ON C.CustCd = O.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = O.RGoodCd "
    "LEFT JOIN SysCode T ON T.CodeGroup = '10' AND T.Code = O.RType LEFT JOIN BasicCode E1 ON E1.BasicCd = G.GoodEtc1 "
    "LEFT JOIN BasicCode L ON L.BasicCd = C.CustLevel LEFT JOIN Agent A ON A.AgentCd = O.OutAgentCd "
    "LEFT JOIN Admin R ON R.AdminCd = O.AdminCd LEFT JOIN Admin U ON U.AdminCd = O.UpdateAdminCd "
    "WHERE O.RStatus = ?1 ORDER BY O.E_Dt, O.E_Time, O.E_Min, O.RentKey LIMIT 30";

// On the server the completed orders are counted as they are: it keeps no
// count of a table to subtract from.
const char* const kContractCountsServer =
    "SELECT (SELECT COUNT(*) FROM RentOrder WHERE RStatus = '1'), (SELECT COUNT(*) FROM RentOrder WHERE RStatus = '2'), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '3'), "
    "(SELECT COUNT(*) FROM RentOrder WHERE InDt >= $1 AND InDt < $2 AND RStatus NOT IN ('0', '4')), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '1' AND E_Dt = $1), "
    "(SELECT COUNT(*) FROM RentOrder WHERE OutDt >= $1 AND OutDt < $2 AND RStatus NOT IN ('0', '1', '4')), "
    "(SELECT COUNT(*) FROM RentOrder WHERE RStatus = '1' AND (E_Dt < $1 OR (E_Dt = $1 AND E_Time < $3))), "
    "S.* FROM (SELECT SUM(RentToTalAmt), SUM(RentAmt), SUM(NetPaidAmt), "
    "SUM(CASE WHEN RType IN ('1', '2') THEN BilledAmt ELSE COALESCE(RentToTalAmt, 0) - NetPaidAmt END) "
    "FROM RentOrder WHERE RStatus = '1') S";

void HandWritten(benchmark::State& state, const char* counts, const char* rowsSql, const char* status,
                 const char* label, const char* serverLabel) {
  const QDateTime now = QDateTime::currentDateTime();
  const QByteArray today = now.date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray tomorrow = now.date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray hour = now.time().toString(QStringLiteral("HH")).toUtf8();
  qint64 sum = 0, rows = 0;
  if (bench::OnServer()) {
    // The counts and the rows, each one round trip on a kept libpq
    // connection, prepared once.
    bench::KeptServer pg;
    pg.Prepare("counts", counts == kContractCounts ? kContractCountsServer : bench::ServerMarks(counts).constData());
    pg.Prepare("rows", bench::ServerMarks(rowsSql).constData());
    if (!pg.Ok()) state.SkipWithError(pg.Error());
    int n = 0;
    for (auto _ : state) {
      sum += pg.Read("counts", {today, tomorrow, hour});
      sum += pg.Read("rows", {status}, &n);
    }
    bench::CountStatements(state, pg.Statements());
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = double(n);
    state.SetLabel(serverLabel);
    return;
  }
  // One connection for the run and its statements prepared once, as the
  // program keeps its pooled connection with its page cache and mapping.
  sqlite3* db = bench::OpenRaw(g_path);
  {
    bench::KeptStatement count(db, counts), list(db, rowsSql);
    if (!count.Ok() || !list.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    for (auto _ : state) {
      sqlite3_bind_text(count.Get(), 1, today.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(count.Get(), 2, tomorrow.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(count.Get(), 3, hour.constData(), -1, SQLITE_STATIC);
      if (count.Step()) sum += sqlite3_column_int64(count.Get(), 0);
      count.Reset();
      sqlite3_bind_text(list.Get(), 1, status, -1, SQLITE_STATIC);
      const int cols = sqlite3_column_count(list.Get());
      rows = 0;
      while (sqlite3_step(list.Get()) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c)
          if (const auto* t = sqlite3_column_text(list.Get(), c))
            sum += QString::fromUtf8(reinterpret_cast<const char*>(t)).size();
      }
      list.Reset();
    }
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
  state.SetLabel(label);
}

void BM_HandWrittenReservations(benchmark::State& state) {
  HandWritten(state, kReservationCounts, kRows, "0", "kept connection and statements, index-led counts, the rows with joins",
              "libpq, kept connection, statements prepared once, index-led counts, the rows with joins");
}
void BM_HandWrittenContracts(benchmark::State& state) {
  HandWritten(state, kContractCounts, kContractPage, "1",
              "kept connection and statements, index-led counts and sums (completed: all less the others), the first "
              "30 rows by the due index with joins",
              "libpq, kept connection, statements prepared once, index-led counts and sums in one statement, the "
              "first 30 rows by the due index with joins");
}

BENCHMARK(BM_ReservationList)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenReservations)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContractList)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenContracts)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_path = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_rental_lists");
  if (g_path.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_path, QStringLiteral("bench"), "bench_rental_lists")) return 1;
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  // Anything unexpected on the way (a message box) is said.
  testhooks::Install([](const QString& what) { std::fprintf(stderr, "bench_rental_lists: %s\n", qPrintable(what)); });
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  testhooks::Uninstall();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
