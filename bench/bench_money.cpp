// The money side's lists on ten years of bench_gen's data, each searched in
// its own window as it opens (its query, grid, totals row and panels),
// beside the same rows read by hand on a kept raw SQLite connection and
// copied out cell by cell, with the same totals summed (and, for the paged
// lists, beside the counts and the first page read by hand):
//   - the payments list of today, and of this month's received payments;
//   - the billing list of last month (every monthly rental's bill);
//   - the bill generation of this month for some 11,000 monthly rentals
//     (targets, then every bill in one transaction; taken back after each run);
//   - the arrears list (every order that owes);
//   - the trade ledger and the sales tax invoice list of this month.
//   bench_money [--db PATH] [benchmark flags]
// Without --db the database is bench.db beside the program (bench-x2.db at
// MARROWBY_BENCH_SCALE=2), made by gen/bench_gen when it is missing.
#include "BenchDatabase.h"
#include "ServerBench.h"
#include "billing/dlgUpdatePay_Target.h"
#include "billing/frmRenterCharge.h"
#include "billing/frmRenterDelay.h"
#include "billing/frmRenterPayment.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "partners/frmCompanyTrade.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TestHooks.h"
#include "platform/db/WalCheckpoints.h"
#include "platform/grid/Spread.h"
#include "tax/frmTaxReport.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QHash>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

QString g_moneyPath;

QByteArray MoneyDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(); }
QByteArray ThisMonth() { return QDate::currentDate().toString(QStringLiteral("yyyyMM")).toUtf8(); }
QDate FirstOfMonth() {
  const QDate today = QDate::currentDate();
  return QDate(today.year(), today.month(), 1);
}

// A list window, loaded and activated once (its first search runs then).
template <class W>
W& OpenedList() {
  static W* list = [] {
    if (!bench::OnServer()) {
      gDBEngine = QStringLiteral("QSQLITE");
      gDBName = g_moneyPath;
    }
    auto& w = forms::Get<W>();
    w.Load();
    w.Activate();
    return &w;
  }();
  return *list;
}

// Searches a list window again and again with the filters it opened with.
template <class W>
void SearchAgain(benchmark::State& state) {
  auto& w = OpenedList<W>();
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) w.BtnSerch_Click();
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(w.fpSpread->MaxRows());
}

// The raw connection of the references, kept for the run as the program
// keeps its pooled one, and committing as the layer's connections do (the
// file's write-ahead log synced at a checkpoint, not at every commit, and
// the checkpoint run on the checkpoint thread, not inside the commit).
sqlite3* MoneyRaw() {
  static sqlite3* db = [] {
    sqlite3* raw = bench::OpenRaw(g_moneyPath, SQLITE_OPEN_READWRITE);
    sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    adodb::CheckpointInBackground(raw);
    return raw;
  }();
  return db;
}

// Runs `sql` with its texts bound and copies every cell out; `each` sees
// each row (for the totals a list sums). Gives the rows read.
template <class Each>
qint64 MoneyRows(const char* sql, const QList<QByteArray>& texts, qint64* chars, Each each) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(MoneyRaw(), sql, -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bench_money: %s\n", sqlite3_errmsg(MoneyRaw()));
    return -1;
  }
  for (int i = 0; i < texts.size(); ++i) sqlite3_bind_text(st, i + 1, texts[i].constData(), -1, SQLITE_STATIC);
  const int cols = sqlite3_column_count(st);
  qint64 rows = 0;
  QStringList cells(cols);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < cols; ++c) {
      cells[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      *chars += cells[c].size();
    }
    each(st);
    ++rows;
  }
  sqlite3_finalize(st);
  return rows;
}
// On the server, the references' own libpq connection, kept for the run:
// the bill runs are taken back through it.
PGconn* MoneyServer() {
  static PGconn* conn = PQconnectdb(bench::ServerDatabaseValues().constData());
  return conn;
}

// Runs `sql` (SQLite's markers) on the server with its texts bound; the
// first value of its first row (0 without one), or -1 after saying why.
qint64 ServerRun(const char* sql, const QList<QByteArray>& texts) {
  QList<int> used;
  const QByteArray text = bench::ServerSql(QByteArray(sql) == "BEGIN IMMEDIATE" ? "BEGIN" : sql, &used);
  QList<QByteArray> bound;
  for (int n : used) bound << texts.value(n - 1);
  QList<const char*> values;
  for (const QByteArray& t : bound) values << t.constData();
  PGresult* r = PQexecParams(MoneyServer(), text.constData(), int(values.size()), nullptr, values.constData(), nullptr,
                             nullptr, 0);
  qint64 first = 0;
  if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) first = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
  else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "bench_money: %s", PQerrorMessage(MoneyServer()));
    first = -1;
  }
  PQclear(r);
  return first;
}

void MoneyExec(const char* sql, const QList<QByteArray>& texts = {}) {
  if (bench::OnServer()) {
    ServerRun(sql, texts);
    return;
  }
  qint64 chars = 0;
  MoneyRows(sql, texts, &chars, [](sqlite3_stmt*) {});
}

// A paged list by hand: `counts` (its count in column 0 of each row, summed)
// over every matching row, then the first page of thirty of `page`, every
// cell copied out. On the server the page is `serverPage` where one is
// given: the page's keys chosen first in a table of their own, which the
// server's planner joins from in the order written (its joins past eight are
// not reordered, and an IN of the keys would come after them all).
void PagedByHand(benchmark::State& state, const char* counts, const char* page, const QList<QByteArray>& texts,
                 const char* label, const char* serverPage = nullptr) {
  if (bench::OnServer())
    return bench::ServerReads(state, {{counts, texts}, {serverPage ? serverPage : page, texts}}, label);
  qint64 chars = 0, rows = 0, total = 0;
  for (auto _ : state) {
    total = 0;
    MoneyRows(counts, texts, &chars, [&](sqlite3_stmt* st) { total += sqlite3_column_int64(st, 0); });
    rows = MoneyRows(page, texts, &chars, [](sqlite3_stmt*) {});
  }
  benchmark::DoNotOptimize(chars);
  state.counters["rows"] = double(rows);
  state.counters["matching"] = double(total);
  state.SetLabel(label);
}

