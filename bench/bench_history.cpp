// The history picker's rental search on bench_gen's 500,000 orders over the
// default period (the first of this month a year ago to the end of this
// month, about 55,000 rentals): by a customer's name, by a customer's phone,
// and the whole period unfiltered, as the picker shows it (its search into its
// grid), beside a program written by hand for the same list: one prepared
// statement on a raw connection, its rows' texts into a table model behind a
// QTableView.
//   bench_history [--db PATH] [benchmark flags]
// Without --db the database is bench.db beside the program (bench-x2.db at
// MARROWBY_BENCH_SCALE=2), made once by gen/bench_gen; it is brought to the
// current schema first. Each case is warmed up first: the figures are those
// of a search in a running program, whose pooled connection already holds its
// page cache.
// With MARROWBY_BENCH_PG (make bench-postgres) the picker runs on a
// PostgreSQL server holding the same database, and the program by hand reads
// it through libpq.
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "ServerBench.h"
#include "TextTableModel.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "statistics/dlgSerchRentList.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QLineEdit>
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
  bench::UseFileUnlessServer(g_path);
  if (!DBOpenConnection()) DBOpenConnection();
}

// field 0: none; 1 the name; 2 the phone: the picker's search bar, then its
// search.
void Ours(benchmark::State& state, int field) {
  Connect();
  auto& picker = forms::Get<dlgSerchRentList>();
  picker.Load();
  picker.CbSerch->setCurrentIndex(field == 2 ? 1 : 0);
  picker.TxtSerch->setText(field == 1 ? g_name : field == 2 ? g_phone : QString());
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) picker.BtnSerch_Click();
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(picker.fpSpread->MaxRows());
  picker.Unload();
  DBCloseAll();
}

// The same rows as a good engineer would ask for them by hand: the period
// read backwards on the start index in the list's order, the customer by a
// contained name (instr) or the kept digits of either number, the customer and goods
// by joins, the few status, type and branch names from a lookup read with
// each search, the period's texts, the item count and the days out made
// from the row (string building in the statement costs an allocation for
// each piece of each row).
const char* const kHandWrittenNames =
    "SELECT 'S', Code, CodeNm FROM SysCode WHERE CodeGroup = '11' "
    "UNION ALL SELECT 'T', Code, CodeNm FROM SysCode WHERE CodeGroup = '10' "
    "UNION ALL SELECT 'A', AgentCd, AgentNm FROM Agent";
// The server's union takes one type a column: the branch key as text.
const char* const kHandWrittenNamesServer =
    "SELECT 'S', Code, CodeNm FROM SysCode WHERE CodeGroup = '11' "
    "UNION ALL SELECT 'T', Code, CodeNm FROM SysCode WHERE CodeGroup = '10' "
    "UNION ALL SELECT 'A', CAST(AgentCd AS TEXT), AgentNm FROM Agent";
const char* const kHandWrittenRows =
    "SELECT O.RentKey, '', O.RStatus, O.RentCd, '', G.GoodNm, "
    "'', G.SerialNo, O.CustCd, O.RGoodCd, O.RType, O.RAgentCd, '', '', C.CustNm, C.CorpNm, C.TelNo, "
    "C.HPhoneNo, '', O.InDt, O.OutDt, '', COALESCE(O.RentToTalAmt, 0), O.NetPaidAmt, "
    "CASE WHEN O.RType IN ('1', '2') THEN O.BilledAmt ELSE COALESCE(O.RentToTalAmt, 0) - O.NetPaidAmt END, "
    "COALESCE(O.RateAmt, 0), '', '', O.Remark, COALESCE(O.RentCnt, 1), O.InAgentCd, O.OutAgentCd, "
    "O.S_Dt, O.S_Time, O.S_Min, O.E_Dt, O.E_Time, O.E_Min, O.RentDateNm "
    "FROM RentOrder O LEFT JOIN Customer C ON C.CustCd = O.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = O.RGoodCd "
    "WHERE %1 ORDER BY O.S_Dt DESC, O.RentKey DESC";
