// The consultation log's first search (the consultations dated today with
// the six counters, as the window opens) and a search of a whole year, in
// the window itself (query, counters, grid), on bench_gen's 60,000
// consultations; and the bad-customer list of the central file, searched by
// a name and listed whole, on its 50,000 entries. Beside each, the same
// queries written by hand on the raw SQLite C API on a kept connection.
//
//   bench_counsel [--db PATH]   (without --db, counsel.db beside the program,
//                                counsel-x2.db at MARROWBY_BENCH_SCALE=2, made
//                                once by bench_gen with its central file
//                                counsel-central.db beside it)
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "counsel/frmBlacklist.h"
#include "counsel/frmCounsel.h"
#include "database/ProcedureHost.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_counselPath, g_centralPath;

// range(0): the days up to today the consultation date lies in (1: the
// window as it opens).
QDate CounselBenchFrom(int days) { return QDate::currentDate().addDays(-days + 1); }

void BM_CounselListWindow(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_counselPath;
  auto& w = forms::Get<frmCounsel>();
  w.Load();
  w.Activate();
  w.DtpDt(0)->SetDate(CounselBenchFrom(int(state.range(0))));
  w.DtpDt(1)->SetDate(QDate::currentDate());
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  w.Unload();
}

void BM_CounselListHandWritten(benchmark::State& state) {
  const char* list =
      "SELECT C.CounKey, CASE WHEN C.ResultCd IS NULL THEN '접수' ELSE '완료' END, C.CounDT, C.CounTime, C.CustNm, "
      "C.CorpNm, C.TelNo1, C.TelNo2, C.FaxNo, COALESCE(C.S_DT, '') || ' ~ ' || COALESCE(C.E_DT, ''), C.Area, "
      "S.Value1, C.Remark1, R.Value1, C.Remark2, J.Value1, T.CodeNm, C.MailAddr, A.AdminNm, C.RegDt, U.AdminNm, "
      "C.EditDt FROM Counsel C LEFT JOIN BasicCode S ON S.BasicCd = C.CounCd "
      "LEFT JOIN BasicCode R ON R.BasicCd = C.ResultCd LEFT JOIN BasicCode J ON J.BasicCd = C.JoinPath "
      "LEFT JOIN SysCode T ON T.CodeGroup = '14' AND T.Code = C.TaxType "
      "LEFT JOIN Admin A ON A.AdminCd = C.CounAdminCd LEFT JOIN Admin U ON U.AdminCd = C.UpdateAdminCd "
      "WHERE C.CounDT >= ?1 AND C.CounDT < ?2 ORDER BY C.CounDT, C.CounTime DESC, C.CounKey";
  const char* counters =
      "SELECT COUNT(*), SUM(substr(CounDT, 1, 7) = ?3), SUM(substr(CounDT, 1, 7) = ?4), SUM(CounDT = ?5), "
      "SUM(ResultCd IS NULL), SUM(ResultCd IS NOT NULL) FROM Counsel WHERE CounDT >= ?1 AND CounDT < ?2";
  const QDate today = QDate::currentDate();
  const QByteArray from = CounselBenchFrom(int(state.range(0))).toString(Qt::ISODate).toUtf8();
  const QByteArray before = today.addDays(1).toString(Qt::ISODate).toUtf8();
  const QByteArray month = today.toString(QStringLiteral("yyyy-MM")).toUtf8();
  const QByteArray lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1).toString(QStringLiteral("yyyy-MM")).toUtf8();
  const QByteArray day = today.toString(Qt::ISODate).toUtf8();
  sqlite3* db = bench::OpenLikeLayer(g_counselPath);
  qint64 sum = 0;
  {
    bench::KeptStatement rows(db, list), counts(db, counters);
    for (auto _ : state) {
      sum += counts.Read({from, before, month, lastMonth, day});
      sum += rows.Read({from, before});
    }
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel("kept raw connection: the counters and the joined list by the consultation day's index");
}

// range(0): 1 searches the name field for a surname and a syllable, 0 lists the whole table.
void BM_BlacklistWindow(benchmark::State& state) {
  auto& w = forms::Get<frmBlacklist>();
  w.Load();
  w.CbSerch->setCurrentIndex(0);
  w.TxtSerch->setText(state.range(0) ? QStringLiteral("김민") : QString());
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  w.Unload();
}

void BM_BlacklistHandWritten(benchmark::State& state) {
  const bool byName = state.range(0) != 0;
  const char* counters = "SELECT COUNT(*), SUM(RegType = '11') FROM Blacklist";
  const QByteArray sql = QByteArray("SELECT BlackKey, RegType, RegDt, Bname, BJuminNo, BTelNo, Remark, RegNm FROM Blacklist") +
                         (byName ? " WHERE Bname LIKE ?1" : "") + " ORDER BY Bname, BlackKey";
  sqlite3* db = bench::OpenLikeLayer(g_centralPath);
  qint64 sum = 0;
  {
    bench::KeptStatement counts(db, counters), rows(db, sql.constData());
    for (auto _ : state) {
      sum += counts.Read();
      sum += byName ? rows.Read({QByteArray("%김민%")}) : rows.Read();
    }
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel("kept raw connection: the two counts, then the rows by name");
}

BENCHMARK(BM_CounselListWindow)->Arg(1)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CounselListHandWritten)->Arg(1)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlacklistWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlacklistHandWritten)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Ten years of consultations; the rest of the tenant is kept small.
  g_counselPath = bench::Database(argc, argv, QStringLiteral("counsel"),
                                  {"--goods", "100", "--customers", "100", "--orders", "100", "--lines", "200",
                                   "--payments", "100"},
                                  "bench_counsel");
  if (g_counselPath.isEmpty()) return 1;
  g_centralPath = g_counselPath;
  if (g_centralPath.endsWith(QStringLiteral(".db"))) g_centralPath.chop(3);
  g_centralPath += QStringLiteral("-central.db");
  if (!QFile::exists(g_centralPath)) {
    std::fprintf(stderr, "bench_counsel: %s is missing (made by gen/bench_gen with its tenant file)\n",
                 qPrintable(g_centralPath));
    return 1;
  }
  // A program folder of its own, whose settings name the central file.
  QTemporaryDir home;
  qputenv("MARROWBY_HOME", home.path().toLocal8Bit());
  SetInstallSetting(QStringLiteral("CentralDbName"), g_centralPath);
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
