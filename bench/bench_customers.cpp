// The customer list's first search (counters and the first page of 30, the
// status "정상" as the window opens) on bench_gen's 100,000 customers, through
// the procedures and the shared database layer, beside a hand-written SQL
// query of the same page on the raw SQLite C API on a kept connection.
//
//   bench_customers [--db PATH]   (without --db, customers.db beside the program,
//                                  made once by bench_gen; MARROWBY_BENCH_SCALE=2 doubles it)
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

// The window's first search: status "정상", no other filter, page 1 of 30.
void BM_CustomerFirstSearch(benchmark::State& state) {
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_path;
  }
  QVariantList filters;
  for (int i = 0; i < 28; ++i) filters << QVariant();
  filters[24] = QStringLiteral("0");
  qint64 sum = 0;
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) {
    if (!DBOpenConnection()) DBOpenConnection();
    if (DBOpenRecordset(QStringLiteral("EXEC sGet_CustomerSUM_CTE ") + Marks(28), filters))
      sum += gAdoRs->Int(QStringLiteral("CustType0"));
    if (DBOpenRecordset(QStringLiteral("EXEC sR_Customer_CTE ") + Marks(30), filters + QVariantList{1, 30})) {
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
        sum += gAdoRs->Int(QStringLiteral("CustCd")) + gAdoRs->Text(QStringLiteral("CustNm")).size();
    }
    DBCloseAll();
  }
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  benchmark::DoNotOptimize(sum);
}

// The same work written by hand on one kept connection with its statements
// prepared once: the counters as few index-led counts (the customers of the
// status, those registered today off the registration stamps, the birthdays
// and anniversaries off their month-and-day indexes), then the page with its
// joins.
void BM_HandWrittenPage(benchmark::State& state) {
  const char* count =
      "SELECT CustStatus, COUNT(*), "
      "(SELECT COUNT(*) FROM Customer WHERE CustStatus = '0' AND RegDt >= ?1 AND RegDt < ?2), "
      "(SELECT COUNT(*) FROM Customer WHERE substr(BirthDt, 6, 5) = ?3 AND CustStatus = '0'), "
      "(SELECT COUNT(*) FROM Customer WHERE substr(MarryDt, 6, 5) = ?3 AND CustStatus = '0') "
      "FROM Customer WHERE CustStatus = '0' GROUP BY CustStatus";
  const char* page =
      "SELECT C.CustCd, C.CustStatus, S.CodeNm, K.CodeNm, C.CustNm, C.JuminNo, C.TelNo, C.HPhoneNo, C.FaxNo, "
      "C.CorpNm, C.RePreNm, L.Value1, C.RENT_CNT, C.RENT_AMT, C.T_DelayAmt, COALESCE(C.TPoint, 0) - C.UsePoint, "
      "B.CodeNm, T.CodeNm, C.PayDt, J.Value1, C.Address1 || ' ' || C.Address2, C.UpTae, C.JongMok, C.BirthDt, "
      "C.MarryDt, N.AgentNm, C.BCustNm, C.BJuminNo, C.BTelNo, C.BHPhoneNo, C.MailAddr, C.PayAmt, P.CodeNm, "
      "K2.Value1, C.DepositNm, C.PayJuminNo, C.AccountNo, C.Remark, A.AdminNm, C.RegDt, U.AdminNm, C.EditDt, "
      "C.OK_SMS, C.OK_Mail FROM Customer AS C "
      "LEFT JOIN SysCode AS S ON S.CodeGroup = '15' AND S.Code = C.CustStatus "
      "LEFT JOIN SysCode AS K ON K.CodeGroup = '12' AND K.Code = C.CustType "
      "LEFT JOIN SysCode AS B ON B.CodeGroup = '13' AND B.Code = C.CorpType "
      "LEFT JOIN SysCode AS T ON T.CodeGroup = '14' AND T.Code = C.TaxType "
      "LEFT JOIN SysCode AS P ON P.CodeGroup = '19' AND P.Code = C.PayType "
      "LEFT JOIN BasicCode AS L ON L.BasicCd = C.CustLevel LEFT JOIN BasicCode AS J ON J.BasicCd = C.JoinPath "
      "LEFT JOIN BasicCode AS K2 ON K2.BasicCd = C.BankCd LEFT JOIN Agent AS N ON N.AgentCd = C.AgentCd "
      "LEFT JOIN Admin AS A ON A.AdminCd = C.AdminCd LEFT JOIN Admin AS U ON U.AdminCd = C.UpdateAdminCd "
      "WHERE C.CustStatus = '0' ORDER BY C.CustNm, C.CustCd LIMIT 30 OFFSET 0";
  const QDate day = QDate::currentDate();
  const QByteArray today = day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray tomorrow = day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray md = today.mid(5, 5);
  if (bench::OnServer()) {
    // The same two statements on a kept libpq connection, prepared once.
    bench::KeptServer pg;
    pg.Prepare("counts",
               QByteArray(count).replace("?1", "$1").replace("?2", "$2").replace("?3", "$3").constData());
    pg.Prepare("page", page);
    if (!pg.Ok()) state.SkipWithError(pg.Error());
    qint64 sum = 0;
    for (auto _ : state) {
      sum += pg.Read("counts", {today, tomorrow, md});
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
      sum += counts.Read({today, tomorrow, md});
      sum += rows.Read();
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.SetLabel("kept connection and statements, counts off the indexes, a page of joins");
}

BENCHMARK(BM_CustomerFirstSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // 100,000 customers (200,000 at the second size); the other tables stay
  // small, the customer search does not read them.
  g_path = bench::Database(argc, argv, QStringLiteral("customers"),
                           {"--goods", "100", "--customers", "100000", "--orders", "100", "--lines", "200",
                            "--payments", "100"},
                           "bench_customers");
  if (g_path.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_path, QStringLiteral("customers"), "bench_customers"))
    return 1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
