// The cash book list over ten years of entries (the postings of bench_gen's
// payments, its entries by hand and the trades' postings): a month and a
// whole year searched in the window itself (balances, list, grid and totals
// row), beside the same two queries written by hand on the raw SQLite C API;
// and the cash report's summary (each account item by branch) of this month,
// as it opens, and of a year, beside its query by hand.
//
//   bench_cashbook [--db PATH]   (without --db, bench.db beside the program,
//                                 bench-x2.db at MARROWBY_BENCH_SCALE=2)
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "ServerBench.h"
#include "TextTableModel.h"
#include "cashbook/frmCashPayment.h"
#include "cashbook/frmCashPaymentReport.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ScreenValues.h"
#include "database/ProcedureHost.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_cashPath;

// The period searched: the last `days` days up to today.
QDate CashBenchFrom(int days) { return QDate::currentDate().addDays(-days + 1); }

void BM_CashListWindow(benchmark::State& state) {
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_cashPath;
  }
  auto& w = forms::Get<frmCashPayment>();
  w.Load();
  w.DtpDt(0)->SetDate(CashBenchFrom(int(state.range(0))));
  w.DtpDt(1)->SetDate(QDate::currentDate());
  qint64 rows = 0;
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) {
    w.BtnSerch_Click();
    rows += w.fpSpread->MaxRows();
  }
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  benchmark::DoNotOptimize(rows);
  w.Unload();
}

// The list as a program written for it would keep it: the 17 texts of each
// entry (its key and rental order hidden, as the window keeps them) with
// their names from memory, and the totals row the window shows below them
// (income, expense and tax summed, the balance in its caption). A list that
// keeps what it shows pays for the texts it keeps, so the reference does too.
// The cells of a statement's rows, on either engine: the raw SQLite
// statement (bound and stepped here, reset after) or the rows the server
// sent back.
struct SqliteCells {
  sqlite3_stmt* st;
  ~SqliteCells() { sqlite3_reset(st); }
  bool Next() { return sqlite3_step(st) == SQLITE_ROW; }
  bool Null(int c) const { return sqlite3_column_type(st, c) == SQLITE_NULL; }
  qint64 Int(int c) const { return sqlite3_column_int64(st, c); }
  QString Text(int c) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, c)) : QString();
  }
};
struct ServerCells {
  PGresult* r;
  int row = -1;
  ~ServerCells() { PQclear(r); }
  bool Next() { return ++row < PQntuples(r); }
  bool Null(int c) const { return PQgetisnull(r, row, c); }
  qint64 Int(int c) const { return QByteArray(PQgetvalue(r, row, c)).toLongLong(); }
  QString Text(int c) const {
    return Null(c) ? QString() : QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c));
  }
};

class CashListModel : public bench::TextTableModel {
 public:
  static constexpr int kCols = 17;
  CashListModel() : TextTableModel(kCols) {}
  template <class Cells>
  void Read(Cells&& names, Cells&& st) {
    beginResetModel();
    texts_.clear();
    rows_ = 0;
    QHash<qint64, QString> named[4];
    while (names.Next()) named[names.Int(0) & 3].insert(names.Int(1), names.Text(2));
    auto name = [&](int of, int c) { return st.Null(c) ? QString() : named[of].value(st.Int(c)); };
    const QString headOffice = QStringLiteral("본사");
    qint64 income = 0, expense = 0, tax = 0;
    while (st.Next()) {
      // CashCd, kind, day, group, item, remark, income, expense, tax, means,
      // counterpart, branch, registrar, registered, editor, edited, order.
      texts_.push_back(st.Text(0));
      texts_.push_back(st.Text(1));
      texts_.push_back(st.Text(2));
      texts_.push_back(name(0, 12));
      texts_.push_back(st.Text(3));
      texts_.push_back(st.Text(4));
      texts_.push_back(st.Text(5));
      texts_.push_back(st.Text(6));
      texts_.push_back(st.Text(7));
      texts_.push_back(name(1, 13));
      texts_.push_back(st.Text(8));
      texts_.push_back(st.Null(14) ? headOffice : name(2, 14));
      texts_.push_back(name(3, 15));
      texts_.push_back(st.Text(9));
      texts_.push_back(name(3, 16));
      texts_.push_back(st.Text(10));
      texts_.push_back(st.Text(11));
      income += st.Int(5);
      expense += st.Int(6);
      tax += st.Int(7);
      ++rows_;
    }
    if (rows_ > 0) {
      texts_.resize(texts_.size() + kCols);
      QString* total = &texts_[texts_.size() - kCols];
      total[0] = QStringLiteral("  ▶  합   계  :  (현 잔액 : ") + Won(income - expense) + u')';
      total[6] = QString::number(income);
      total[7] = QString::number(expense);
      total[8] = QString::number(tax);
      ++rows_;
    }
    endResetModel();
  }
};