// --- the payments list -------------------------------------------------------------------

// range(0): 0 the list as it opens (today's payments), 1 this month's.
void BM_PaymentsList(benchmark::State& state) {
  auto& w = OpenedList<frmRenterPayment>();
  w.DtpDt(0)->setDate(state.range(0) == 0 ? QDate::currentDate() : FirstOfMonth());
  w.DtpDt(1)->setDate(QDate::currentDate());
  SearchAgain<frmRenterPayment>(state);
}

// The payments list's columns and joins, for the whole read and the page.
#define MONEY_PAYMENT_COLUMNS                                                                                       \
  "SELECT P.OrderPayID, P.RentKey, P.CustCd, substr(P.ReqMonth, 1, 4) || '/' || substr(P.ReqMonth, 5, 2), "        \
  "CASE P.PayStatus WHEN '0' THEN '입금' WHEN '1' THEN '미수' ELSE '환불' END, P.PaidDt, K.CodeNm, G.GoodNm, "       \
  "CASE WHEN COALESCE(R.RentCnt, 1) > 1 THEN CAST(R.RentCnt AS TEXT) || '개' ELSE '단품' END, "                     \
  "C.CustNm, C.JuminNo, C.TelNo, C.HPhoneNo, COALESCE(T.PayTypeNm, ''), COALESCE(B.Value1, ''), P.PaidAmt, "       \
  "R.UseRemark1, R.UseRemark2, P.Remark, A.AdminNm, P.RegDt, U.AdminNm, P.EditDt, C.MailAddr, P.PayStatus "
#define MONEY_PAYMENT_FROM "FROM OrderPayment P JOIN RentOrder R ON R.RentKey = P.RentKey JOIN Customer C ON C.CustCd = R.CustCd "
#define MONEY_PAYMENT_NAMES                                                                                         \
  "LEFT JOIN SysCode K ON K.CodeGroup = '10' AND K.Code = R.RType LEFT JOIN Good_Sub G ON G.GoodCd = R.RGoodCd "    \
  "LEFT JOIN BasicPayCode T ON T.PayType = P.PayType LEFT JOIN BasicCode B ON B.BasicCd = P.PaidType "              \
  "LEFT JOIN Admin A ON A.AdminCd = P.AdminCd LEFT JOIN Admin U ON U.AdminCd = P.UpdateAdminCd "
#define MONEY_PAYMENT_DAYS "WHERE P.PaidDt >= ?1 AND P.PaidDt < ?2 "
#define MONEY_PAYMENT_ORDER "ORDER BY P.ReqMonth DESC, P.OrderPayID"
const char* const kRefPayments =
    MONEY_PAYMENT_COLUMNS MONEY_PAYMENT_FROM MONEY_PAYMENT_NAMES MONEY_PAYMENT_DAYS MONEY_PAYMENT_ORDER;

// The rows of `sql`, each amount (column `amount`) summed by the row's kind
// of payment ("0", "1" or "2" in column `kind`), as the lists' panels sum them.
void SummedByKind(benchmark::State& state, const char* sql, const QList<QByteArray>& texts, int kind, int amount,
                  const char* label) {
  if (bench::OnServer()) return bench::ServerReads(state, {{sql, texts}}, label);
  qint64 chars = 0, rows = 0, sums[3] = {0, 0, 0};
  for (auto _ : state) {
    rows = MoneyRows(sql, texts, &chars, [&](sqlite3_stmt* st) {
      const int k = sqlite3_column_text(st, kind)[0] - '0';
      if (k >= 0 && k <= 2) sums[k] += sqlite3_column_int64(st, amount);
    });
  }
  benchmark::DoNotOptimize(chars + sums[0]);
  state.counters["rows"] = double(rows);
  state.SetLabel(label);
}

void BM_PaymentsHandWritten(benchmark::State& state) {
  const QByteArray from = MoneyDay(state.range(0) == 0 ? QDate::currentDate() : FirstOfMonth());
  SummedByKind(state, kRefPayments, {from, MoneyDay(QDate::currentDate().addDays(1))}, 24, 15,
               "kept raw connection: the joined rows by the payment day's index, sums by kind");
}

// The same as the list pages it: counts and sums by kind, then thirty rows
// chosen by the payment day's index and sorted before their names are joined.
void BM_PaymentsPageHandWritten(benchmark::State& state) {
  const QByteArray from = MoneyDay(state.range(0) == 0 ? QDate::currentDate() : FirstOfMonth());
  PagedByHand(state,
              "SELECT COUNT(*), P.PayStatus, SUM(P.PaidAmt) " MONEY_PAYMENT_FROM MONEY_PAYMENT_DAYS "GROUP BY P.PayStatus",
              MONEY_PAYMENT_COLUMNS MONEY_PAYMENT_FROM MONEY_PAYMENT_NAMES "WHERE P.OrderPayID IN (SELECT P.OrderPayID "
              MONEY_PAYMENT_FROM MONEY_PAYMENT_DAYS MONEY_PAYMENT_ORDER " LIMIT 30) " MONEY_PAYMENT_ORDER,
              {from, MoneyDay(QDate::currentDate().addDays(1))},
              "kept raw connection: counts and sums by kind, then 30 rows by the payment day's index, joined",
              // The days' rows gathered first: the server's planner would walk
              // the billing month's index in the list's order instead.
              "WITH M AS MATERIALIZED (SELECT P.OrderPayID, P.ReqMonth " MONEY_PAYMENT_FROM MONEY_PAYMENT_DAYS ") "
              MONEY_PAYMENT_COLUMNS "FROM (SELECT M.OrderPayID FROM M ORDER BY M.ReqMonth DESC, M.OrderPayID LIMIT 30) "
              "AS Pg JOIN OrderPayment P ON P.OrderPayID = Pg.OrderPayID JOIN RentOrder R ON R.RentKey = P.RentKey "
              "JOIN Customer C ON C.CustCd = R.CustCd " MONEY_PAYMENT_NAMES MONEY_PAYMENT_ORDER);
}

