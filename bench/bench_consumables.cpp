// The consumables list over 300 items with ten years of stock bookings: its
// first search (the items in use, each with its stock in less out) and a
// search of every item, beside the same list and stock written by hand on
// the raw SQLite C API; and the window as the menu opens it. On the 200,000
// replacements: the due list's first search with its counters and the
// history's first search (this month) and a year, each beside its queries by
// hand.
//
//   bench_consumables [--db PATH]   (without --db, bench.db beside the program,
//                                    bench-x2.db at MARROWBY_BENCH_SCALE=2)
#include "BenchDatabase.h"
#include "consumables/frmGood_Check.h"
#include "consumables/frmGood_Check_Tk.h"
#include "consumables/frmGood_Supply.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_supplyPath;

// The window opened and activated as the menu opens it (building its
// controls, tabs and branch combo, then its first search), and closed.
void BM_SupplyListOpens(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_supplyPath;
  int rows = 0;
  for (auto _ : state) {
    auto& w = forms::Get<frmGood_Supply>();
    w.Load();
    w.Activate();
    rows = w.fpSpread->MaxRows();
    w.Unload();
  }
  state.counters["rows"] = rows;
}

// The search of the open window: range(0) 1 with the filters it opens with
// (the items in use), 0 every item.
void BM_SupplyListSearch(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_supplyPath;
  auto& w = forms::Get<frmGood_Supply>();
  w.Load();
  w.Activate();
  w.CbStatus->setCurrentIndex(state.range(0) == 1 ? 1 : 0);
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = w.fpSpread->MaxRows();
  w.Unload();
}

// The same list by hand: the items with their names joined and their stock
// summed once per item from a grouped pass over the bookings.
void BM_SupplyListHandWritten(benchmark::State& state) {
  const QByteArray status = state.range(0) == 1 ? "WHERE S.SpStatus = '1' " : "";
  const QByteArray list =
      "SELECT S.SupplyID, CASE WHEN S.SpStatus = '0' THEN '비사용' ELSE '사용' END, C.Value1, S.SpNm, S.SpChange, "
      "S.SpAmt, COALESCE(K.Stock, 0), CASE WHEN S.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END, S.Remark, "
      "R.AdminNm, S.RegDt, U.AdminNm, S.UpdateDt FROM Good_Supply S "
      "LEFT JOIN (SELECT StockCd, SUM(CASE InOut WHEN '0' THEN SCnt WHEN '1' THEN -SCnt ELSE 0 END) AS Stock "
      "FROM Good_Stock GROUP BY StockCd) K ON K.StockCd = S.SupplyID "
      "LEFT JOIN BasicCode C ON C.BasicCd = S.SpCategory LEFT JOIN Agent A ON A.AgentCd = S.AgentCd "
      "LEFT JOIN Admin R ON R.AdminCd = S.AdminCd LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd " +
      status + "ORDER BY S.SpCategory, S.SpNm";
  qint64 sum = 0;
  sqlite3* db = bench::OpenRaw(g_supplyPath);
  for (auto _ : state) sum += bench::RawRead(db, list.constData());
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel(state.range(0) == 1 ? "kept raw connection: items in use, stock from one grouped pass"
                                     : "kept raw connection: every item, stock from one grouped pass");
}

// The due list's first search: tab 0 (overdue or due this month), its two
// counters and the list, as the window opens with it.
void BM_DueListSearch(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_supplyPath;
  auto& w = forms::Get<frmGood_Check_Tk>();
  w.Load();
  w.Activate();
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = w.fpSpread->MaxRows();
  w.Unload();
}

QByteArray BenchDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(); }

