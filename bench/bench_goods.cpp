// The goods list's first search (counters and the first page of 30, no
// filter) on bench_gen's 50,000 goods, through the procedures and the shared
// database layer, beside a hand-written SQL query of the same page on the
// raw SQLite C API on a kept connection.
//
//   bench_goods [--db PATH]   (without --db, goods.db beside the program, made
//                              once by bench_gen; MARROWBY_BENCH_SCALE=2 doubles it)
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "ServerBench.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

QString g_path;

QString Marks(int n) {
  QStringList m;
  for (int i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QStringLiteral(", "));
}

void BM_GoodsFirstSearch(benchmark::State& state) {
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_path;
  }
  QVariantList filters;
  for (int i = 0; i < 27; ++i) filters << QVariant();
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  qint64 sum = 0;
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) {
    if (!DBOpenConnection()) DBOpenConnection();
    if (DBOpenRecordset(QStringLiteral("EXEC sGet_GoodSubTopSum_CTE ") + Marks(28), filters + QVariantList{today}))
      sum += gAdoRs->Int(QStringLiteral("TotalCnt"));
    if (DBOpenRecordset(QStringLiteral("EXEC sR_GoodSub_CTE ") + Marks(29), filters + QVariantList{1, 30})) {
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
        sum += gAdoRs->Int(QStringLiteral("GoodCd")) + gAdoRs->Text(QStringLiteral("GoodNm")).size();
    }
    DBCloseAll();
  }
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  benchmark::DoNotOptimize(sum);
}

// The same work written by hand on one kept connection with its statements
// prepared once: the counters off the indexes (the items per status from the
// status index, the month's from the registration stamps', the head office's
// from the branch index; the branches' are all less the head office's), then
// the page with its joins.
void BM_HandWrittenPage(benchmark::State& state) {
  const char* count =
      "SELECT GoodStatus, COUNT(*), (SELECT COUNT(*) FROM Good_Sub WHERE RegDt >= ?1 AND RegDt < ?2), "
      "(SELECT COUNT(*) FROM Good_Sub WHERE GoodAgentCd IS NULL) FROM Good_Sub GROUP BY GoodStatus";
  const char* page =
      "SELECT G.GoodCd, S.CodeNm, G.GoodMNo, G.GoodNm, T.Value1, L.Value1, U.Value1, E1.Value1, E2.Value1, "
      "G.GoodRemark, G.SerialNo, G.BarCode, A.AdminNm, N.AgentNm, G.GRemark1, G.GRemark2, G.BuyDt, G.MakeDt, "
      "C.CorpNm, G.BuyAmt, G.SaleAmt1, G.SaleAmt2, G.SaleAmt3, M.Value1, O.Value1, G.AmtT6, G.AmtT12, G.AmtT18, "
      "G.AmtD1, G.AmtD2, G.AmtD3, G.AmtD4, G.AmtD5, G.AmtD6, G.AmtD7, G.AmtD10, G.AmtD15, G.AmtM1, G.AmtM3, "
      "G.AmtM5, G.AmtM6, G.AmtM10, G.AmtY1, G.AmtY2, G.AmtY3, G.Remark, R.AdminNm, G.RegDt, P.AdminNm, G.EditDt "
      "FROM Good_Sub AS G "
      "LEFT JOIN SysCode AS S ON S.CodeGroup = '22' AND S.Code = G.GoodStatus "
      "LEFT JOIN BasicCode AS T ON T.BasicCd = G.GoodType LEFT JOIN BasicCode AS L ON L.BasicCd = G.GoodLevel "
      "LEFT JOIN BasicCode AS U ON U.BasicCd = G.GoodUnit LEFT JOIN BasicCode AS E1 ON E1.BasicCd = G.GoodEtc1 "
      "LEFT JOIN BasicCode AS E2 ON E2.BasicCd = G.GoodEtc2 LEFT JOIN Admin AS A ON A.AdminCd = G.GoodAdminCd "
      "LEFT JOIN Agent AS N ON N.AgentCd = G.GoodAgentCd LEFT JOIN Company AS C ON C.CorpCd = G.BuyCorpCd "
      "LEFT JOIN BasicCode AS M ON M.BasicCd = G.MakeCorp LEFT JOIN BasicCode AS O ON O.BasicCd = G.OrigCorp "
      "LEFT JOIN Admin AS R ON R.AdminCd = G.AdminCd LEFT JOIN Admin AS P ON P.AdminCd = G.UpdateAdminCd "
      "ORDER BY G.GoodCd DESC LIMIT 30 OFFSET 0";
  const QDate today = QDate::currentDate();
  const QByteArray month = today.toString(QStringLiteral("yyyy-MM")).toUtf8();
  const QByteArray next = today.addMonths(1).toString(QStringLiteral("yyyy-MM")).toUtf8();
  if (bench::OnServer()) {
    // The same two statements on a kept libpq connection, prepared once.
    bench::KeptServer pg;
    pg.Prepare("counts", QByteArray(count).replace("?1", "$1").replace("?2", "$2").constData());
    pg.Prepare("page", page);
    if (!pg.Ok()) state.SkipWithError(pg.Error());
    qint64 sum = 0;
    for (auto _ : state) {
      sum += pg.Read("counts", {month, next});
      sum += pg.Read("page");
    }
    bench::CountStatements(state, pg.Statements());
    benchmark::DoNotOptimize(sum);
    state.SetLabel("libpq, kept connection, statements prepared once, counts and a page of joins");
    return;
  }
  sqlite3* db = bench::OpenLikeLayer(g_path);
  {
    bench::KeptStatement counts(db, count), rows(db, page);
    if (!counts.Ok() || !rows.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    qint64 sum = 0;
    for (auto _ : state) {
      sum += counts.Read({month, next});
      sum += rows.Read();
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.SetLabel("kept connection and statements, counts off the indexes, a page of joins");
}

BENCHMARK(BM_GoodsFirstSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // 50,000 goods (100,000 at the second size); the other tables stay small,
  // the goods search does not read them.
  g_path = bench::Database(argc, argv, QStringLiteral("goods"),
                           {"--goods", "50000", "--customers", "100", "--orders", "100", "--lines", "200",
                            "--payments", "100"},
                           "bench_goods");
  if (g_path.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_path, QStringLiteral("goods"), "bench_goods")) return 1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