// --- the billing list and the bill generation --------------------------------------------

// Last month's bills, where every running monthly rental has one: its tab
// of this year's, so none in January, when they are last year's.
bool NoLastMonthTab(benchmark::State& state) {
  if (QDate::currentDate().month() > 1) return false;
  state.SkipWithError("in January last month's bills are in last year's tabs");
  return true;
}

void BM_BillingList(benchmark::State& state) {
  if (NoLastMonthTab(state)) return;
  OpenedList<frmRenterCharge>().TabControl->SetTab(QDate::currentDate().month() - 1);
  SearchAgain<frmRenterCharge>(state);
}

// The billing list's columns and joins, for the whole read and the page.
#define MONEY_BILL_COLUMNS                                                                                          \
  "SELECT P.RentKey, substr(C.ReqMonth, 1, 4) || '년 ' || substr(C.ReqMonth, 5, 2) || '월', P.CustCd, P.RentCd, "  \
  "S.CodeNm, C.PayStatus, G.GoodNm, "                                                                               \
  "CASE WHEN COALESCE(P.RentCnt, 1) > 1 THEN CAST(P.RentCnt AS TEXT) || '개' ELSE '단품' END, "                     \
  "B.CustNm, B.JuminNo, B.TelNo, P.RentAmt, C.PaidDt, CASE WHEN C.PayStatus = '1' THEN 0 ELSE C.PaidAmt END, "      \
  "W.CodeNm, B.PayDt, COALESCE(K.Value1, ''), B.DepositNm, B.PayJuminNo, B.AccountNo, A.AgentNm, C.Remark, "        \
  "C.OrderPayID, C.PaidAmt "
#define MONEY_BILL_FROM "FROM OrderPayment C JOIN RentOrder P ON P.RentKey = C.RentKey "
#define MONEY_BILL_CUSTOMER "LEFT JOIN Customer B ON B.CustCd = P.CustCd "
#define MONEY_BILL_NAMES                                                                                            \
  "LEFT JOIN SysCode S ON S.CodeGroup = '18' AND S.Code = C.PayStatus "                                             \
  "LEFT JOIN SysCode W ON W.CodeGroup = '19' AND W.Code = B.PayType LEFT JOIN Good_Sub G ON G.GoodCd = P.RGoodCd "  \
  "LEFT JOIN BasicCode K ON K.BasicCd = B.BankCd LEFT JOIN Agent A ON A.AgentCd = P.InAgentCd "
#define MONEY_BILL_MONTH "WHERE C.ReqMonth = ?1 AND P.RType = '1' AND P.RStatus NOT IN ('0', '4') "
const char* const kRefBilling = MONEY_BILL_COLUMNS MONEY_BILL_FROM MONEY_BILL_CUSTOMER MONEY_BILL_NAMES MONEY_BILL_MONTH
    "ORDER BY C.ReqMonth, B.CustNm, P.InAgentCd";

void BM_BillingHandWritten(benchmark::State& state) {
  if (NoLastMonthTab(state)) return;
  const QByteArray month = FirstOfMonth().addMonths(-1).toString(QStringLiteral("yyyyMM")).toUtf8();
  SummedByKind(state, kRefBilling, {month}, 5, 23,
               "kept raw connection: the month's bills by their month's index, joined, sums by kind");
}

// The same as the list pages it: the month's bills counted and summed by kind
// off the month's index, then thirty chosen and sorted before the names.
void BM_BillingPageHandWritten(benchmark::State& state) {
  if (NoLastMonthTab(state)) return;
  const QByteArray month = FirstOfMonth().addMonths(-1).toString(QStringLiteral("yyyyMM")).toUtf8();
  PagedByHand(state, "SELECT COUNT(*), C.PayStatus, SUM(C.PaidAmt) " MONEY_BILL_FROM MONEY_BILL_MONTH "GROUP BY C.PayStatus",
              MONEY_BILL_COLUMNS MONEY_BILL_FROM MONEY_BILL_CUSTOMER MONEY_BILL_NAMES
              "WHERE C.OrderPayID IN (SELECT C.OrderPayID " MONEY_BILL_FROM MONEY_BILL_CUSTOMER MONEY_BILL_MONTH
              "ORDER BY B.CustNm, P.InAgentCd, C.OrderPayID LIMIT 30) ORDER BY B.CustNm, P.InAgentCd, C.OrderPayID",
              {month}, "kept raw connection: counts and sums by kind off the month's index, then 30 bills sorted, joined",
              // The month's bills gathered first: the server's planner, which
              // takes a monthly rental to have few bills in a month, would
              // walk the monthly rentals in the customers' order instead.
              "WITH M AS MATERIALIZED (SELECT C.OrderPayID, B.CustNm, P.InAgentCd " MONEY_BILL_FROM MONEY_BILL_CUSTOMER
              MONEY_BILL_MONTH ") " MONEY_BILL_COLUMNS "FROM (SELECT M.OrderPayID FROM M ORDER BY M.CustNm, M.InAgentCd, "
              "M.OrderPayID LIMIT 30) AS Pg JOIN OrderPayment C ON C.OrderPayID = Pg.OrderPayID JOIN RentOrder P ON "
              "P.RentKey = C.RentKey " MONEY_BILL_CUSTOMER MONEY_BILL_NAMES "ORDER BY B.CustNm, P.InAgentCd, C.OrderPayID");
}

qint64 MoneyScalar(const char* sql, const QList<QByteArray>& texts = {}) {
  if (bench::OnServer()) return ServerRun(sql, texts);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(MoneyRaw(), sql, -1, &st, nullptr);
  for (int i = 0; i < texts.size(); ++i) sqlite3_bind_text(st, i + 1, texts[i].constData(), -1, SQLITE_STATIC);
  const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  return n;
}

// The last payment row before a run: the run's bills come after it.
qint64 LastPaymentKey() { return MoneyScalar("SELECT COALESCE(MAX(OrderPayID), 0) FROM OrderPayment"); }

