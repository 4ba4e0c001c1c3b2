// The history picker's rental search (sR_Serch_Rent) on bench_gen's 500,000
// orders over the default period (the first of this month a year ago to the
// end of this month, about 55,000 rentals): by a customer's name, by a
// customer's phone, and the whole period unfiltered, through the procedure
// and the shared database layer, beside a hand-written query of the same rows
// on the same connection.
//   bench_history [--db PATH] [benchmark flags]
// Without --db the database is bench.db beside the program (bench-x2.db at
// MARROWBY_BENCH_SCALE=2), made once by gen/bench_gen; it is brought to the
// current schema first. Each case is warmed up first: the figures are those
// of a search in a running program, whose pooled connection already holds its
// page cache.
#include "BenchDatabase.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "platform/db/Dialect.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString g_path;
QString g_name, g_phone;  // a customer who rented in the period

// The default period of the picker, as "YYYYMMDD".
QString PeriodFrom() {
  const QDate today = QDate::currentDate();
  return QDate(today.year() - 1, today.month(), 1).toString(QStringLiteral("yyyyMMdd"));
}
QString PeriodTo() {
  const QDate today = QDate::currentDate();
  return QDate(today.year(), today.month(), today.daysInMonth()).toString(QStringLiteral("yyyyMMdd"));
}

void Connect() {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  if (!DBOpenConnection()) DBOpenConnection();
}

qint64 CopyRows() {
  qint64 sum = 0;
  for (const auto& row : gAdoRs->Data().rows)
    for (const QVariant& v : row) sum += v.toString().size();
  return sum;
}

// field 0: none; 1 the name; 2 the phone.
void Ours(benchmark::State& state, int field) {
  Connect();
  QVariantList args{field == 1 ? QVariant(g_name) : QVariant(), field == 2 ? QVariant(g_phone) : QVariant(),
                    QVariant(), QVariant(), QVariant(), PeriodFrom(), PeriodTo(), QVariant()};
  qint64 sum = 0, rows = 0;
  for (auto _ : state) {
    if (DBOpenRecordset(QStringLiteral("EXEC sR_Serch_Rent ?, ?, ?, ?, ?, ?, ?, ?"), args)) {
      rows = gAdoRs->RecordCount();
      sum += CopyRows();
    }
  }
  DBCloseAll();
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
}

// The same rows as a good engineer would ask for them by hand: the period
// on the status and start index, the customer by a contained name or the
// kept digits of either number, the names and owed amount by joins.
const char* const kHandWrittenRows =
    "SELECT O.RentKey, ST.CodeNm, O.RStatus, O.RentCd, TY.CodeNm, G.GoodNm, O.RentCnt, G.SerialNo, O.CustCd, "
    "O.RGoodCd, O.RType, O.RAgentCd, O.S_Dt, O.S_Time, O.S_Min, O.E_Dt, O.E_Time, O.E_Min, O.RentDateNm, C.CustNm, "
    "C.CorpNm, C.TelNo, C.HPhoneNo, O.InDt, O.OutDt, O.RentToTalAmt, O.NetPaidAmt, "
    "CASE WHEN O.RType IN ('1', '2') THEN O.BilledAmt ELSE COALESCE(O.RentToTalAmt, 0) - O.NetPaidAmt END, "
    "O.RateAmt, IA.AgentNm, OA.AgentNm, O.Remark "
    "FROM RentOrder O LEFT JOIN Customer C ON C.CustCd = O.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = O.RGoodCd "
    "LEFT JOIN SysCode ST ON ST.CodeGroup = '11' AND ST.Code = O.RStatus "
    "LEFT JOIN SysCode TY ON TY.CodeGroup = '10' AND TY.Code = O.RType "
    "LEFT JOIN Agent IA ON IA.AgentCd = O.InAgentCd LEFT JOIN Agent OA ON OA.AgentCd = O.OutAgentCd "
    "WHERE %1 ORDER BY O.S_Dt DESC, O.RentKey DESC";
