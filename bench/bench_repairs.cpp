// The repair case list's first search (tab " 접 수" with its fourteen
// counters) and its tab 0 over a year on the receipt date, and the repair
// statistics of a year by processing branch and of a month by goods, on
// bench_gen's repair cases, through the list's own queries and the shared
// database layer (the list's rows through its forward cursor into a grid, as
// the window reads them), each beside the same work written by hand on the raw
// SQLite C API on a kept connection.
//   bench_repairs [--db PATH] [benchmark flags]
// Without --db the database is bench.db beside the program (bench-x2.db at
// MARROWBY_BENCH_SCALE=2), made once by gen/bench_gen.
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "platform/grid/Spread.h"
#include "repair/RepairLists.h"

#include <QApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_path;

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
QString YearAgo() { return QDate::currentDate().addYears(-1).addDays(1).toString(QStringLiteral("yyyy-MM-dd")); }

qint64 CopyRows() {
  qint64 sum = 0;
  for (const auto& row : gAdoRs->Data().rows)
    for (const QVariant& v : row) sum += v.toString().size();
  return sum;
}

// Statements through the layer, each as the window runs it; the rows copied
// out as the grid keeps them.
void ThroughLayer(benchmark::State& state, const std::function<QList<QPair<QString, QVariantList>>()>& statements) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  const auto list = statements();
  qint64 sum = 0, rows = 0;
  for (auto _ : state) {
    if (!DBOpenConnection()) DBOpenConnection();
    for (const auto& [sql, params] : list)
      if (DBOpenRecordset(sql, params)) {
        rows = gAdoRs->RecordCount();
        sum += CopyRows();
      }
    DBCloseAll();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
}

// The case list as its window reads it: its counters (when `counters` is
// given) into a recordset, then its rows through the forward cursor into a
// grid of the list's 32 columns.
void CaseListThroughLayer(benchmark::State& state, const repair::CaseFilter& f, bool counters) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  QVariantList countParams;
  const QString countSql = repair::CaseCountersSql(Today(), 0, &countParams);
  const listquery::Query list = repair::CaseListQuery(f);
  const QString listSql = list.Text();
  const QVariantList listParams = list.args;
  Spread grid;
  grid.SetMaxCols(32);
  qint64 sum = 0;
  for (auto _ : state) {
    if (!DBOpenConnection()) DBOpenConnection();
    if (counters && DBOpenRecordset(countSql, countParams)) sum += CopyRows();
    DBFillGrid(&grid, listSql, listParams);
    DBCloseAll();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(grid.MaxRows());
}

void BM_RepairListOpen(benchmark::State& state) {
  repair::CaseFilter f;
  f.tab = 1;
  CaseListThroughLayer(state, f, true);
}

void BM_RepairListYear(benchmark::State& state) {
  repair::CaseFilter f;
  f.search.dayKind = 1;
  f.search.from = QDate::fromString(YearAgo(), Qt::ISODate);
  f.search.to = QDate::currentDate();
  CaseListThroughLayer(state, f, false);
}

void BM_RepairSumYearByBranch(benchmark::State& state) {
  ThroughLayer(state, [] {
    QVariantList params;
    const QString sql = repair::RepairSummarySql(0, false, Today().left(4), 0, &params);
    return QList<QPair<QString, QVariantList>>{{sql, params}};
  });
}

void BM_RepairSumMonthByGoods(benchmark::State& state) {
  ThroughLayer(state, [] {
    QVariantList params;
    const QString sql = repair::RepairSummarySql(4, false, Today().left(7), 0, &params);
    return QList<QPair<QString, QVariantList>>{{sql, params}};
  });
}

// --- by hand ------------------------------------------------------------------

const char* const kHandCounts =
    "SELECT COUNT(*), SUM(substr(RegDt, 1, 7) = ?1), SUM(substr(RegDt, 1, 10) = ?2), SUM(S_Dt = ?2), "
    "SUM(ASStatus = '0'), SUM(ASStatus = '1'), SUM(ASStatus = '2'), SUM(ASStatus = '3'), SUM(ASStatus = '4'), "
    "SUM(ASStatus = '0' AND S_Dt < ?2), COUNT(PaidAmt), TOTAL(PaidAmt), "
    "SUM(IFNULL(ResultAmt, 0) > IFNULL(PaidAmt, 0)), "
    "TOTAL(MAX(IFNULL(ResultAmt, 0) - IFNULL(PaidAmt, 0), 0)) FROM Good_AS";
