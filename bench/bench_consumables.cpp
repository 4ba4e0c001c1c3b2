// The consumables list over 300 items with ten years of stock bookings: the
// window as it opens (category tabs, branch combo and the first search, each
// item with its stock in less out) and a search of every item, beside the
// same list and stock written by hand on the raw SQLite C API.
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

// The window opened and activated as the menu opens it: its first search.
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

// A search of every item, in use or not.
void BM_SupplyListSearchAll(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_supplyPath;
  auto& w = forms::Get<frmGood_Supply>();
  w.Load();
  w.Activate();
  w.CbStatus->setCurrentIndex(0);
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = w.fpSpread->MaxRows();
  w.Unload();
}

// The same by hand: the tabs and branches, then the items with their stock
// summed once per item from a grouped pass over the bookings' index.
void BM_SupplyListHandWritten(benchmark::State& state) {
  const char* tabs = "SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '20' AND IsUse = '1' ORDER BY OrderKey";
  const char* agents = "SELECT AgentCd, AgentNm FROM Agent ORDER BY AgStatus, AgentNm";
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
  for (auto _ : state) {
    if (state.range(0) == 1) {
      sum += bench::RawRead(db, tabs);
      sum += bench::RawRead(db, agents);
    }
    sum += bench::RawRead(db, list.constData());
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel(state.range(0) == 1 ? "kept raw connection: tabs, branches, items in use with a grouped stock"
                                     : "kept raw connection: every item with a grouped stock");
}

BENCHMARK(BM_SupplyListOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplyListSearchAll)->Unit(benchmark::kMillisecond);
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