// The period on its index; for a customer, the customer's orders by their
// key with the period only tested ("+" keeps the planner off its index).
const char* const kHandWrittenPeriod = "O.RStatus IN ('0', '1', '2', '3') AND O.S_Dt >= ? AND O.S_Dt < ?";
const char* const kHandWrittenCustomer = "+O.RStatus IN ('0', '1', '2', '3') AND +O.S_Dt >= ? AND +O.S_Dt < ? AND ";

void HandWritten(benchmark::State& state, int field) {
  Connect();
  const QDate from = QDate::fromString(PeriodFrom(), QStringLiteral("yyyyMMdd"));
  const QDate to = QDate::fromString(PeriodTo(), QStringLiteral("yyyyMMdd")).addDays(1);
  QVariantList args{from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))};
  QString cond = QString::fromLatin1(field == 0 ? kHandWrittenPeriod : kHandWrittenCustomer);
  if (field == 1) {
    cond += QStringLiteral("O.CustCd IN (SELECT CustCd FROM Customer WHERE CustNm LIKE ? ESCAPE '\\')");
    args << u'%' + adodb::Dialect::LikeEscaped(g_name) + u'%';
  } else if (field == 2) {
    QString digits = g_phone;
    digits.remove(u'-');
    cond += QStringLiteral(
        "O.CustCd IN (SELECT CustCd FROM Customer WHERE HPhoneDigits LIKE ? OR TelDigits LIKE ?)");
    args << u'%' + digits + u'%' << u'%' + digits + u'%';
  }
  const QString sql = QString::fromLatin1(kHandWrittenRows).arg(cond);
  qint64 sum = 0, rows = 0;
  for (auto _ : state) {
    if (DBOpenRecordset(sql, args)) {
      rows = gAdoRs->RecordCount();
      sum += CopyRows();
    }
  }
  DBCloseAll();
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
  state.SetLabel(field == 0   ? "same connection, status and start index, names by joins"
                 : field == 1 ? "same connection, the customer's orders by key, names by joins"
                              : "same connection, customers by their kept digits, their orders by key, names by joins");
}

void BM_HistoryByName(benchmark::State& state) { Ours(state, 1); }
void BM_HistoryByNameHandWritten(benchmark::State& state) { HandWritten(state, 1); }
void BM_HistoryByPhone(benchmark::State& state) { Ours(state, 2); }
void BM_HistoryByPhoneHandWritten(benchmark::State& state) { HandWritten(state, 2); }
void BM_HistoryPeriod(benchmark::State& state) { Ours(state, 0); }
void BM_HistoryPeriodHandWritten(benchmark::State& state) { HandWritten(state, 0); }

BENCHMARK(BM_HistoryByName)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryByNameHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryByPhone)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryByPhoneHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPeriod)->MinWarmUpTime(0.5)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPeriodHandWritten)->MinWarmUpTime(0.5)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The customer of the period's middle order: a name shared by a few
// customers, and a mobile number of one.
bool PickCustomer() {
  Connect();
  const QDate today = QDate::currentDate();
  const bool ok = DBOpenRecordset(
      QStringLiteral("SELECT C.CustNm, C.HPhoneNo FROM RentOrder O INNER JOIN Customer C ON C.CustCd = O.CustCd "
                     "WHERE O.RStatus = '3' AND O.S_Dt >= ? AND C.HPhoneNo IS NOT NULL ORDER BY O.S_Dt LIMIT 1"),
      {today.addMonths(-6).toString(QStringLiteral("yyyy-MM-dd"))});
  if (ok && !gAdoRs->Eof()) {
    g_name = gAdoRs->Text(QStringLiteral("CustNm")).trimmed();
    g_phone = gAdoRs->Text(QStringLiteral("HPhoneNo")).trimmed();
  }
  DBCloseAll();
  std::printf("bench_history: name %s, phone %s\n", qPrintable(g_name), qPrintable(g_phone));
  return !g_name.isEmpty() && !g_phone.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  g_path = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_history");
  if (g_path.isEmpty()) return 1;
  database::Install();
  if (!PickCustomer()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