void BM_CashListHandWritten(benchmark::State& state) {
  const char* balances =
      "SELECT C.Value1, COALESCE(SUM(P.CashIAmt), 0) - COALESCE(SUM(P.CashOAmt), 0) FROM CashPayment P "
      "LEFT JOIN BasicCode C ON C.BasicCd = P.CashPayType AND C.IsUse = '1' "
      "WHERE P.CashPayType IS NOT NULL AND P.CashDt >= ?1 AND P.CashDt < ?2 GROUP BY P.CashPayType, C.Value1";
  // The group, means, branch and staff names from a lookup read with each
  // search; the list joins only the account item, which also drops an
  // entry without one.
  const char* names =
      "SELECT 0, CashMstCd, CashMstNm FROM CashCodeMst UNION ALL SELECT 1, BasicCd, Value1 FROM BasicCode "
      "UNION ALL SELECT 2, AgentCd, AgentNm FROM Agent UNION ALL SELECT 3, AdminCd, AdminNm FROM Admin";
  const char* list =
      "SELECT P.CashCd, CASE P.CashType WHEN '0' THEN '수입' WHEN '1' THEN '지출' ELSE '코드에러' END, P.CashDt, "
      "B.CashSubNm, P.Remark, P.CashIAmt, P.CashOAmt, P.TaxAmt, P.CashTargetNm, P.RegDt, P.UpdateDt, P.RentKey, "
      "B.CashMstCd, P.CashPayType, P.AgentCd, P.AdminCd, P.UpdateAdminCd "
      "FROM CashPayment P JOIN CashCodeSub B ON B.CashSubCd = P.CashTypeCd "
      "WHERE P.CashDt >= ?1 AND P.CashDt < ?2 ORDER BY P.CashDt, P.CashCd";
  const QList<QByteArray> binds{
      CashBenchFrom(int(state.range(0))).toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
      QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8()};
  const char* label = "balances by means, the list by date with its names from memory; texts and totals row into "
                      "a QTableView's model";
  if (bench::OnServer()) {
    bench::KeptServer pg;
    pg.Prepare("balances", bench::ServerSql(balances).constData());
    pg.Prepare("names", names);
    pg.Prepare("list", bench::ServerSql(list).constData());
    if (!pg.Ok()) state.SkipWithError(pg.Error());
    const char* values[] = {binds[0].constData(), binds[1].constData()};
    CashListModel model;
    QTableView view;
    view.setModel(&model);
    qint64 sum = 0, sent = 0;
    for (auto _ : state) {
      sum += pg.Read("balances", binds);
      model.Read(ServerCells{PQexecPrepared(pg.Get(), "names", 0, nullptr, nullptr, nullptr, 0)},
                 ServerCells{PQexecPrepared(pg.Get(), "list", 2, values, nullptr, nullptr, 0)});
      sent += 2;
    }
    benchmark::DoNotOptimize(sum);
    bench::CountStatements(state, pg.Statements() + quint64(sent));
    state.counters["rows"] = double(model.rowCount());
    state.SetLabel(std::string("libpq, kept connection, statements prepared once: ") + label);
    return;
  }
  sqlite3* db = bench::OpenLikeLayer(g_cashPath);
  {
    bench::KeptStatement sums(db, balances), lookup(db, names), st(db, list);
    if (!sums.Ok() || !lookup.Ok() || !st.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    CashListModel model;
    QTableView view;
    view.setModel(&model);
    qint64 sum = 0;
    for (auto _ : state) {
      sum += sums.Read(binds);
      for (int i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(st.Get(), i + 1, binds[i].constData(), -1, SQLITE_STATIC);
      model.Read(SqliteCells{lookup.Get()}, SqliteCells{st.Get()});
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = double(model.rowCount());
  }
  sqlite3_close(db);
  state.SetLabel(std::string("kept raw statements: ") + label);
}

// range(0): the days up to today; 0 is the report as it opens (this month).
QDate CashReportFrom(int days) {
  const QDate today = QDate::currentDate();
  return days == 0 ? QDate(today.year(), today.month(), 1) : CashBenchFrom(days);
}

void BM_CashReportWindow(benchmark::State& state) {
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_cashPath;
  }
  auto& w = forms::Get<frmCashPaymentReport>();
  w.Load();
  w.Activate();
  w.DtpDt(0)->SetDate(CashReportFrom(int(state.range(0))));
  w.DtpDt(1)->SetDate(QDate::currentDate());
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) w.BtnSerch_Click();
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  w.Unload();
}

void BM_CashReportHandWritten(benchmark::State& state) {
  const char* summary =
      "SELECT S.CashSubNm, COUNT(*), SUM(P.CashIAmt), SUM(P.CashOAmt), SUM(P.TaxAmt), "
      "CASE WHEN P.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END FROM CashPayment P "
      "LEFT JOIN CashCodeSub S ON S.CashSubCd = P.CashTypeCd LEFT JOIN Agent A ON A.AgentCd = P.AgentCd "
      "WHERE P.CashTypeCd IS NOT NULL AND P.CashDt >= ?1 AND P.CashDt < ?2 "
      "GROUP BY P.CashTypeCd, S.CashSubNm, P.AgentCd, A.AgentNm ORDER BY P.CashTypeCd, COALESCE(P.AgentCd, 0)";
  const QByteArray from = CashReportFrom(int(state.range(0))).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray before = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  if (bench::OnServer()) return bench::ServerReads(state, {{summary, {from, before}}}, "one grouped query");
  qint64 sum = 0;
  sqlite3* db = bench::OpenRaw(g_cashPath);
  for (auto _ : state) sum += bench::RawRead(db, summary, {from, before});
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel("kept raw connection: one grouped query by the entry day's index");
}

BENCHMARK(BM_CashListWindow)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashListHandWritten)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashReportWindow)->Arg(0)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashReportHandWritten)->Arg(0)->Arg(365)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Ten years: the postings of 600,000 payments and 100,000 entries by hand.
  g_cashPath = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_cashbook");
  if (g_cashPath.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_cashPath, QStringLiteral("bench"), "bench_cashbook")) return 1;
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