// Takes back the bills of this month written after the payment `last`, and
// what they added to their customers' totals, so that every run bills the
// same rentals and the file stays as it was made; the next run starts once
// the checkpoints of both are done, as after a user's pause.
qint64 TakeBillsBack(qint64 last) {
  const QByteArray month = ThisMonth(), after = QByteArray::number(last);
  const char* const runBills = "FROM OrderPayment P WHERE P.ReqMonth = ?1 AND P.PayStatus = '1' AND P.OrderPayID > ?2";
  const qint64 bills = MoneyScalar(QByteArray("SELECT COUNT(*) ").append(runBills).constData(), {month, after});
  MoneyExec("BEGIN IMMEDIATE");
  // The server runs a correlated sum once per customer over the month's
  // bills; there each customer's share is summed once instead.
  if (bench::OnServer())
    MoneyExec(QByteArray("UPDATE Customer SET T_DelayAmt = T_DelayAmt - B.Amt FROM (SELECT P.CustCd, SUM(P.PaidAmt) AS Amt ")
                  .append(runBills)
                  .append(" GROUP BY P.CustCd) AS B WHERE Customer.CustCd = B.CustCd")
                  .constData(),
              {month, after});
  else
    MoneyExec(QByteArray("UPDATE Customer SET T_DelayAmt = T_DelayAmt - (SELECT SUM(P.PaidAmt) ")
                  .append(runBills)
                  .append(" AND P.CustCd = Customer.CustCd) WHERE CustCd IN (SELECT P.CustCd ")
                  .append(runBills)
                  .append(")")
                  .constData(),
              {month, after});
  MoneyExec(QByteArray("DELETE FROM OrderPayment WHERE OrderPayID IN (SELECT P.OrderPayID ").append(runBills).append(")").constData(),
            {month, after});
  MoneyExec("COMMIT");
  adodb::WaitForCheckpoints();
  return bills;
}

// The dialog as a user runs it: it opens on this month, lists the targets
// (all ticked) and writes their bills; its message is answered.
void BM_BillGeneration(benchmark::State& state) {
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_moneyPath;
  }
  // An open billing list would be searched again after the run.
  if (Form* list = forms::Find("frmRenterCharge")) list->Unload();
  qint64 bills = 0;
  quint64 sent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const qint64 last = LastPaymentKey();
    const quint64 before = adodb::StatementsSent();
    state.ResumeTiming();
    auto& d = forms::Get<dlgUpdatePay_Target>();
    d.Load();
    d.BtnSerch_Click();
    d.BtnFunc_Click(0);
    state.PauseTiming();
    sent += adodb::StatementsSent() - before;
    bills = TakeBillsBack(last);
    state.ResumeTiming();
  }
  bench::CountStatements(state, sent);
  state.counters["bills"] = double(bills);
}

const char* const kBillableWhere =
    "R.RType = '1' AND R.RStatus = '1' AND COALESCE(R.RentAmt, 0) > 0 "
    "AND substr(R.S_Dt, 1, 4) || substr(R.S_Dt, 6, 2) <= ?1 "
    "AND (COALESCE(R.E_Dt, '') = '' OR substr(R.E_Dt, 1, 4) || substr(R.E_Dt, 6, 2) >= ?1) "
    "AND NOT EXISTS (SELECT 1 FROM OrderPayment B WHERE B.RentKey = R.RentKey AND B.ReqMonth = ?1 "
    "AND B.PayStatus IN ('0', '1'))";

// Runs `sql` once with `keys` bound to its markers, in order.
void MoneyExecKeys(const QByteArray& sql, const std::vector<qint64>& keys) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(MoneyRaw(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bench_money: %s\n", sqlite3_errmsg(MoneyRaw()));
    return;
  }
  for (size_t i = 0; i < keys.size(); ++i) sqlite3_bind_int64(st, int(i) + 1, keys[i]);
  if (sqlite3_step(st) != SQLITE_DONE) std::fprintf(stderr, "bench_money: %s\n", sqlite3_errmsg(MoneyRaw()));
  sqlite3_finalize(st);
}

// The day rows of `keys`' orders (SalesOrderDayRows: the order, the day
// row's key of basis, day, status and branch, then its figures), `sign`
// times each added up per day row in `sums`.
struct DayRowSums {
  int figures = 0;
  QHash<QByteArray, std::vector<qint64>> sums;
};
void AddDayRows(DayRowSums& into, const QByteArray& sql, const std::vector<qint64>& keys, int sign) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(MoneyRaw(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bench_money: %s\n", sqlite3_errmsg(MoneyRaw()));
    return;
  }
  for (size_t i = 0; i < keys.size(); ++i) sqlite3_bind_int64(st, int(i) + 1, keys[i]);
  into.figures = sqlite3_column_count(st) - 5;
  QByteArray key;
  while (sqlite3_step(st) == SQLITE_ROW) {
    key.clear();
    for (int c = 1; c <= 4; ++c)
      key.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).append('\x1f');
    std::vector<qint64>& sums = into.sums[key];
    if (sums.empty()) sums.assign(size_t(into.figures), 0);
    for (int f = 0; f < into.figures; ++f) sums[size_t(f)] += sign * sqlite3_column_int64(st, 5 + f);
  }
  sqlite3_finalize(st);
}