// The same by hand: the counters in one pass over the month's current
// replacements, then the list with its names joined and the days left
// counted by the engine.
void BM_DueListHandWritten(benchmark::State& state) {
  const QDate today = appclock::Today(), month(today.year(), today.month(), 1);
  const QList<QByteArray> counts{BenchDay(today), BenchDay(today.addDays(1)), BenchDay(month),
                                 BenchDay(month.addMonths(1))};
  const QList<QByteArray> period{BenchDay(month), BenchDay(month.addMonths(1)), BenchDay(today), BenchDay(today)};
  const char* counters =
      "SELECT SUM(A.RpEDt >= ?1 AND A.RpEDt < ?2), COUNT(*) FROM Good_Service A JOIN Good_Sub B ON B.GoodCd = A.GoodCd "
      "WHERE A.RSeq = 0 AND A.RpEDt >= ?3 AND A.RpEDt < ?4";
  const char* list =
      "SELECT A.RpID, A.GoodCd, B.GoodMNo, B.GoodNm, B.SerialNo, M.AdminNm, K.Value1, C.SpNm, A.RpCycle, A.RpSDt, "
      "A.RpAmt, A.RpEDt, CAST(julianday(SUBSTR(A.RpEDt, 1, 10)) - julianday(?4) AS INTEGER) || '일', "
      "CASE WHEN B.GoodAgentCd IS NULL THEN '본사' ELSE G.AgentNm END FROM Good_Service A "
      "JOIN Good_Sub B ON B.GoodCd = A.GoodCd LEFT JOIN Good_Supply C ON C.SupplyID = A.SupplyID "
      "LEFT JOIN Admin M ON M.AdminCd = B.GoodAdminCd LEFT JOIN BasicCode K ON K.BasicCd = A.SpCategory "
      "LEFT JOIN Agent G ON G.AgentCd = B.GoodAgentCd WHERE A.RSeq = 0 AND A.RpEDt IS NOT NULL "
      "AND ((A.RpEDt >= ?1 AND A.RpEDt < ?2) OR A.RpEDt < ?3) "
      "ORDER BY SUBSTR(A.RpEDt, 1, 10), A.SpCategory, C.SpNm, B.GoodAgentCd, A.RpID";
  qint64 sum = 0;
  sqlite3* db = bench::OpenRaw(g_supplyPath);
  for (auto _ : state) sum += bench::RawRead(db, counters, counts) + bench::RawRead(db, list, period);
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel("kept raw connection: counters, then the month's and overdue current replacements");
}

// The history: range(0) 0 its first search (done this month, the totals row
// and four counters), 1 the replacements done in the last year.
void BM_HistorySearch(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_supplyPath;
  auto& w = forms::Get<frmGood_Check>();
  w.Load();
  w.Activate();
  if (state.range(0) == 1) w.DtpDt(0)->SetDate(appclock::Today().addYears(-1).addDays(1));
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = w.fpSpread->MaxRows();
  w.Unload();
}

void BM_HistoryHandWritten(benchmark::State& state) {
  const QDate today = appclock::Today(), month(today.year(), today.month(), 1);
  const QDate from = state.range(0) == 1 ? today.addYears(-1).addDays(1) : month;
  const QDate to = state.range(0) == 1 ? today.addDays(1) : month.addMonths(1);
  const QList<QByteArray> counts{BenchDay(today), BenchDay(today.addDays(1)), BenchDay(month),
                                 BenchDay(month.addMonths(1)), BenchDay(month.addMonths(-1))};
  const char* counters =
      "SELECT (SELECT COUNT(*) FROM Good_Service), SUM(RpSDt >= ?1 AND RpSDt < ?2), SUM(RpSDt >= ?3 AND RpSDt < ?4), "
      "SUM(RpSDt >= ?5 AND RpSDt < ?3) FROM Good_Service WHERE RpSDt >= ?5 AND RpSDt < ?4";
  const char* list =
      "SELECT A.RpID, A.GoodCd, A.RpSDt, B.GoodMNo, B.GoodNm, B.SerialNo, M.AdminNm, K.Value1, C.SpNm, A.RpCycle, "
      "A.RpEDt, A.RpAmt, A.Remark, CASE WHEN B.GoodAgentCd IS NULL THEN '본사' ELSE G.AgentNm END, R.AdminNm, A.RegDt, "
      "U.AdminNm, A.EditDt FROM Good_Service A JOIN Good_Sub B ON B.GoodCd = A.GoodCd "
      "LEFT JOIN Good_Supply C ON C.SupplyID = A.SupplyID LEFT JOIN Admin M ON M.AdminCd = B.GoodAdminCd "
      "LEFT JOIN BasicCode K ON K.BasicCd = A.SpCategory LEFT JOIN Agent G ON G.AgentCd = B.GoodAgentCd "
      "LEFT JOIN Admin R ON R.AdminCd = A.AdminCd LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd "
      "WHERE A.RpSDt >= ?1 AND A.RpSDt < ?2 ORDER BY A.RpSDt DESC, A.SpCategory, C.SpNm, B.GoodAgentCd, A.RpID DESC";
  qint64 sum = 0;
  sqlite3* db = bench::OpenRaw(g_supplyPath);
  for (auto _ : state) sum += bench::RawRead(db, counters, counts) + bench::RawRead(db, list, {BenchDay(from), BenchDay(to)});
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel(state.range(0) == 1 ? "kept raw connection: counters, then a year's replacements"
                                     : "kept raw connection: counters, then this month's replacements");
}

BENCHMARK(BM_SupplyListOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplyListSearch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplyListHandWritten)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueListSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueListHandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryHandWritten)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // 300 consumables, 30,000 stock bookings and 200,000 replacements beside ten years of rentals.
  g_supplyPath = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_consumables");
  if (g_supplyPath.isEmpty()) return 1;
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