// The period on the start index, the status only tested ("+" keeps the
// planner off the status index); for a customer, the customer's orders by
// their key with the period only tested.
const char* const kHandWrittenPeriod = "+O.RStatus IN ('0', '1', '2', '3') AND O.S_Dt >= ?1 AND O.S_Dt < ?2";
const char* const kHandWrittenCustomer = "+O.RStatus IN ('0', '1', '2', '3') AND +O.S_Dt >= ?1 AND +O.S_Dt < ?2 AND ";

// The 29 texts of each row; the period, its name, the count and the days out
// made as the list shows them.
class HistoryModel : public bench::TextTableModel {
 public:
  HistoryModel() : TextTableModel(29) {}
  // The names from `names`, then the rows from `st` (a SqliteCursor or a
  // ServerCursor).
  template <class Cursor>
  void Read(Cursor& names, Cursor& st) {
    beginResetModel();
    texts_.clear();
    rows_ = 0;
    QHash<QString, QString> status, type;
    QHash<qint64, QString> branch;
    while (names.Next()) {
      const char kind = *names.Utf8(0);
      const QString name = names.Text(2);
      if (kind == 'A') branch.insert(names.Int(1), name);
      else (kind == 'S' ? status : type).insert(names.Text(1), name);
    }
    const QString headOffice = QStringLiteral("본사");
    const QString booked = QStringLiteral("예약"), rented = QStringLiteral("대여");
    auto branchOf = [&](int c) { return st.IsNull(c) ? headOffice : branch.value(st.Int(c)); };
    const QDate today = QDate::currentDate();
    while (st.Next()) {
      for (int c = 0; c < 29; ++c) texts_.push_back(st.Text(c));
      QString* row = &texts_[texts_.size() - 29];
      row[1] = status.value(row[2]);
      row[4] = type.value(row[10]);
      row[26] = branchOf(30);
      row[27] = branchOf(31);
      auto moment = [&](int c) {
        const QString day = st.Text(c);
        if (day.isEmpty()) return QString();
        auto part = [&](int k) { return st.IsNull(k) ? QStringLiteral("00") : st.Text(k); };
        return day.mid(2, 8) + u' ' + part(c + 1) + u':' + part(c + 2);
      };
      row[12] = moment(32) + u'~' + moment(35);
      QString name = st.Text(38);
      name.remove(booked).remove(rented);
      qsizetype from = 0, to = name.size();
      while (from < to && name[from] == u' ') ++from;
      while (to > from && name[to - 1] == u' ') --to;
      row[13] = name.mid(from, to - from);
      const qint64 items = st.Int(29);
      row[6] = items > 1 ? QString::number(items) + QStringLiteral("개") : QStringLiteral("단품");
      const QDate in = Day(row[19]);
      QDate out = Day(row[20]);
      if (!out.isValid()) out = today;
      if (in.isValid()) row[21] = QString::number(qMax<qint64>(1, in.daysTo(out))) + QStringLiteral("일");
      ++rows_;
    }
    endResetModel();
  }

 private:
  // The day a "YYYY-MM-DD..." text starts with.
  static QDate Day(const QString& t) {
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return QDate();
    return QDate(QStringView(t).left(4).toInt(), QStringView(t).mid(5, 2).toInt(), QStringView(t).mid(8, 2).toInt());
  }
};

// The same statements on the server: its substring search is strpos, and
// its planner needs no hint off the status index.
QString ServerCondition(int field) {
  QString cond = QStringLiteral("O.RStatus IN ('0', '1', '2', '3') AND O.S_Dt >= $1 AND O.S_Dt < $2");
  if (field == 1) cond += QStringLiteral(" AND O.CustCd IN (SELECT CustCd FROM Customer WHERE strpos(CustNm, $3) > 0)");
  if (field == 2)
    cond += QStringLiteral(" AND O.CustCd IN (SELECT CustCd FROM Customer WHERE strpos(HPhoneDigits, $3) > 0 OR "
                           "strpos(TelDigits, $3) > 0)");
  return cond;
}