// The sales sums of the billed orders brought up to date by hand. An unpaid
// bill adds its amount to its order's owed amount, on the order's row and on
// each of its day rows of the order's own figures (by return, start, first
// paid day, first settlement month), and moves its last settlement month:
// those orders' rows are updated by one statement and their day rows' changes
// added up from the bills' own rows. The orders whose first settlement month
// the bill moves are counted afresh, a thousand orders a statement (their
// keys bound as a list, which the engine carries into the sums' views): the
// old day rows taken out and the new put in. The changes, added up per day
// row, are kept and added to the day sums once.
void RecountBilledSalesByHand(const QByteArray& month, const QByteArray& stamp) {
  constexpr size_t kAtOnce = 1000;
  const char* const runBills = "FROM OrderPayment P WHERE P.ReqMonth = ?1 AND P.PayStatus = '1' AND P.RegDt = ?2";
  DayRowSums changes;
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(MoneyRaw(), "SELECT * FROM SalesOrderDayRows WHERE 1 = 0", -1, &st, nullptr);
    changes.figures = sqlite3_column_count(st) - 5;
    sqlite3_finalize(st);
  }
  // TotalDelayAmt, after N, TotalCnt, TotalAmt and TotalPayAmt.
  constexpr int kOwedFigure = 4;
  std::vector<qint64> billed;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(MoneyRaw(),
                     QByteArray("SELECT S.RentKey, S.FirstReqMonth, S.RStatus, S.AgentCd, S.E_Dt, S.S_Dt, "
                                "S.FirstPaidDt, P.PaidAmt FROM OrderPayment P JOIN SalesOrderSums S ON S.RentKey = "
                                "P.RentKey WHERE P.ReqMonth = ?1 AND P.PayStatus = '1' AND P.RegDt = ?2 ORDER BY S.RentKey")
                         .constData(),
                     -1, &rows, nullptr);
  sqlite3_bind_text(rows, 1, month.constData(), int(month.size()), SQLITE_STATIC);
  sqlite3_bind_text(rows, 2, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
  QByteArray key;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const char* first = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    if (first == nullptr || qstrcmp(first, month.constData()) > 0) {
      billed.push_back(sqlite3_column_int64(rows, 0));
      continue;
    }
    const qint64 amount = sqlite3_column_int64(rows, 7);
    static const char* const kBases[4] = {"E", "S", "P", "M"};
    for (int b = 0; b < 4; ++b) {
      const int c = b == 3 ? 1 : 4 + b;
      if (sqlite3_column_type(rows, c) == SQLITE_NULL) continue;
      key = QByteArray(kBases[b]).append('\x1f');
      key.append(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)), sqlite3_column_bytes(rows, c)).append('\x1f');
      key.append(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)), sqlite3_column_bytes(rows, 2)).append('\x1f');
      key.append(reinterpret_cast<const char*>(sqlite3_column_text(rows, 3)), sqlite3_column_bytes(rows, 3)).append('\x1f');
      std::vector<qint64>& sums = changes.sums[key];
      if (sums.empty()) sums.assign(size_t(changes.figures), 0);
      sums[kOwedFigure] += amount;
    }
  }
  sqlite3_finalize(rows);
  // Before the recount below gives the others their first month.
  MoneyExec(QByteArray("UPDATE SalesOrderSums SET TotalDelayAmt = TotalDelayAmt + COALESCE((SELECT SUM(P.PaidAmt) ")
                .append(runBills)
                .append(" AND P.RentKey = SalesOrderSums.RentKey), 0), LastReqMonth = CASE WHEN LastReqMonth < ?1 "
                        "THEN ?1 ELSE LastReqMonth END WHERE FirstReqMonth <= ?1 AND RentKey IN (SELECT P.RentKey ")
                .append(runBills)
                .append(")")
                .constData(),
            {month, stamp});
  for (size_t from = 0; from < billed.size(); from += kAtOnce) {
    const std::vector<qint64> keys(billed.begin() + qsizetype(from),
                                   billed.begin() + qsizetype(std::min(billed.size(), from + kAtOnce)));
    QByteArray in("?");
    for (size_t i = 1; i < keys.size(); ++i) in.append(",?");
    const QByteArray where = " WHERE RentKey IN (" + in + ")";
    const QByteArray dayRows = "SELECT * FROM SalesOrderDayRows" + where + " AND Basis IN ('E', 'S', 'P', 'M')";
    AddDayRows(changes, dayRows, keys, -1);
    MoneyExecKeys("DELETE FROM SalesOrderSums" + where, keys);
    MoneyExecKeys("INSERT INTO SalesOrderSums SELECT * FROM SalesOrderSumsSource" + where, keys);
    AddDayRows(changes, dayRows, keys, 1);
  }
  // One prepared insert of a row, run for each day row that changes; a day
  // row whose owed amount alone changes (its orders stay in it) is updated
  // in place by one prepared update, in key order, instead.
  QByteArray marks("0, 1, 0, ?, ?, ?, ?");
  for (int f = 0; f < changes.figures; ++f) marks.append(", ?");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(MoneyRaw(), QByteArray("INSERT INTO SalesDayChange VALUES (" + marks + ")").constData(), -1, &st,
                     nullptr);
  sqlite3_stmt* owed = nullptr;
  sqlite3_prepare_v2(MoneyRaw(),
                     "UPDATE SalesDaySums SET TotalDelayAmt = TotalDelayAmt + ?5 WHERE Basis = ?1 AND Dt = ?2 "
                     "AND RStatus = ?3 AND AgentCd = ?4",
                     -1, &owed, nullptr);
  QList<QByteArray> keys = changes.sums.keys();
  std::sort(keys.begin(), keys.end());
  for (const QByteArray& key : keys) {
    const std::vector<qint64>& sums = changes.sums[key];
    if (std::all_of(sums.begin(), sums.end(), [](qint64 v) { return v == 0; })) continue;
    const bool owedOnly = std::all_of(sums.begin(), sums.end(), [&](const qint64& v) {
      return v == 0 || &v - sums.data() == kOwedFigure;
    });
    sqlite3_stmt* row = owedOnly ? owed : st;
    const QList<QByteArray> parts = key.split('\x1f');
    for (int c = 0; c < 4; ++c) sqlite3_bind_text(row, c + 1, parts[c].constData(), int(parts[c].size()), SQLITE_STATIC);
    sqlite3_bind_int64(row, 4, parts[3].toLongLong());
    if (owedOnly) sqlite3_bind_int64(row, 5, sums[kOwedFigure]);
    else
      for (size_t f = 0; f < sums.size(); ++f) sqlite3_bind_int64(row, int(f) + 5, sums[f]);
    sqlite3_step(row);
    sqlite3_reset(row);
  }
  sqlite3_finalize(owed);
  sqlite3_finalize(st);
  MoneyExec("INSERT INTO SalesDayApply (Txid) VALUES (0)");
}

// The run's unpaid bills, as the statements below name them.
#define MONEY_RUN_BILLS "FROM OrderPayment P WHERE P.ReqMonth = $1 AND P.PayStatus = '1' AND P.RegDt = $2"

