// The cash book list over ten years of entries (the postings of bench_gen's
// payments and its entries by hand): a month and a whole year searched in the
// window itself (balances, list, grid and totals row), beside the same two
// queries written by hand on the raw SQLite C API.
//
//   bench_cashbook [--db PATH]   (without --db, bench.db beside the program,
//                                 bench-x2.db at MARROWBY_BENCH_SCALE=2)
#include "BenchDatabase.h"
#include "cashbook/frmCashPayment.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_cashPath;

// The period searched: the last `days` days up to today.
QDate CashBenchFrom(int days) { return QDate::currentDate().addDays(-days + 1); }

void BM_CashListWindow(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_cashPath;
  auto& w = forms::Get<frmCashPayment>();
  w.Load();
  w.DtpDt(0)->SetDate(CashBenchFrom(int(state.range(0))));
  w.DtpDt(1)->SetDate(QDate::currentDate());
  qint64 rows = 0;
  for (auto _ : state) {
    w.BtnSerch_Click();
    rows += w.fpSpread->MaxRows();
  }
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  benchmark::DoNotOptimize(rows);
  w.Unload();
}

void BM_CashListHandWritten(benchmark::State& state) {
  const char* balances =
      "SELECT C.Value1, COALESCE(SUM(P.CashIAmt), 0) - COALESCE(SUM(P.CashOAmt), 0) FROM CashPayment P "
      "LEFT JOIN BasicCode C ON C.BasicCd = P.CashPayType AND C.IsUse = '1' "
      "WHERE P.CashPayType IS NOT NULL AND P.CashDt >= ?1 AND P.CashDt < ?2 GROUP BY P.CashPayType, C.Value1";
  const char* list =
      "SELECT P.CashCd, CASE P.CashType WHEN '0' THEN '수입' WHEN '1' THEN '지출' ELSE '코드에러' END, P.CashDt, "
      "M.CashMstNm, B.CashSubNm, P.Remark, P.CashIAmt, P.CashOAmt, P.TaxAmt, C.Value1, P.CashTargetNm, "
      "COALESCE(A.AgentNm, '본사'), R.AdminNm, P.RegDt, U.AdminNm, P.UpdateDt, P.RentKey "
      "FROM CashPayment P JOIN CashCodeSub B ON B.CashSubCd = P.CashTypeCd "
      "LEFT JOIN CashCodeMst M ON M.CashMstCd = B.CashMstCd LEFT JOIN BasicCode C ON C.BasicCd = P.CashPayType "
      "LEFT JOIN Agent A ON A.AgentCd = P.AgentCd LEFT JOIN Admin R ON R.AdminCd = P.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = P.UpdateAdminCd "
      "WHERE P.CashDt >= ?1 AND P.CashDt < ?2 ORDER BY P.CashDt, P.CashCd";
  const QByteArray from = CashBenchFrom(int(state.range(0))).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray before = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  qint64 sum = 0;
  sqlite3* db = bench::OpenRaw(g_cashPath);
  for (auto _ : state) {
    sum += bench::RawRead(db, balances, {from, before});
    sum += bench::RawRead(db, list, {from, before});
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel("kept raw connection: balances by means, the joined list by date");
}

BENCHMARK(BM_CashListWindow)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashListHandWritten)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Ten years: the postings of 600,000 payments and 100,000 entries by hand.
  g_cashPath = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_cashbook");
  if (g_cashPath.isEmpty()) return 1;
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