void HandWritten(benchmark::State& state, int field) {
  const QDate from = QDate::fromString(PeriodFrom(), QStringLiteral("yyyyMMdd"));
  const QDate to = QDate::fromString(PeriodTo(), QStringLiteral("yyyyMMdd")).addDays(1);
  QList<QByteArray> binds{from.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                          to.toString(QStringLiteral("yyyy-MM-dd")).toUtf8()};
  QString cond = QString::fromLatin1(field == 0 ? kHandWrittenPeriod : kHandWrittenCustomer);
  if (field == 1) {
    // A name of Hangul alone is found by the substring search, as the
    // picker finds it: a text without letters of a case needs no LIKE.
    cond += QStringLiteral("O.CustCd IN (SELECT CustCd FROM Customer WHERE instr(CustNm, ?3) > 0)");
    binds << g_name.toUtf8();
  } else if (field == 2) {
    QString digits = g_phone;
    digits.remove(u'-');
    cond += QStringLiteral(
        "O.CustCd IN (SELECT CustCd FROM Customer WHERE instr(HPhoneDigits, ?3) > 0 OR instr(TelDigits, ?3) > 0)");
    binds << digits.toUtf8();
  }
  HistoryModel model;
  QTableView view;
  view.setModel(&model);
  if (bench::OnServer()) {
    bench::KeptServer pg;
    pg.Prepare("names", kHandWrittenNamesServer);
    pg.Prepare("rows", QString::fromUtf8(kHandWrittenRows).arg(ServerCondition(field)).toUtf8().constData());
    if (!pg.Ok()) state.SkipWithError(pg.Error());
    quint64 sent = 0;
    for (auto _ : state) {
      bench::ServerCursor names(pg.Get(), "names", {}, &sent);
      bench::ServerCursor rows(pg.Get(), "rows", binds, &sent);
      model.Read(names, rows);
    }
    bench::CountStatements(state, sent);
    state.counters["rows"] = double(model.rowCount());
    state.SetLabel(field == 0   ? "libpq, kept statements by the start index, codes and branches named from memory; "
                                  "texts into a QTableView's model"
                   : field == 1 ? "libpq, kept statements, customers by strpos of the name, their orders by key, codes "
                                  "and branches named from memory; texts into a QTableView's model"
                                : "libpq, kept statements, customers by strpos of their kept digits, their orders by "
                                  "key, codes and branches named from memory; texts into a QTableView's model");
    return;
  }
  const QByteArray sql = QString::fromUtf8(kHandWrittenRows).arg(cond).toUtf8();
  sqlite3* db = bench::OpenLikeLayer(g_path);
  {
    bench::KeptStatement st(db, sql.constData()), names(db, kHandWrittenNames);
    if (!st.Ok() || !names.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    for (auto _ : state) {
      for (int i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(st.Get(), i + 1, binds[i].constData(), -1, SQLITE_STATIC);
      bench::SqliteCursor n(names.Get()), r(st.Get());
      model.Read(n, r);
      sqlite3_reset(names.Get());
      sqlite3_reset(st.Get());
    }
    state.counters["rows"] = double(model.rowCount());
  }
  sqlite3_close(db);
  state.SetLabel(field == 0   ? "a kept raw statement backwards on the start index, codes and branches named from "
                                "memory; texts into a QTableView's model"
                 : field == 1 ? "a kept raw statement, customers by instr of the name, their orders by key, codes and "
                                "branches named from memory; texts into a QTableView's model"
                              : "a kept raw statement, customers by instr of their kept digits, their orders by key, codes and "
                                "branches named from memory; texts into a QTableView's model");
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_path = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_history");
  if (g_path.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_path, QStringLiteral("bench"), "bench_history")) return 1;
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  database::Install();
  if (!PickCustomer()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