// The bill run by hand on the server, a statement for each step whatever the
// number of bills: the targets read, then in one transaction the bills by
// one INSERT ... SELECT with the per-row sums held, the orders' billed sums
// by one UPDATE; the orders' sales sums as the file's reference brings them
// up to date (the owed amount of each day row of an order billed after its
// first settlement month by one INSERT of change rows, its sums' row by one
// UPDATE, and the others recounted together by the schema's function); the
// customers' totals by one UPDATE; the day sums get the changes at the commit.
void ServerBillRun(benchmark::State& state, const QByteArray& targets, const QByteArray& bill, const char* totals) {
  const QByteArray month = ThisMonth();
  const QByteArray stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
  bench::KeptServer pg;
  pg.Prepare("targets", bench::ServerSql(targets).constData());
  pg.Prepare("hold", "INSERT INTO PaymentSumsHeld (Held) VALUES (1)");
  // The month and the stamp go into the bills and into the conditions: typed once.
  pg.Prepare("bills", bench::ServerSql(bill).replace("$1", "$1::text").replace("$2", "$2::text").constData());
  pg.Prepare("billed", "UPDATE RentOrder SET BilledAmt = BilledAmt + COALESCE(RentAmt, 0) WHERE RentKey IN "
                       "(SELECT P.RentKey " MONEY_RUN_BILLS ")");
  pg.Prepare("dayRows",
             "INSERT INTO SalesDayChange (Txid, Sign, RentKey, Basis, Dt, RStatus, AgentCd, N, TotalCnt, TotalAmt, "
             "TotalPayAmt, TotalDelayAmt, TotalVatAmt, SgCheckCnt0, SgCheckCnt1, SgCheckCnt2, SgCheckCnt3, SgCheckCnt4, "
             "SgCheckAmt0, SgCheckAmt1, SgCheckAmt2, SgCheckAmt3, SgCheckAmt4, AddAmt0, AddAmt1, AddAmt2, AddAmt3, "
             "AddAmt4, AddAmt5, TotalRentAmt, RateAmt, OverMoneyAmt, TotalBackAmt, TPaidAmt9, TEtcAmt) "
             "SELECT txid_current(), 1, S.RentKey, B.Basis, B.Dt, S.RStatus, S.AgentCd, 0, 0, 0, 0, P.PaidAmt, "
             "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM (SELECT P.RentKey, P.PaidAmt " MONEY_RUN_BILLS
             ") AS P JOIN SalesOrderSums S ON S.RentKey = P.RentKey CROSS JOIN LATERAL "
             "(VALUES ('E', S.E_Dt), ('S', S.S_Dt), ('P', S.FirstPaidDt), ('M', S.FirstReqMonth)) AS B (Basis, Dt) "
             "WHERE S.FirstReqMonth <= $1 AND B.Dt IS NOT NULL");
  pg.Prepare("orderSums",
             "UPDATE SalesOrderSums S SET TotalDelayAmt = S.TotalDelayAmt + P.PaidAmt, LastReqMonth = CASE WHEN "
             "S.LastReqMonth < $1 THEN $1 ELSE S.LastReqMonth END FROM (SELECT P.RentKey, P.PaidAmt " MONEY_RUN_BILLS
             ") AS P WHERE S.RentKey = P.RentKey AND S.FirstReqMonth <= $1");
  pg.Prepare("recount",
             "SELECT sales_recount_keys(ARRAY(SELECT P.RentKey FROM OrderPayment P LEFT JOIN SalesOrderSums S ON "
             "S.RentKey = P.RentKey WHERE P.ReqMonth = $1 AND P.PayStatus = '1' AND P.RegDt = $2 AND "
             "(S.FirstReqMonth IS NULL OR S.FirstReqMonth > $1) ORDER BY P.RentKey))");
  pg.Prepare("release", "DELETE FROM PaymentSumsHeld");
  pg.Prepare("totals", bench::ServerSql(totals).constData());
  if (!pg.Ok()) state.SkipWithError(pg.Error());
  qint64 chars = 0, bills = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const qint64 last = LastPaymentKey();
    state.ResumeTiming();
    chars += pg.Read("targets", {month});
    bool ok = pg.Exec("BEGIN") && pg.Read("hold") >= 0 && pg.Read("bills", {month, stamp}) >= 0 &&
              pg.Read("billed", {month, stamp}) >= 0 && pg.Read("dayRows", {month, stamp}) >= 0 &&
              pg.Read("orderSums", {month, stamp}) >= 0 && pg.Read("recount", {month, stamp}) >= 0 &&
              pg.Read("release") >= 0 && pg.Read("totals", {month, stamp}) >= 0;
    ok = ok && pg.Exec("COMMIT");
    if (!ok) {
      pg.Exec("ROLLBACK");
      state.SkipWithError("the hand-written bill run failed");
      break;
    }
    state.PauseTiming();
    bills = TakeBillsBack(last);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(chars);
  bench::CountStatements(state, pg.Statements());
  state.counters["bills"] = double(bills);
  state.SetLabel("libpq, kept connection, statements prepared once: targets read, then one transaction of one "
                 "INSERT ... SELECT of the bills with the per-row sums held, one UPDATE of the orders' billed sums, "
                 "their day rows' owed amounts by one INSERT of changes and their sums' rows by one UPDATE, the "
                 "first bills' orders recounted together, one UPDATE adding the bills to their customers");
}

