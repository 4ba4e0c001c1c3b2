// The instalment lists over 3,000 contracts with their monthly payments:
// the contract list's first search (the ongoing contracts, each with what
// is paid and what remains), the payment list's first search (this month's
// payments) and a year of payments, beside the same lists written by hand on
// the raw SQLite C API.
//
//   bench_instalments [--db PATH]   (without --db, bench.db beside the program,
//                                    bench-x2.db at MARROWBY_BENCH_SCALE=2)
#include "BenchDatabase.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "instalments/frmGood_Harbu.h"
#include "instalments/frmGood_HarbuSum.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_harPath;

void UseHarDatabase() {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_harPath;
}

// The contract list's search as it opens: the ongoing contracts.
void BM_HarbuListSearch(benchmark::State& state) {
  UseHarDatabase();
  auto& w = forms::Get<frmGood_Harbu>();
  w.Load();
  w.Activate();
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = w.fpSpread->MaxRows();
  w.Unload();
}

void BM_HarbuListHandWritten(benchmark::State& state) {
  const char* list =
      "SELECT M.HarMstCd, CASE WHEN M.HarStatus = '0' THEN '진행중' ELSE '완납' END, G.GoodNm, C.CorpNm, C.TelNo1, "
      "COALESCE(M.HS_DT, '') || ' ~ ' || COALESCE(M.HE_DT, ''), M.HarAmt, M.HarCnt || '개월', M.HarPayDt || '일', "
      "M.HarMonthAmt, P.N, P.S, COALESCE(M.HarCnt, 0) - COALESCE(P.N, 0), COALESCE(M.HarAmt, 0) - COALESCE(P.S, 0), "
      "M.HarRate, M.HarSuSu, C.staffNm, C.staffHPhoneNo, CASE WHEN M.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END, "
      "M.Remark, R.AdminNm, M.RegDt, U.AdminNm, M.EditDt, M.GoodCd FROM Good_HarMst M "
      "LEFT JOIN (SELECT HarMstCd, COUNT(*) AS N, SUM(PaidAmt) AS S FROM Good_HarSub GROUP BY HarMstCd) P "
      "ON P.HarMstCd = M.HarMstCd LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd "
      "LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd LEFT JOIN Agent A ON A.AgentCd = M.AgentCd "
      "LEFT JOIN Admin R ON R.AdminCd = M.AdminCd LEFT JOIN Admin U ON U.AdminCd = M.UpdateAdminCd "
      "WHERE M.HarStatus = '0' ORDER BY M.HS_DT, M.HarMstCd";
  qint64 sum = 0;
  sqlite3* db = bench::OpenRaw(g_harPath);
  for (auto _ : state) sum += bench::RawRead(db, list);
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel("kept raw connection: ongoing contracts, payments from one grouped pass");
}

// The payment list: range(0) 0 this month (as it opens), 1 the last year.
void BM_HarbuSumSearch(benchmark::State& state) {
  UseHarDatabase();
  auto& w = forms::Get<frmGood_HarbuSum>();
  w.Load();
  w.Activate();
  if (state.range(0) == 1) w.DtpDt(0)->SetDate(QDate::currentDate().addYears(-1));
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = w.fpSpread->MaxRows();
  w.Unload();
}

void BM_HarbuSumHandWritten(benchmark::State& state) {
  const QDate today = QDate::currentDate();
  const QDate from = state.range(0) == 1 ? today.addYears(-1) : QDate(today.year(), today.month(), 1);
  const QByteArray list =
      "SELECT S.HarSubCd, S.HarMstCd, S.PaidDt, G.GoodNm, C.CorpNm, B.Value1, S.PaidCount, S.PaidAmt, "
      "CASE WHEN M.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END, S.Remark, R.AdminNm, S.RegDt, U.AdminNm, S.EditDt "
      "FROM Good_HarSub S INNER JOIN Good_HarMst M ON M.HarMstCd = S.HarMstCd LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd "
      "LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd LEFT JOIN BasicCode B ON B.BasicCd = S.PaidCd "
      "LEFT JOIN Agent A ON A.AgentCd = M.AgentCd LEFT JOIN Admin R ON R.AdminCd = S.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd WHERE S.PaidDt >= ? AND S.PaidDt < ? "
      "ORDER BY S.PaidDt DESC, S.HarSubCd DESC";
  const QList<QByteArray> bounds{from.toString("yyyy-MM-dd").toUtf8(), today.addDays(1).toString("yyyy-MM-dd").toUtf8()};
  qint64 sum = 0;
  sqlite3* db = bench::OpenRaw(g_harPath);
  for (auto _ : state) sum += bench::RawRead(db, list.constData(), bounds);
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel(state.range(0) == 1 ? "kept raw connection: a year of payments by the day index"
                                     : "kept raw connection: this month's payments by the day index");
}

BENCHMARK(BM_HarbuListSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarbuListHandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarbuSumSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarbuSumHandWritten)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // 3,000 instalment contracts with their monthly payments and cash rows beside ten years of rentals.
  g_harPath = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_instalments");
  if (g_harPath.isEmpty()) return 1;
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
