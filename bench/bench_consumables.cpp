// The consumables list over 300 items with ten years of stock bookings: its
// first search (the items in use, each with its stock in less out) and a
// search of every item, beside the same list and stock written by hand on
// the raw SQLite C API; and the window as the menu opens it.
//
//   bench_consumables [--db PATH]   (without --db, bench.db beside the program,
//                                    bench-x2.db at MARROWBY_BENCH_SCALE=2)
#include "BenchDatabase.h"
#include "consumables/frmGood_Supply.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QComboBox>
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

BENCHMARK(BM_SupplyListOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplyListSearch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplyListHandWritten)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