void BM_BillGenerationHandWritten(benchmark::State& state) {
  const QByteArray month = ThisMonth();
  const QByteArray stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
  const QString targets = QStringLiteral(
      "SELECT R.RentKey, R.CustCd, C.CustNm, C.JuminNo, C.PayDt, R.RentAmt, W.CodeNm, COALESCE(K.Value1, ''), "
      "C.DepositNm, C.PayJuminNo, C.AccountNo FROM RentOrder R LEFT JOIN Customer C ON C.CustCd = R.CustCd "
      "LEFT JOIN SysCode W ON W.CodeGroup = '19' AND W.Code = C.PayType LEFT JOIN BasicCode K ON K.BasicCd = C.BankCd "
      "WHERE %1 ORDER BY C.CustNm, R.RentKey").arg(QLatin1String(kBillableWhere));
  const QString bill = QStringLiteral(
      "INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PayType, PaidAmt, AdminCd, RegDt, TaxStatus) "
      "SELECT R.RentKey, R.CustCd, '1', ?1, 2, R.RentAmt, 0, ?2, '0' FROM RentOrder R WHERE %1")
                           .arg(QLatin1String(kBillableWhere));
  // The billed customers' totals: each bill adds its amount to what its
  // customer owes.
  const char* totals =
      "UPDATE Customer SET T_DelayAmt = COALESCE(Customer.T_DelayAmt, 0) + B.Amt FROM (SELECT CustCd, "
      "SUM(PaidAmt) AS Amt FROM OrderPayment WHERE ReqMonth = ?1 AND PayStatus = '1' AND RegDt = ?2 "
      "GROUP BY CustCd) AS B WHERE Customer.CustCd = B.CustCd";
  qint64 chars = 0, bills = 0;
  const QByteArray targetSql = targets.toUtf8(), billSql = bill.toUtf8();
  if (bench::OnServer()) return ServerBillRun(state, targetSql, billSql, totals);
  for (auto _ : state) {
    state.PauseTiming();
    const qint64 last = LastPaymentKey();
    state.ResumeTiming();
    MoneyRows(targetSql.constData(), {month}, &chars, [](sqlite3_stmt*) {});
    MoneyExec("BEGIN IMMEDIATE");
    // The per-row sums of the bills are held; the orders' sums and sales
    // sums are brought up to date by set, as the schema's hold expects.
    MoneyExec("INSERT INTO PaymentSumsHeld (Held) VALUES (1)");
    MoneyExec(billSql.constData(), {month, stamp});
    MoneyExec("UPDATE RentOrder SET BilledAmt = BilledAmt + COALESCE(RentAmt, 0) WHERE RentKey IN "
              "(SELECT RentKey FROM OrderPayment WHERE ReqMonth = ?1 AND PayStatus = '1' AND RegDt = ?2)",
              {month, stamp});
    RecountBilledSalesByHand(month, stamp);
    MoneyExec("DELETE FROM PaymentSumsHeld");
    MoneyExec(totals, {month, stamp});
    MoneyExec("COMMIT");
    state.PauseTiming();
    bills = TakeBillsBack(last);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(chars);
  state.counters["bills"] = double(bills);
  state.SetLabel("kept raw connection: targets read, one INSERT ... SELECT with the per-row sums held, the orders' "
                 "billed sums by one UPDATE, their sales rows by one UPDATE and their day changes added up per day "
                 "row from the bills (first bills recounted; a day row whose owed amount alone changes updated in place), "
                 "one UPDATE adding the bills to their customers");
}

// --- the arrears list --------------------------------------------------------------------

void BM_ArrearsList(benchmark::State& state) { SearchAgain<frmRenterDelay>(state); }

#define MONEY_OWED                                                                                        \
  "(CASE WHEN R.RStatus = '4' THEN 0 WHEN R.RType IN ('1', '2') THEN R.BilledAmt "                         \
  "ELSE COALESCE(R.RentToTalAmt, 0) - R.NetPaidAmt END)"
// Every owing order with its columns and joins, largest first.
#define MONEY_ARREARS_ROWS \
    "SELECT R.RentKey, R.CustCd, '', R.RentCd, K.CodeNm, G.GoodNm, " \
    "CASE WHEN COALESCE(R.RentCnt, 1) > 1 THEN CAST(R.RentCnt AS TEXT) || '개' ELSE '단품' END, " \
    "COALESCE(R.S_Dt, '') || ' ~ ' || COALESCE(R.E_Dt, ''), C.CustNm, C.CorpNm, C.JuminNo, " \
    "COALESCE(R.RentToTalAmt, 0), R.NetPaidAmt, " \
    "(SELECT COUNT(*) FROM OrderPayment P WHERE P.RentKey = R.RentKey AND P.PayStatus = '1'), " MONEY_OWED ", " \
    "L.Value1, C.TelNo, C.HPhoneNo, R.PayDting, R.PayDtRemark, A.AgentNm, R.Remark " \
    "FROM RentOrder R LEFT JOIN Customer C ON C.CustCd = R.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = R.RGoodCd " \
    "LEFT JOIN SysCode K ON K.CodeGroup = '10' AND K.Code = R.RType LEFT JOIN BasicCode L ON L.BasicCd = C.CustLevel " \
    "LEFT JOIN Agent A ON A.AgentCd = R.InAgentCd WHERE " MONEY_OWED " > 0 " \
    "ORDER BY " MONEY_OWED " DESC, R.InAgentCd, R.RentKey"
const char* const kRefArrears = MONEY_ARREARS_ROWS;

void BM_ArrearsHandWritten(benchmark::State& state) {
  if (bench::OnServer()) return bench::ServerReads(state, {{kRefArrears, {}}}, "every owing order, sorted");
  qint64 chars = 0, rows = 0, owed = 0;
  for (auto _ : state) {
    rows = MoneyRows(kRefArrears, {}, &chars, [&](sqlite3_stmt* st) { owed += sqlite3_column_int64(st, 14); });
  }
  benchmark::DoNotOptimize(chars + owed);
  state.counters["rows"] = double(rows);
  state.SetLabel("kept raw connection: every order by the owed rule, bills counted by the payments' index, sorted");
}

// The same as the list pages it: the owing orders counted and their amounts
// and unpaid bills summed, then thirty by the owed rule's index, joined.
void BM_ArrearsPageHandWritten(benchmark::State& state) {
  PagedByHand(state,
              "SELECT COUNT(*), SUM(R.NetPaidAmt + " MONEY_OWED "), SUM(R.NetPaidAmt), "
              "SUM(CASE WHEN R.BilledAmt > 0 THEN (SELECT COUNT(*) FROM OrderPayment P WHERE P.RentKey = R.RentKey "
              "AND P.PayStatus = '1') END), SUM(" MONEY_OWED ") FROM RentOrder R WHERE " MONEY_OWED " > 0",
              MONEY_ARREARS_ROWS " LIMIT 30", {},
              "kept raw connection: count and sums of the owing orders by the owed rule's index, then 30 of them, joined");
}

// --- the trade ledger and the tax invoice list --------------------------------------------

void BM_TradeLedger(benchmark::State& state) { SearchAgain<frmCompanyTrade>(state); }

const char* const kRefTrades =
    "SELECT T.CTradeCd, CASE WHEN T.TradeType = '0' THEN '매출' ELSE '매입' END, T.TradeDt, C.CorpNm, C.OwnRegNo, "
    "COALESCE(K.Value1, ''), T.UnitAmt, T.TSize, T.TCnt, T.TUnit, T.TAmt, T.TVAmt, T.InAmt, "
    "COALESCE(T.TAmt, 0) - COALESCE(T.InAmt, 0), COALESCE(A.AgentNm, '본사'), T.TradeRemark, R.AdminNm, T.RegDt, "
    "U.AdminNm, T.UpdateDt, T.CashCode, T.TradeType FROM CompanyTrade T LEFT JOIN Company C ON C.CorpCd = T.CorpCd "
    "LEFT JOIN BasicCode K ON K.BasicCd = T.TradeCd LEFT JOIN Agent A ON A.AgentCd = T.AgentCd "
    "LEFT JOIN Admin R ON R.AdminCd = T.AdminCd LEFT JOIN Admin U ON U.AdminCd = T.UpdateAdminCd "
    "WHERE T.TradeDt >= ?1 AND T.TradeDt < ?2 ORDER BY T.TradeDt DESC, T.CTradeCd DESC";

// This month's rows of `sql` (its two texts the first day and the day after
// today), with the three amounts from column `firstSum` on summed.
void ThisMonthSummed(benchmark::State& state, const char* sql, int firstSum, const char* label) {
  const QByteArray from = MoneyDay(FirstOfMonth()), until = MoneyDay(QDate::currentDate().addDays(1));
  if (bench::OnServer()) return bench::ServerReads(state, {{sql, {from, until}}}, label);
  qint64 chars = 0, rows = 0, sums[3] = {0, 0, 0};
  for (auto _ : state) {
    rows = MoneyRows(sql, {from, until}, &chars, [&](sqlite3_stmt* st) {
      for (int k = 0; k < 3; ++k) sums[k] += sqlite3_column_int64(st, firstSum + k);
    });
  }
  benchmark::DoNotOptimize(chars + sums[0]);
  state.counters["rows"] = double(rows);
  state.SetLabel(label);
}

void BM_TradesHandWritten(benchmark::State& state) {
  ThisMonthSummed(state, kRefTrades, 10, "kept raw connection: the month's trades by the trade day's index, joined, summed");
}

void BM_TaxInvoiceList(benchmark::State& state) { SearchAgain<frmTaxReport>(state); }

const char* const kRefTaxes =
    "SELECT CASE WHEN T.BookNo IS NULL THEN '' ELSE substr(T.BookNo, 1, 4) || '-' || "
    "CAST(CAST(substr(T.BookNo, length(T.BookNo) - 3, 4) AS INTEGER) AS VARCHAR(10)) || '-' || "
    "CAST(CAST(T.IndexNo AS INTEGER) AS VARCHAR(10)) END, COALESCE(E.CodeNm, ''), 0, T.TMakeDt, T.Tar_CorpNm, "
    "T.Tar_OwnRegNo, T.Tar_RePreNm, T.Tar_HTelNo, COALESCE(S.TaxSubDtNm, ''), T.PutAmt, T.PutVatAmt, T.PutTAmt, "
    "CASE WHEN T.TPutType = '0' THEN '청구' ELSE '영수' END, T.ETaxNo, COALESCE(A.AgentNm, '본사'), T.Tar_StraffNm, "
    "T.Tar_Email, T.Remark, R.AdminNm, T.RegDt, U.AdminNm, T.UpdateDt, T.TMakeType, T.TaxCd FROM TaxMst T "
    "LEFT JOIN TaxSub S ON S.TaxCd = T.TaxCd AND S.TaxSortIndex = 1 "
    "LEFT JOIN TaxCode E ON E.CodeGroup = '77' AND E.Code = T.E_Tax_Status LEFT JOIN Agent A ON A.AgentCd = T.AgentCd "
    "LEFT JOIN Admin R ON R.AdminCd = T.AdminCd LEFT JOIN Admin U ON U.AdminCd = T.UpdateAdminCd "
    "WHERE T.TMakeDt >= ?1 AND T.TMakeDt < ?2 AND T.TMakeType = '1' ORDER BY T.TMakeDt DESC, T.RegDt DESC";

void BM_TaxesHandWritten(benchmark::State& state) {
  ThisMonthSummed(state, kRefTaxes, 9,
                  "kept raw connection: the month's sales invoices by the issue day's index, first line joined");
}

BENCHMARK(BM_PaymentsList)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentsHandWritten)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentsPageHandWritten)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillingList)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillingHandWritten)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillingPageHandWritten)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillGeneration)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillGenerationHandWritten)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrearsList)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrearsHandWritten)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrearsPageHandWritten)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeLedger)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradesHandWritten)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaxInvoiceList)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaxesHandWritten)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_moneyPath = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_money");
  if (g_moneyPath.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_moneyPath, QStringLiteral("bench"), "bench_money")) return 1;
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  // Message boxes are answered (the bill generation's report of success);
  // anything else unexpected is said on the way.
  testhooks::Install([](const QString& what) { std::fprintf(stderr, "bench_money: %s\n", qPrintable(what)); });
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* name : {"frmRenterPayment", "frmRenterCharge", "frmRenterDelay", "frmCompanyTrade", "frmTaxReport"})
    if (Form* f = forms::Find(name)) f->Unload();
  testhooks::Uninstall();
  DBCloseAll();
  adodb::ClosePool();
  if (bench::OnServer()) PQfinish(MoneyServer());
  else sqlite3_close(MoneyRaw());
  return 0;
}