// The list's rows with their names looked up by joins.
const char* const kHandRows =
    "SELECT A.ASKey, A.ASStatus, A.CustCd, A.ASNo, '', A.S_Dt, A.S_Time, C.CustNm, C.CorpNm, C.HPhoneNo, G.GoodMNo, "
    "G.GoodNm, B1.Value1, A.S_Receipt, S1.AdminNm, IFNULL(G1.AgentNm, CASE WHEN A.S_AgentCd IS NULL THEN '본사' END), "
    "A.E_Dt, A.E_Time, B2.Value1, A.E_Result, S2.AdminNm, "
    "IFNULL(G2.AgentNm, CASE WHEN A.E_AgentCd IS NULL THEN '본사' END), A.ResultAmt, A.PaidAmt, "
    "IFNULL(A.ResultAmt, 0) - IFNULL(A.PaidAmt, 0), IFNULL(C.Address1, '') || IFNULL(C.Address2, ''), A.Remark, "
    "R.AdminNm, A.RegDt, U.AdminNm, A.EditDt, C.MailAddr FROM Good_AS A "
    "LEFT JOIN Good_Sub G ON G.GoodCd = A.GoodCd LEFT JOIN Customer C ON C.CustCd = A.CustCd "
    "LEFT JOIN BasicCode B1 ON B1.BasicCd = A.S_ReceiptCd LEFT JOIN BasicCode B2 ON B2.BasicCd = A.E_ResultCd "
    "LEFT JOIN Admin S1 ON S1.AdminCd = A.S_SawonCd LEFT JOIN Admin S2 ON S2.AdminCd = A.E_SawonCd "
    "LEFT JOIN Agent G1 ON G1.AgentCd = A.S_AgentCd LEFT JOIN Agent G2 ON G2.AgentCd = A.E_AgentCd "
    "LEFT JOIN Admin R ON R.AdminCd = A.AdminCd LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd ";
const std::string kHandOpenRows = std::string(kHandRows) + "WHERE A.ASStatus = '0' ORDER BY A.S_Dt DESC, A.S_Time DESC";
const std::string kHandYearRows =
    std::string(kHandRows) + "WHERE A.S_Dt >= ?1 AND A.S_Dt <= ?2 ORDER BY A.S_Dt DESC, A.S_Time DESC";
const char* const kHandSumByBranch =
    "SELECT S.K, CASE WHEN S.K IS NULL THEN '본사' ELSE IFNULL(G.AgentNm, '') END, S.N, S.A, S.P, S.A - S.P FROM "
    "(SELECT E_AgentCd AS K, COUNT(*) AS N, TOTAL(ResultAmt) AS A, TOTAL(PaidAmt) AS P FROM Good_AS "
    "WHERE E_Dt >= ?1 AND E_Dt < ?2 AND ASStatus NOT IN ('3', '4') GROUP BY E_AgentCd) S "
    "LEFT JOIN Agent G ON G.AgentCd = S.K ORDER BY S.K";
const char* const kHandSumByGoods =
    "SELECT S.K, IFNULL(G.GoodNm, ''), S.N, S.A, S.P, S.A - S.P FROM "
    "(SELECT GoodCd AS K, COUNT(*) AS N, TOTAL(ResultAmt) AS A, TOTAL(PaidAmt) AS P FROM Good_AS "
    "WHERE E_Dt >= ?1 AND E_Dt < ?2 AND ASStatus NOT IN ('3', '4') GROUP BY GoodCd) S "
    "LEFT JOIN Good_Sub G ON G.GoodCd = S.K ORDER BY S.K";

// Each statement prepared once on one kept connection, its texts bound by
// position, every cell copied out.
void ByHand(benchmark::State& state, const QList<QPair<const char*, QList<QByteArray>>>& statements) {
  sqlite3* db = bench::OpenRaw(g_path);
  qint64 sum = 0, rows = 0;
  {
    std::vector<std::unique_ptr<bench::KeptStatement>> kept;
    for (const auto& s : statements) {
      kept.push_back(std::make_unique<bench::KeptStatement>(db, s.first));
      if (!kept.back()->Ok()) state.SkipWithError(sqlite3_errmsg(db));
    }
    for (auto _ : state) {
      for (size_t i = 0; i < kept.size(); ++i) {
        sqlite3_stmt* st = kept[i]->Get();
        const auto& texts = statements[qsizetype(i)].second;
        for (int t = 0; t < texts.size(); ++t) sqlite3_bind_text(st, t + 1, texts[t].constData(), -1, SQLITE_STATIC);
        const int cols = sqlite3_column_count(st);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
          ++rows;
          for (int c = 0; c < cols; ++c)
            if (const auto* t = sqlite3_column_text(st, c))
              sum += QString::fromUtf8(reinterpret_cast<const char*>(t)).size();
        }
        kept[i]->Reset();
      }
    }
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
  state.SetLabel("kept connection and statements, joins for the names");
}

QByteArray Bytes(const QString& s) { return s.toUtf8(); }

void BM_RepairListOpenHandWritten(benchmark::State& state) {
  ByHand(state, {{kHandCounts, {Bytes(Today().left(7)), Bytes(Today())}}, {kHandOpenRows.c_str(), {}}});
}
void BM_RepairListYearHandWritten(benchmark::State& state) {
  ByHand(state, {{kHandYearRows.c_str(), {Bytes(YearAgo()), Bytes(Today())}}});
}
void BM_RepairSumYearByBranchHandWritten(benchmark::State& state) {
  const int year = QDate::currentDate().year();
  ByHand(state, {{kHandSumByBranch, {Bytes(QStringLiteral("%1-01-01").arg(year)), Bytes(QStringLiteral("%1-01-01").arg(year + 1))}}});
}
void BM_RepairSumMonthByGoodsHandWritten(benchmark::State& state) {
  const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  ByHand(state, {{kHandSumByGoods, {Bytes(first.toString(QStringLiteral("yyyy-MM-dd"))),
                                    Bytes(first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")))}}});
}

BENCHMARK(BM_RepairListOpen)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairListOpenHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairListYear)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairListYearHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairSumYearByBranch)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairSumYearByBranchHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairSumMonthByGoods)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairSumMonthByGoodsHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_path = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_repairs");
  if (g_path.isEmpty()) return 1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
