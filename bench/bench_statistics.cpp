// Sales by group for a year and for a month (the return basis, as the window
// opens), by branch and by goods name, on ten years of orders: the window's
// own search (member list, grid layout, the sales-measures query with each
// order counted once, the sale and repair revenue, the fill, the totals and
// the panels), beside the same figures under the same counting rules written
// by hand on a kept raw SQLite connection with its statements prepared once.
//
//   bench_statistics [--db PATH]   (without --db, bench.db beside the program,
//                                   bench-x2.db at MARROWBY_BENCH_SCALE=2)
// Arguments of each case: the group key (0 branch, 1 goods name) and the tab
// (0 the whole of last year, 6 its June).
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "ServerBench.h"
#include "TextTableModel.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "statistics/dlgRentSumList.h"
#include "statistics/frmRentDayCodeSum.h"
#include "statistics/frmRentDaybyDaySum.h"
#include "statistics/frmRentMonthSum.h"
#include "statistics/frmRentSum.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QTabBar>
#include <QComboBox>
#include <array>
#include <vector>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times the statistics windows' searches against the same figures read by hand, on the database
// whose path main puts here first. A window is given its kind, loaded and moved to its period and
// tab, and then only the search click is timed; the detail dialog is instead opened and closed in
// each pass. The references prepare their statements once on a raw connection and time the
// reading. Their SQL shares macros for the counting rules, which GoodsNameSums repeats in C++, so
// a change to one has to be made in the other.
QString g_statPath;

// Last year is complete whatever the day of the run. The references take their year from here,
// while the windows are moved there by their own buttons, so both have to start from today's date.
int StatBenchYear() { return QDate::currentDate().year() - 1; }

void BM_GroupSalesWindow(benchmark::State& state) {
  if (bench::FileOnly(state)) return;
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_statPath;
  auto& w = forms::Get<frmRentSum>();
  // The kind is set before Load and the search comes last, so the window is built for the group
  // key under measure.
  w.gType = qint16(state.range(0));
  w.Load();
  w.Activate();
  w.BtnMoveMonth_Click(0);  // last year
  {
    // With its signals blocked the tab control tells no one of the change, so choosing the tab
    // starts no work of its own and the clicks in the timed loop do the searching.
    w.TabControl->blockSignals(true);
    w.TabControl->setCurrentIndex(int(state.range(1)));
    w.TabControl->blockSignals(false);
  }
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  // The window's first panel goes to the console after the timing, so that a run shows which
  // figures were measured.
  std::printf("  %s: %s\n", qPrintable(w.Caption()), qPrintable(w.PlMain(0)->text()));
  w.Unload();
}

// The order's own figures: count, amount, owed by the one rule, VAT per
// order in whole won, the rental types, the other charges, rent, discount and
// overtime; the payment sums of each order from one grouped pass over the
// payments of the period's orders.
#define STAT_ORDER_FIGURES                                                                                          \
  "COUNT(*), SUM(COALESCE(A.RentToTalAmt, 0)), SUM(COALESCE(B.Paid, 0)), "                                          \
  "SUM(CASE WHEN A.RType IN ('1', '2') THEN A.BilledAmt ELSE COALESCE(A.RentToTalAmt, 0) - A.NetPaidAmt END), "     \
  "SUM(CASE A.RTaxType WHEN '1' THEN (COALESCE(A.RentToTalAmt, 0) + 5) / 10 "                                       \
  "WHEN '2' THEN COALESCE(A.RentToTalAmt, 0) - (10 * COALESCE(A.RentToTalAmt, 0) + 5) / 11 ELSE 0 END), "           \
  "SUM(A.RType = '0'), SUM(A.RType = '1'), SUM(A.RType = '2'), SUM(A.RType = '3'), SUM(A.RType = '4'), "            \
  "SUM(CASE WHEN A.RType = '0' THEN A.RentToTalAmt END), SUM(CASE WHEN A.RType = '1' THEN A.RentToTalAmt END), "    \
  "SUM(CASE WHEN A.RType = '2' THEN A.RentToTalAmt END), SUM(CASE WHEN A.RType = '3' THEN A.RentToTalAmt END), "    \
  "SUM(CASE WHEN A.RType = '4' THEN A.RentToTalAmt END), "                                                          \
  "SUM(CASE WHEN A.OrderAddChk0 = '1' THEN A.OrderAddAmt0 END), SUM(CASE WHEN A.OrderAddChk1 = '1' THEN A.OrderAddAmt1 END), " \
  "SUM(CASE WHEN A.OrderAddChk2 = '1' THEN A.OrderAddAmt2 END), SUM(CASE WHEN A.OrderAddChk3 = '1' THEN A.OrderAddAmt3 END), " \
  "SUM(CASE WHEN A.OrderAddChk4 = '1' THEN A.OrderAddAmt4 END), SUM(CASE WHEN A.OrderAddChk5 = '1' THEN A.OrderAddAmt5 END), " \
  "SUM(COALESCE(A.RentAmt, 0) - COALESCE(A.RateAmt, 0)), SUM(A.RateAmt), SUM(A.OverMoney), "                       \
  "SUM(COALESCE(B.Back, 0)), SUM(COALESCE(B.P9, 0)), SUM(COALESCE(B.PEtc, 0)) "

// The period is half open: June is bound as its 1st and the 1st of July, so no last day has to be
// worked out and neighbouring periods share no order. The dates are compared as text, which works
// because year, month and day stand in that order at full width. Queries that use this must call
// the order table A and bind the two ends as ?1 and ?2.
#define STAT_PERIOD "A.RStatus IN ('1', '2', '3') AND A.E_Dt >= ?1 AND A.E_Dt < ?2"

// The payments are summed to one row per order before the join. Joined directly, an order with
// three payments would give three rows, and its count and amount would be taken three times. The
// inner condition is the outer one again, so only payments of the period's orders are read. An
// order without payments has NULL here, which is why the figures wrap these sums in COALESCE.
// Status 0 goes to Paid, with types 9 and 3 to 7 also summed apart, and status 2 goes to Back.
#define STAT_PAYMENTS                                                                                          \
  "LEFT JOIN (SELECT P.RentKey, SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END) AS Paid, "          \
  "SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END) AS Back, "                                      \
  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END) AS P9, "                      \
  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END) AS PEtc "          \
  "FROM OrderPayment P WHERE P.RentKey IN (SELECT A.RentKey FROM RentOrder A WHERE " STAT_PERIOD ") "           \
  "GROUP BY P.RentKey) B ON B.RentKey = A.RentKey "

// NULLIF puts orders with branch 0 and orders with no branch in one group under a NULL key.
// Without it they would come out as two rows.
const char* const kStatBranchFigures =
    "SELECT NULLIF(A.RAgentCd, 0), " STAT_ORDER_FIGURES "FROM RentOrder A " STAT_PAYMENTS "WHERE " STAT_PERIOD
    " GROUP BY NULLIF(A.RAgentCd, 0)";
// The same goods-name figures summed by hand rather than grouped by SQLite,
// whose grouping sorts: each order's own values and each line's, then the
// items the period used named by one pass over the goods.
const char* const kStatGoodsOrderRows =
    "SELECT A.RGoodCd, A.RType, A.RTaxType, A.RentToTalAmt, A.BilledAmt, A.NetPaidAmt, A.RentAmt, A.RateAmt, "
    "A.OverMoney, A.OrderAddChk0, A.OrderAddChk1, A.OrderAddChk2, A.OrderAddChk3, A.OrderAddChk4, A.OrderAddChk5, "
    "A.OrderAddAmt0, A.OrderAddAmt1, A.OrderAddAmt2, A.OrderAddAmt3, A.OrderAddAmt4, A.OrderAddAmt5, "
    "B.Paid, B.Back, B.P9, B.PEtc FROM RentOrder A " STAT_PAYMENTS "WHERE " STAT_PERIOD;
// One row for each line, with the order's type beside it. The lines are read apart from the orders
// because an order with several lines would otherwise repeat its own amounts. Run reads these
// columns by position, so their order matters.
const char* const kStatGoodsLineRows =
    "SELECT AA.GoodCd, AA.GoodAmt, AA.GoodVat, A.RType FROM RentOrder A "
    "JOIN RentOrderSub AA ON AA.RentKey = A.RentKey WHERE " STAT_PERIOD;
// Read whole, once a pass, to turn item codes into names. Several codes may carry one name, and
// their figures are then added together.
const char* const kStatGoodsCodes = "SELECT GoodCd, GoodNm FROM Good_Sub";

// Sums the goods-name figures in three passes: orders into their leading item, lines into the item
// of each line, then the items into their names. The first two passes work by numeric code, so
// names are looked at only once per item and not once per row. The result is a reference to a
// member that the next Run clears, so a caller must finish with it before running again.
class GoodsNameSums {
 public:
  // The order figures' 27 columns, then the lines' amount, VAT and the
  // amounts by rental type.
  static constexpr int kOrder = 27, kCount = kOrder + 7;
  using Figures = std::array<qint64, kCount>;

  explicit GoodsNameSums(sqlite3* db) : orders_(db, kStatGoodsOrderRows), lines_(db, kStatGoodsLineRows),
                                        goods_(db, kStatGoodsCodes) {}
  // To be asked before Run, which steps the statements without looking for a failed prepare.
  bool Ok() const { return orders_.Ok() && lines_.Ok() && goods_.Ok(); }

  // By name as stored; "" for an unknown item or none.
  const QHash<QString, Figures>& Run(const QByteArray& from, const QByteArray& to) {
    // The containers are members and keep nothing from the last pass: figures left in them would
    // be added to the new ones.
    itemAt_.clear();
    items_.clear();
    byName_.clear();
    // Collects what belongs to no known item: rows without a code, and later the codes that the
    // goods table does not have. The braces set it to zero, which matters because it is only ever
    // added to.
    Figures none{};
    noneUsed_ = false;
    sqlite3_stmt* st = orders_.Get();
    Bind(st, from, to);
    while (sqlite3_step(st) == SQLITE_ROW) {
      // This reference may point into items_, which can move when the next new code is added. It
      // is good until the next call of Of and must not be kept over it.
      Figures& v = Of(st, none);
      const auto I = [st](int c) { return sqlite3_column_int64(st, c); };  // NULL reads 0, as COALESCE
      const char type = Char(st, 1), tax = Char(st, 2);
      const qint64 total = I(3);
      v[0] += 1;
      v[1] += total;
      v[2] += I(21);
      // Types 1 and 2 owe what was billed, the others their total less what was paid net. A type 0
      // order of 100,000 with 30,000 paid owes 70,000. It is the CASE of the SQL figures in C++.
      v[3] += type == '1' || type == '2' ? I(4) : total - I(5);
      // Tax type 1 adds a tenth, rounded to the nearest won: 12,345 gives 12,350 / 10 = 1,235.
      // Type 2 has the tax inside the total: 1,000 gives 10,005 / 11 = 909 net, and so 91 of tax.
      // Rounding is done for each order before summing, since rounding the sum would give another
      // figure.
      v[4] += tax == '1' ? (total + 5) / 10 : tax == '2' ? total - (10 * total + 5) / 11 : 0;
      if (type >= '0' && type <= '4') {
        // The digit picks the slot: type 3 counts in v[8] and adds its total to v[13]. Any other
        // type adds to the general figures alone.
        v[5 + type - '0'] += 1;
        v[10 + type - '0'] += total;
      }
      // The six flags are columns 9 to 14 and their amounts 15 to 20, which are also the slots
      // they are summed in. An amount whose flag is not 1 is left out, as in the SQL.
      for (int k = 0; k < 6; ++k)
        if (Char(st, 9 + k) == '1') v[15 + k] += I(15 + k);
      v[21] += I(6) - I(7);
      v[22] += I(7);
      v[23] += I(8);
      // Columns 22 to 24 are the money paid back and the two sums by payment type. They end the 27
      // order figures at slot 26.
      for (int k = 0; k < 3; ++k) v[24 + k] += I(22 + k);
    }
    sqlite3_reset(st);
    st = lines_.Get();
    Bind(st, from, to);
    while (sqlite3_step(st) == SQLITE_ROW) {
      Figures& v = Of(st, none);
      const qint64 amount = sqlite3_column_int64(st, 1);
      // The line figures follow the order figures: slot 27 is the amount, 28 the VAT and 29 to 33
      // the amount by type, so a line of a type 2 order also adds to slot 31.
      v[kOrder] += amount;
      v[kOrder + 1] += sqlite3_column_int64(st, 2);
      const char type = Char(st, 3);
      if (type >= '0' && type <= '4') v[kOrder + 2 + type - '0'] += amount;
    }
    sqlite3_reset(st);
    st = goods_.Get();
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto it = itemAt_.constFind(sqlite3_column_int64(st, 0));
      // Most of the work is spared here: an item that no order or line of the period used has no
      // entry and gets no name.
      if (it == itemAt_.cend()) continue;
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      // A name not met before starts from zeros, because QHash value-initialises a new entry. A
      // NULL name becomes the empty key.
      Add(byName_[t ? QString::fromUtf8(t, sqlite3_column_bytes(st, 1)) : QString()], items_[size_t(*it)]);
      // Taken out once named, so that what remains after this pass is exactly the codes the goods
      // table does not know.
      itemAt_.erase(it);
    }
    sqlite3_reset(st);
    for (const int i : std::as_const(itemAt_)) Add(none, items_[size_t(i)]);
    // The empty name is added only when something belongs to it, so a period whose items are all
    // known yields no extra row.
    if (noneUsed_ || !itemAt_.isEmpty()) Add(byName_[QString()], none);
    return byName_;
  }

 private:
  static void Bind(sqlite3_stmt* st, const QByteArray& from, const QByteArray& to) {
    sqlite3_bind_text(st, 1, from.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to.constData(), -1, SQLITE_STATIC);
  }
  // Gives the character only if the text is exactly one long; NULL, an empty text and a longer one
  // give 0. A stored 10 is therefore not taken for type 1, which keeps the tests here equal to the
  // comparisons in the SQL.
  static char Char(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    return t && t[0] && !t[1] ? char(t[0]) : 0;
  }
  static void Add(Figures& to, const Figures& v) {
    for (int i = 0; i < kCount; ++i) to[size_t(i)] += v[size_t(i)];
  }
  // Finds the figures of the row's item, whose code both row statements have in column 0, and
  // makes a zeroed set for a code seen for the first time. A NULL code is not the same as code 0:
  // it goes to the nameless figures and marks them as used.
  Figures& Of(sqlite3_stmt* st, Figures& none) {
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) {
      noneUsed_ = true;
      return none;
    }
    const qint64 code = sqlite3_column_int64(st, 0);
    auto it = itemAt_.constFind(code);
    if (it == itemAt_.cend()) {
      it = itemAt_.insert(code, int(items_.size()));
      items_.emplace_back();
    }
    return items_[size_t(*it)];
  }

  bench::KeptStatement orders_, lines_, goods_;
  // Holds positions in items_ and not pointers, since the vector moves its elements as it grows.
  // During the naming pass it shrinks to the codes still without a name.
  QHash<qint64, int> itemAt_;
  std::vector<Figures> items_;
  QHash<QString, Figures> byName_;
  bool noneUsed_ = false;
};

const char* const kStatBranches = "SELECT AgentNm, AgentCd FROM Agent ORDER BY AgStatus, AgentNm, AgentCd";
// Grouped so that items sharing a name give one row. It has a single column, and StatTextGrid then
// uses the name itself as the key.
const char* const kStatGoodsNames =
    "SELECT GoodNm FROM Good_Sub WHERE GoodNm IS NOT NULL GROUP BY GoodNm ORDER BY GoodNm";
const char* const kStatGoodCount = "SELECT COUNT(*) FROM Good_Sub WHERE GoodStatus = '0'";
// Keyed like the order figures, with branch 0 and no branch together, so the revenue can be set
// beside them. The period is again half open.
const char* const kStatSales =
    "SELECT NULLIF(S.AgentCd, 0), COUNT(*), SUM(S.sTotalAmt) FROM Sale_Mst S WHERE S.SaleDt >= ?1 AND S.SaleDt < ?2 "
    "GROUP BY NULLIF(S.AgentCd, 0)";
// Repairs of status 4 are left out. One whose status is NULL is left out as well, because a
// comparison with NULL is not true in SQL.
const char* const kStatRepairs =
    "SELECT NULLIF(R.E_AgentCd, 0), COUNT(*), SUM(R.ResultAmt) FROM Good_AS R WHERE R.E_Dt >= ?1 AND R.E_Dt < ?2 "
    "AND R.ASStatus <> '4' GROUP BY NULLIF(R.E_AgentCd, 0)";

void BM_GroupSalesHandWritten(benchmark::State& state) {
  if (bench::FileOnly(state)) return;
  const bool goods = state.range(0) == 1;
  const int tab = int(state.range(1));
  // Tab 0 runs from January 1st to the next January 1st. Tab 6 runs from June 1st to July 1st, the
  // other tabs being month numbers.
  const QDate from(StatBenchYear(), tab == 0 ? 1 : tab, 1);
  const QDate to = tab == 0 ? from.addYears(1) : from.addMonths(1);
  const QByteArray a = from.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray b = to.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  sqlite3* db = bench::OpenLikeLayer(g_statPath);
  {
    bench::KeptStatement members(db, goods ? kStatGoodsNames : kStatBranches);
    bench::KeptStatement figures(db, kStatBranchFigures), count(db, kStatGoodCount);
    bench::KeptStatement sales(db, kStatSales), repairs(db, kStatRepairs);
    GoodsNameSums byName(db);
    // Checked before the loop: SkipWithError makes the loop below run no pass, so a statement that
    // failed to prepare is never read.
    for (const auto* st : {&members, &figures, &count, &sales, &repairs})
      if (!st->Ok()) state.SkipWithError(sqlite3_errmsg(db));
    if (!byName.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    qint64 sum = 0;
    for (auto _ : state) {
      sum += members.Read();
      if (goods) {
        // Its figures as texts, as the statement's cells were read.
        const auto& names = byName.Run(a, b);
        for (auto it = names.cbegin(); it != names.cend(); ++it)
          for (const qint64 v : it.value()) sum += it.key().size() + QString::number(v).size();
      } else {
        sum += figures.Read({a, b});
      }
      sum += count.Read();
      sum += sales.Read({a, b});
      sum += repairs.Read({a, b});
    }
    // The sum has no meaning as a figure. It ties the values read to something that is used, so
    // the reading cannot be dropped.
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.SetLabel(goods ? "kept raw statements: members, orders with payments grouped once and lines summed by item "
                         "in the program, then named, revenue"
                       : "kept raw statements: members, orders by branch with payments grouped once, revenue");
}

BENCHMARK(BM_GroupSalesWindow)->Args({0, 0})->Args({0, 6})->Args({1, 0})->Args({1, 6})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupSalesHandWritten)
    ->Args({0, 0})
    ->Args({0, 6})
    ->Args({1, 0})
    ->Args({1, 6})
    ->Unit(benchmark::kMillisecond);

// Per day or week: last year's June as the whole-month tab, by goods name (1)
// and by customer (4), and the detail of that month's first branch row.
void BM_DayGroupWindow(benchmark::State& state) {
  if (bench::FileOnly(state)) return;
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_statPath;
  auto& w = forms::Get<frmRentDayCodeSum>();
  w.gType = qint16(state.range(0));
  w.Load();
  w.Activate();
  // Last year's June: back to this year's June, then a year.
  const QDate today = QDate::currentDate();
  // At most one of these two loops moves: from September it goes back three times, from March the
  // next one goes forward three times, and in June neither moves. The last click then takes the
  // window a year back.
  for (int m = today.month(); m > 6; --m) w.BtnMoveMonth_Click(0);
  for (int m = today.month(); m < 6; ++m) w.BtnMoveMonth_Click(1);
  w.BtnMoveMonth_Click(2);
  {
    w.TabControl->blockSignals(true);
    w.TabControl->setCurrentIndex(0);
    w.TabControl->blockSignals(false);
  }
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  std::printf("  %s %s: %s\n", qPrintable(w.Caption()), qPrintable(w.PlMonth->text()), qPrintable(w.PlMain(0)->text()));
  w.Unload();
}

// Word for word the condition of STAT_PERIOD, so the customers listed are those whose orders the
// customer figures count.
#define STAT_JUNE "A.RStatus IN ('1', '2', '3') AND A.E_Dt >= ?1 AND A.E_Dt < ?2"
// Only customers with an order in the period are listed. The name comes first and the key second,
// the order in which StatTextGrid::Members reads them.
const char* const kStatCustomers =
    "SELECT C.CustNm, C.CustCd FROM Customer C WHERE C.CustCd IN (SELECT A.CustCd FROM RentOrder A WHERE " STAT_JUNE
    ") ORDER BY C.CustNm, C.CustCd";
const char* const kStatCustomerFigures =
    "SELECT A.CustCd, " STAT_ORDER_FIGURES "FROM RentOrder A " STAT_PAYMENTS "WHERE " STAT_PERIOD " GROUP BY A.CustCd";

// The references' grid: the texts of the window's rows behind a QTableView.
// A row per member (its name, its key last), each figure row put on its
// member's row by the key in its first column (figures of no member on one
// row of their own), then a totals row of the figure columns.
class StatTextGrid : public bench::TextTableModel {
 public:
  // Column 1 holds the name and column 37 the key. The 34 figures of a goods name fill columns 2
  // to 35 between them, so a new figure would need room here and in the range passed to Totals.
  static constexpr int kCols = 38;
  StatTextGrid() : TextTableModel(kCols) {}

  // Opens a refill that End has to close. Between the two the model is being reset, so rows can be
  // added without telling the view of each one. The row index goes too, since its numbers belong
  // to the old rows.
  void Begin() {
    beginResetModel();
    texts_.clear();
    rows_ = 0;
    rowOf_.clear();
  }
  // Makes the rows that Figures and Sums later look up, so it has to run before them. A statement
  // with one column, as for the goods names, is keyed by the name; one with two, as for the
  // customers, by its second column, so two customers of the same name keep separate rows.
  void Members(sqlite3_stmt* st, const QList<QByteArray>& binds) {
    Bind(st, binds);
    const bool keyed = sqlite3_column_count(st) > 1;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString name = Text(st, 0);
      const QString key = keyed ? Text(st, 1) : name;
      rowOf_.insert(key, AddRow());
      Cell(rows_ - 1, 1) = name;
      Cell(rows_ - 1, kCols - 1) = key;
    }
    sqlite3_reset(st);
  }
  // Columns 1.. of each row from column `first` of the grid on.
  void Figures(sqlite3_stmt* st, const QList<QByteArray>& binds, int first) {
    Bind(st, binds);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto it = rowOf_.constFind(Text(st, 0));
      if (it == rowOf_.cend()) it = rowOf_.insert(QStringLiteral("\x01"), AddRow());
      // Column 0 was the key, so query column 1 lands in grid column first: with first = 2 the 27
      // order figures fill columns 2 to 28.
      for (int c = 1; c < n; ++c) Cell(*it, first + c - 1) = Text(st, c);
    }
    sqlite3_reset(st);
  }
  // The same from figures summed in the program, from column `first` on.
  template <class ByKey>
  void Sums(const ByKey& byKey, int first) {
    for (auto e = byKey.cbegin(); e != byKey.cend(); ++e) {
      auto it = rowOf_.constFind(e.key());
      if (it == rowOf_.cend()) it = rowOf_.insert(QStringLiteral("\x01"), AddRow());
      for (size_t c = 0; c < e.value().size(); ++c) Cell(*it, first + int(c)) = QString::number(e.value()[c]);
    }
  }
  // A query's rows as they come, a column to a cell.
  void Rows(sqlite3_stmt* st, const QList<QByteArray>& binds) {
    Bind(st, binds);
    // Capped at the grid's width. The cells lie in one flat array, so a column too many would be
    // written into the next row.
    const int n = qMin(sqlite3_column_count(st), kCols);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const int row = AddRow();
      for (int c = 0; c < n; ++c) Cell(row, c) = Text(st, c);
    }
    sqlite3_reset(st);
  }
  // Adds one row with the sum of each column from first to last, both included. The texts are
  // turned back into numbers for it, and an empty cell counts as 0.
  void Totals(int first, int last) {
    // Taken before the totals row is added, so that row is not summed into itself.
    const int body = rows_;
    const int row = AddRow();
    for (int c = first; c <= last; ++c) {
      qint64 sum = 0;
      for (int r = 0; r < body; ++r) sum += Cell(r, c).toLongLong();
      Cell(row, c) = QString::number(sum);
    }
  }
  void End() { endResetModel(); }

 private:
  // The texts are bound without a copy, so the list has to outlive the stepping. That holds
  // because Members, Figures and Rows each step to the end and reset before they return, while the
  // caller's list is still there.
  static void Bind(sqlite3_stmt* st, const QList<QByteArray>& binds) {
    for (int i = 0; i < binds.size(); ++i) sqlite3_bind_text(st, i + 1, binds[i].constData(), -1, SQLITE_STATIC);
  }
  // NULL becomes an empty text. The text is asked for before its size, so that the size is that of
  // the UTF-8 form.
  static QString Text(sqlite3_stmt* st, int c) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, c)) : QString();
  }
  // Adds a row of empty cells and returns its index. The array may move as it grows, so a
  // reference from Cell does not survive this call; the callers take the index first and ask for
  // the cell afterwards.
  int AddRow() {
    texts_.resize(texts_.size() + kCols);
    return rows_++;
  }
  // Row after row in one array: row 2, column 5 is element 2 * 38 + 5 = 81. Neither index is
  // checked.
  QString& Cell(int row, int col) { return texts_[size_t(row) * kCols + size_t(col)]; }

  QHash<QString, int> rowOf_;
};

void BM_DayGroupHandWritten(benchmark::State& state) {
  if (bench::FileOnly(state)) return;
  const bool goods = state.range(0) == 1;
  const QDate from(StatBenchYear(), 6, 1);
  const QByteArray a = from.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray b = from.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  sqlite3* db = bench::OpenLikeLayer(g_statPath);
  {
    bench::KeptStatement members(db, goods ? kStatGoodsNames : kStatCustomers);
    bench::KeptStatement figures(db, kStatCustomerFigures), count(db, kStatGoodCount);
    GoodsNameSums byName(db);
    for (const auto* st : {&members, &figures, &count})
      if (!st->Ok()) state.SkipWithError(sqlite3_errmsg(db));
    if (!byName.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    StatTextGrid grid;
    QTableView view;
    // The view is attached before the loop, so each reset is also taken in by a real view,
    // although it is never shown.
    view.setModel(&grid);
    for (auto _ : state) {
      grid.Begin();
      // The goods names have no parameters, while the customers are those of the month and need
      // its two ends.
      grid.Members(members.Get(), goods ? QList<QByteArray>{} : QList<QByteArray>{a, b});
      if (goods) grid.Sums(byName.Run(a, b), 2);
      else grid.Figures(figures.Get(), {a, b}, 2);
      count.Read();
      // The same range serves both cases. The customers' figures stop at column 28, so the totals
      // of columns 29 to 35 are 0 for them.
      grid.Totals(2, 35);
      grid.End();
    }
    // Counts the totals row as well as the members.
    state.counters["rows"] = double(grid.rowCount());
  }
  sqlite3_close(db);
  state.SetLabel(goods ? "kept raw statements: goods names, orders with payments grouped once and lines summed by item "
                         "in the program, then named; "
                         "texts into a QTableView's model"
                       : "kept raw statements: customers of the month, orders by customer with payments grouped once; "
                         "texts into a QTableView's model");
}

// Returns the lowest branch code, on a connection of its own that is closed again, so it can be
// called at any point. MIN over an empty table still yields a row, holding NULL, which reads as 0;
// a failed prepare gives 0 too. The window cases and the references both ask here, so they measure
// the same branch.
qint64 StatFirstBranch() {
  sqlite3* db = bench::OpenLikeLayer(g_statPath);
  sqlite3_stmt* st = nullptr;
  qint64 agent = 0;
  if (sqlite3_prepare_v2(db, "SELECT MIN(AgentCd) FROM Agent", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    agent = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return agent;
}

// The detail's first fill: a fresh dialog, the query, the rows and the totals.
void BM_RentDetail(benchmark::State& state) {
  if (bench::FileOnly(state)) return;
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_statPath;
  // Built once outside the loop: the first branch and the June that BM_RentDetailHandWritten binds
  // as its three values.
  statistics::OrderCondition c;
  c.scope.key = statistics::RowKey::Branch;
  c.scope.basis = statistics::DateBasis::Return;
  c.scope.from = QDate(StatBenchYear(), 6, 1);
  c.scope.to = c.scope.from.addMonths(1);
  c.member = statistics::OrderCondition::Member::Key;
  c.memberKey = QString::number(StatFirstBranch());
  int rows = 0;
  for (auto _ : state) {
    auto& d = forms::Get<dlgRentSumList>();
    d.Load();
    d.Sp_ShowRentData(c);
    // Read while the dialog is still loaded, since the next line unloads it.
    rows = d.fpSpreadRent->MaxRows();
    d.Unload();
    // What the program's event loop does between two actions: the unloaded
    // dialog goes, as the reference's goes at the end of its block, and the
    // events posted meanwhile are handled. Left for a loop that never runs
    // here, every dialog would stay alive and every event stay queued, for
    // each later one to look through.
    QCoreApplication::sendPostedEvents();
  }
  state.counters["rows"] = double(rows);
}

// The item and the customer are left-joined, so an order lacking either still gives its row. The
// type's name comes from a subquery for each row. Ending the sort on the order key settles ties
// between orders that start at the same minute, so the rows come in a fixed order.
const char* const kStatDetail =
    "SELECT A.RentKey, A.E_Dt, A.E_Time, A.E_Min, A.RStatus, A.RentCd, "
    "(SELECT CodeNm FROM SysCode WHERE CodeGroup = '10' AND Code = A.RType), G.GoodNm, A.RentCnt, A.S_Dt, A.S_Time, "
    "A.S_Min, A.RentDateNm, CC.CustNm, CC.CorpNm, CC.HPhoneNo, A.InDt, A.OutDt, A.RentToTalAmt, A.RentAmt, "
    "COALESCE(A.OrderAddAmt0, 0) + COALESCE(A.OrderAddAmt1, 0) + COALESCE(A.OrderAddAmt2, 0) + "
    "COALESCE(A.OrderAddAmt3, 0) + COALESCE(A.OrderAddAmt4, 0) + COALESCE(A.OrderAddAmt5, 0), A.RateAmt, "
    "A.NetPaidAmt, CASE WHEN A.RType IN ('1', '2') THEN A.BilledAmt ELSE COALESCE(A.RentToTalAmt, 0) - A.NetPaidAmt "
    "END, A.Remark FROM RentOrder A LEFT JOIN Good_Sub G ON G.GoodCd = A.RGoodCd "
    "LEFT JOIN Customer CC ON CC.CustCd = A.CustCd WHERE " STAT_JUNE " AND A.RAgentCd = ?3 "
    "ORDER BY A.S_Dt, A.S_Time, A.S_Min, A.RentKey";

void BM_RentDetailHandWritten(benchmark::State& state) {
  if (bench::FileOnly(state)) return;
  const QDate from(StatBenchYear(), 6, 1);
  const QByteArray a = from.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray b = from.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray agent = QByteArray::number(StatFirstBranch());
  sqlite3* db = bench::OpenLikeLayer(g_statPath);
  {
    bench::KeptStatement detail(db, kStatDetail);
    if (!detail.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    // Its three button icons read once, as a dialog that opens often keeps
    // them (the window's do too): the style decodes every size of a
    // standard icon each time it is asked.
    const QStyle* style = QApplication::style();
    const QIcon icons[] = {style->standardIcon(QStyle::SP_DialogSaveButton),
                           style->standardIcon(QStyle::SP_FileDialogDetailedView),
                           style->standardIcon(QStyle::SP_DialogCloseButton)};
    int rows = 0;
    for (auto _ : state) {
      // As the window's: what the event loop does between two actions, here
      // once the dialog has gone at the end of this block.
      const auto handled = qScopeGuard([] { QCoreApplication::sendPostedEvents(); });
      // A fresh dialog each time, as the detail opens afresh: its title, the
      // table and its three picture buttons.
      QDialog dialog;
      auto* layout = new QVBoxLayout(&dialog);
      layout->addWidget(new QLabel(QStringLiteral("대여 내역"), &dialog));
      // Declared after the dialog, so it is destroyed first; a Qt item view lets go of a model
      // that is destroyed. The dialog then takes its child widgets with it. Both happen inside the
      // pass, so closing is measured along with opening.
      StatTextGrid grid;
      auto* view = new QTableView(&dialog);
      view->setModel(&grid);
      layout->addWidget(view, 1);
      auto* buttons = new QHBoxLayout;
      for (const QIcon& icon : icons) {
        // This b hides the month's end of the same name only inside the loop. The call of Rows
        // further down binds the date again.
        auto* b = new QPushButton(&dialog);
        b->setIcon(icon);
        buttons->addWidget(b);
      }
      layout->addLayout(buttons);
      dialog.resize(1200, 520);
      grid.Begin();
      grid.Rows(detail.Get(), {a, b, agent});
      // A branch without orders in the month leaves the table empty, with no row of zeros.
      if (grid.rowCount() > 0) grid.Totals(18, 24);
      grid.End();
      rows = grid.rowCount();
    }
    state.counters["rows"] = double(rows);
  }
  sqlite3_close(db);
  state.SetLabel("a kept raw statement: the branch's orders of the month with customer, leading item and owed; "
                 "texts into a fresh dialog's QTableView model");
}

BENCHMARK(BM_DayGroupWindow)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayGroupHandWritten)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RentDetail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RentDetailHandWritten)->Unit(benchmark::kMillisecond);


// Sales by month: last year on the tab of all branches (0) and on the first
// branch's tab (1), under the return (1) and the settlement-month (2) basis.
void BM_MonthSalesWindow(benchmark::State& state) {
  // On the server the globals are left as they stand, since naming the SQLite file here would turn
  // the window away from it.
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_statPath;
  }
  auto& w = forms::Get<frmRentMonthSum>();
  w.Load();
  w.Activate();
  w.BtnMoveMonth_Click(0);  // last year
  w.CbType->setCurrentIndex(int(state.range(1)));
  {
    w.TabControl->blockSignals(true);
    // The branch tabs are searched from index 2 by the code kept as their data, so the case does
    // not depend on the order of the branches. Without a match the window stays on the tab it
    // opened with.
    if (state.range(0) == 1)
      for (int i = 2; i < w.TabControl->count(); ++i)
        if (w.TabControl->tabData(i).toLongLong() == StatFirstBranch()) w.TabControl->setCurrentIndex(i);
    w.TabControl->blockSignals(false);
  }
  // Taken after loading and choosing the tab, so the difference below covers the searches alone.
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) w.BtnSerch_Click();
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  std::printf("  %s %s %s: %s\n", qPrintable(w.TabControl->tabText(w.TabControl->currentIndex())),
              qPrintable(w.CbType->currentText()), qPrintable(w.PlMonth->text()), qPrintable(w.PlMain(0)->text()));
  w.Unload();
}

// The orders' own figures without their payments.
#define STAT_OWN_FIGURES                                                                                            \
  "COUNT(*), SUM(COALESCE(A.RentToTalAmt, 0)), "                                                                    \
  "SUM(CASE WHEN A.RType IN ('1', '2') THEN A.BilledAmt ELSE COALESCE(A.RentToTalAmt, 0) - A.NetPaidAmt END), "     \
  "SUM(CASE A.RTaxType WHEN '1' THEN (COALESCE(A.RentToTalAmt, 0) + 5) / 10 "                                       \
  "WHEN '2' THEN COALESCE(A.RentToTalAmt, 0) - (10 * COALESCE(A.RentToTalAmt, 0) + 5) / 11 ELSE 0 END), "           \
  "SUM(A.RType = '0'), SUM(A.RType = '1'), SUM(A.RType = '2'), SUM(A.RType = '3'), SUM(A.RType = '4'), "            \
  "SUM(CASE WHEN A.RType = '0' THEN A.RentToTalAmt END), SUM(CASE WHEN A.RType = '1' THEN A.RentToTalAmt END), "    \
  "SUM(CASE WHEN A.RType = '2' THEN A.RentToTalAmt END), SUM(CASE WHEN A.RType = '3' THEN A.RentToTalAmt END), "    \
  "SUM(CASE WHEN A.RType = '4' THEN A.RentToTalAmt END), "                                                          \
  "SUM(CASE WHEN A.OrderAddChk0 = '1' THEN A.OrderAddAmt0 END), SUM(CASE WHEN A.OrderAddChk1 = '1' THEN A.OrderAddAmt1 END), " \
  "SUM(CASE WHEN A.OrderAddChk2 = '1' THEN A.OrderAddAmt2 END), SUM(CASE WHEN A.OrderAddChk3 = '1' THEN A.OrderAddAmt3 END), " \
  "SUM(CASE WHEN A.OrderAddChk4 = '1' THEN A.OrderAddAmt4 END), SUM(CASE WHEN A.OrderAddChk5 = '1' THEN A.OrderAddAmt5 END), " \
  "SUM(COALESCE(A.RentAmt, 0) - COALESCE(A.RateAmt, 0)), SUM(A.RateAmt), SUM(A.OverMoney) "

// Statements of one case: all branches, or the branch bound as ?3.
struct StatMonthStatements {
  const char* figures;
  // Null under the return basis, where the figures statement already joins the payment sums. Users
  // have to test it before reading.
  const char* payments;  // settlement months: the payments by their own month
  const char* sales;
  const char* repairs;
};

// The branch argument has to be a string literal, empty or starting with a blank and AND, because
// it is joined to the neighbouring literals. It stands in both the inner and the outer condition:
// in the outer one alone, payments of the other branches would be grouped for nothing. Seven
// characters of the return date give the year and month.
#define STAT_MONTH_RETURN(branch)                                                                                  \
  "SELECT substr(A.E_Dt, 1, 7), " STAT_ORDER_FIGURES "FROM RentOrder A "                                            \
  "LEFT JOIN (SELECT P.RentKey, SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END) AS Paid, "               \
  "SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END) AS Back, "                                           \
  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END) AS P9, "                           \
  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END) AS PEtc "               \
  "FROM OrderPayment P WHERE P.RentKey IN (SELECT A.RentKey FROM RentOrder A WHERE " STAT_PERIOD branch ") "         \
  "GROUP BY P.RentKey) B ON B.RentKey = A.RentKey WHERE " STAT_PERIOD branch " GROUP BY substr(A.E_Dt, 1, 7)"
// MIN gives each order one month, the earliest of its settlement months within the year. An order
// with payments for March and May is counted in March only, with its full amount, so it is not
// doubled. The order's own figures are taken after that grouping, when each order is a single row.
// The months are compared as text of year and month without a hyphen, bound as ?4 and ?5.
#define STAT_MONTH_SETTLED(branch)                                                                                 \
  "SELECT O.M, " STAT_OWN_FIGURES "FROM (SELECT P.RentKey, MIN(P.ReqMonth) AS M FROM OrderPayment P "               \
  "JOIN RentOrder A ON A.RentKey = P.RentKey WHERE P.ReqMonth >= ?4 AND P.ReqMonth < ?5 "                           \
  "AND A.RStatus IN ('1', '2', '3')" branch " GROUP BY P.RentKey) O JOIN RentOrder A ON A.RentKey = O.RentKey "     \
  "GROUP BY O.M"
// Here each payment stays in its own month: for the order with payments for March and May, the May
// money is shown in May although the order is counted in March. That is why the payments need a
// statement apart from the figures.
#define STAT_MONTH_PAID(branch)                                                                                    \
  "SELECT P.ReqMonth, SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END), "                                 \
  "SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END), "                                                   \
  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END), "                                 \
  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END) "                      \
  "FROM OrderPayment P JOIN RentOrder A ON A.RentKey = P.RentKey WHERE P.PayStatus IN ('0', '2') "                 \
  "AND P.ReqMonth >= ?4 AND P.ReqMonth < ?5 AND A.RStatus IN ('1', '2', '3')" branch " GROUP BY P.ReqMonth"
// The branch condition must use the alias S here, unlike the order statements, which use A.
#define STAT_MONTH_SALES(branch)                                                                                   \
  "SELECT substr(S.SaleDt, 1, 7), COUNT(*), SUM(S.sTotalAmt) FROM Sale_Mst S WHERE S.SaleDt >= ?1 "                 \
  "AND S.SaleDt < ?2" branch " GROUP BY substr(S.SaleDt, 1, 7)"
// Takes its branch condition with the alias R, and counts a repair by its end date, with status 4
// left out.
#define STAT_MONTH_REPAIRS(branch)                                                                                 \
  "SELECT substr(R.E_Dt, 1, 7), COUNT(*), SUM(R.ResultAmt) FROM Good_AS R WHERE R.E_Dt >= ?1 AND R.E_Dt < ?2 "      \
  "AND R.ASStatus <> '4'" branch " GROUP BY substr(R.E_Dt, 1, 7)"

// Indexed by the benchmark's first argument: 0 for all branches, 1 for the first branch. The
// settled table below follows the same order, so either can be picked with one index.
const StatMonthStatements kStatMonthReturn[] = {
    {STAT_MONTH_RETURN(""), nullptr, STAT_MONTH_SALES(""), STAT_MONTH_REPAIRS("")},
    {STAT_MONTH_RETURN(" AND A.RAgentCd = ?3"), nullptr, STAT_MONTH_SALES(" AND S.AgentCd = ?3"),
     STAT_MONTH_REPAIRS(" AND R.E_AgentCd = ?3")}};
const StatMonthStatements kStatMonthSettled[] = {
    {STAT_MONTH_SETTLED(""), STAT_MONTH_PAID(""), STAT_MONTH_SALES(""), STAT_MONTH_REPAIRS("")},
    {STAT_MONTH_SETTLED(" AND A.RAgentCd = ?3"), STAT_MONTH_PAID(" AND A.RAgentCd = ?3"),
     STAT_MONTH_SALES(" AND S.AgentCd = ?3"), STAT_MONTH_REPAIRS(" AND R.E_AgentCd = ?3")}};

// A reference's statement as the server takes it: a count of a rental type
// is no sum of a comparison there.
QByteArray StatServerSql(const QByteArray& sql) {
  QByteArray out = sql;
  for (const char type : {'0', '1', '2', '3', '4'}) {
    // SUM(A.RType = '3') becomes COUNT(*) FILTER (WHERE A.RType = '3'). The search text includes
    // the opening SUM and the closing bracket, so the amounts summed by type through CASE are left
    // alone.
    const QByteArray is = QByteArray("A.RType = '") + type + '\'';
    out.replace("SUM(" + is + ")", "COUNT(*) FILTER (WHERE " + is + ")");
  }
  return out;
}

void BM_MonthSalesHandWritten(benchmark::State& state) {
  const int branch = int(state.range(0));
  const bool settled = state.range(1) == 2;
  const StatMonthStatements& m = settled ? kStatMonthSettled[branch] : kStatMonthReturn[branch];
  const int year = StatBenchYear();
  // The position is the parameter number: ?1 and ?2 are the year's ends as dates, ?3 the branch,
  // ?4 and ?5 the ends as year and month. The statements rely on this order.
  const QList<QByteArray> values = {QByteArray::number(year) + "-01-01", QByteArray::number(year + 1) + "-01-01",
                                    QByteArray::number(StatFirstBranch()), QByteArray::number(year) + "01",
                                    QByteArray::number(year + 1) + "01"};
  const char* label = settled
                          ? "kept raw statements: orders by their first settlement month, payments by their own, revenue"
                          : "kept raw statements: orders by return month with payments grouped once, revenue";
  if (bench::OnServer()) {
    // Each statement takes the values its markers name.
    QList<bench::ServerRead> reads{{StatServerSql(m.figures), values}};
    if (m.payments) reads << bench::ServerRead{m.payments, values};
    reads << bench::ServerRead{kStatGoodCount, {}} << bench::ServerRead{m.sales, values}
          << bench::ServerRead{m.repairs, values};
    return bench::ServerReads(state, reads, label);
  }
  sqlite3* db = bench::OpenLikeLayer(g_statPath);
  {
    bench::KeptStatement figures(db, m.figures), count(db, kStatGoodCount);
    // A kept statement needs some valid SQL, so without a payments text the goods count is
    // prepared. The loop tests m.payments and reads this only when there is one.
    bench::KeptStatement payments(db, m.payments ? m.payments : kStatGoodCount);
    bench::KeptStatement sales(db, m.sales), repairs(db, m.repairs);
    for (const auto* st : {&figures, &payments, &count, &sales, &repairs})
      if (!st->Ok()) state.SkipWithError(sqlite3_errmsg(db));
    // Bound by number: each statement takes the first n values it names.
    auto bound = [&](int n) { return values.mid(0, n); };
    qint64 sum = 0;
    for (auto _ : state) {
      sum += figures.Read(bound(settled ? 5 : 2 + branch));
      if (m.payments) sum += payments.Read(bound(5));
      sum += count.Read();
      sum += sales.Read(bound(2 + branch));
      sum += repairs.Read(bound(2 + branch));
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.SetLabel(label);
}

BENCHMARK(BM_MonthSalesWindow)->Args({0, 1})->Args({1, 1})->Args({0, 2})->Args({1, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthSalesHandWritten)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

// Sales by period: each kind (0 days, 1 weeks, 2 hours, 3 weekdays, 4 years)
// of last year's June (its 15th for hours; the seven years up to last year),
// under the return (1) and the paid-date (2) basis (the hours kind has no
// paid date: the rental start, 0), on the tab of all branches (0) and of the
// first branch (1).
QDate StatPeriodDay(int kind) {
  // Years start six back, and the reference adds seven years to that, so last year is the seventh
  // and last of them.
  if (kind == 4) return QDate(StatBenchYear() - 6, 1, 1);
  return QDate(StatBenchYear(), 6, kind == 2 ? 15 : 1);
}

void BM_PeriodSalesWindow(benchmark::State& state) {
  if (!bench::OnServer()) {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = g_statPath;
  }
  const int kind = int(state.range(0));
  auto& w = forms::Get<frmRentDaybyDaySum>();
  w.pType = qint16(kind);
  w.Load();
  w.Activate();
  const QDate day = StatPeriodDay(kind);
  // The period is written straight into the property where the window keeps it, which reaches any
  // kind's period without counting button clicks.
  w.PlMonth->setProperty("Tag", statistics::PeriodKey(statistics::PeriodKindOf(qint16(kind)), day));
  // The hours kind has no paid-date basis, so argument 2 selects index 0 for it.
  // BM_PeriodSalesHandWritten makes the same change, and the two must agree.
  w.CbType->setCurrentIndex(kind == 2 && state.range(1) == 2 ? 0 : int(state.range(1)));
  {
    w.TabControl->blockSignals(true);
    if (state.range(2) == 1)
      for (int i = 2; i < w.TabControl->count(); ++i)
        if (w.TabControl->tabData(i).toLongLong() == StatFirstBranch()) w.TabControl->setCurrentIndex(i);
    w.TabControl->blockSignals(false);
  }
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) w.BtnSerch_Click();
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  std::printf("  %s %s %s: %s\n", qPrintable(w.Caption()), qPrintable(w.CbType->currentText()),
              qPrintable(w.PlMonth->property("Tag").toString()), qPrintable(w.PlMain(0)->text()));
  w.Unload();
}

// The statements of one case, written for it: the orders by bucket with
// their payments grouped once (return, rental start), or by the day of their
// first payment in the period with the payments by their own day (paid
// date); the goods count; the sales and repairs by bucket (not by hour).
struct StatPeriodStatements {
  QByteArray figures, payments, sales, repairs;
};

StatPeriodStatements StatPeriodSql(int kind, int basis, bool branch) {
  // The number of leading characters of a date that make the group: 4 for the year, 10 for the
  // day. Weeks and weekdays are grouped by day here too.
  const QByteArray n = kind == 4 ? "4" : "10";
  const QByteArray b = branch ? " AND A.RAgentCd = ?3" : "";
  StatPeriodStatements st;
  if (basis == 2) {
    // As with the settlement months, MIN gives each order a single day, its first payment in the
    // period. An order paid on the 3rd and the 20th is counted once, on the 3rd.
    st.figures = "SELECT substr(O.D, 1, " + n + "), " STAT_OWN_FIGURES
                 "FROM (SELECT P.RentKey, MIN(P.PaidDt) AS D FROM OrderPayment P JOIN RentOrder A ON A.RentKey = P.RentKey "
                 "WHERE P.PaidDt >= ?1 AND P.PaidDt < ?2 AND A.RStatus IN ('1', '2', '3')" + b +
                 " GROUP BY P.RentKey) O JOIN RentOrder A ON A.RentKey = O.RentKey GROUP BY substr(O.D, 1, " + n + ")";
    // The payments keep their own days, so in that example the money of the 20th is shown on the
    // 20th.
    st.payments = "SELECT substr(P.PaidDt, 1, " + n + "), SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END), "
                  "SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END), "
                  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END), "
                  "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END) "
                  "FROM OrderPayment P JOIN RentOrder A ON A.RentKey = P.RentKey WHERE P.PayStatus IN ('0', '2') "
                  "AND P.PaidDt >= ?1 AND P.PaidDt < ?2 AND A.RStatus IN ('1', '2', '3')" + b +
                  " GROUP BY substr(P.PaidDt, 1, " + n + ")";
  } else {
    const QByteArray date = basis == 0 ? "A.S_Dt" : "A.E_Dt";
    // Hours are grouped by the time column that belongs to the chosen date, the start time for
    // basis 0 and the return time for basis 1. The other kinds cut the date itself.
    const QByteArray key = kind == 2 ? (basis == 0 ? "A.S_Time" : "A.E_Time") : "substr(" + date + ", 1, " + n + ")";
    // Used for both the payments' orders and the outer query, so the two cannot drift apart.
    const QByteArray period = "A.RStatus IN ('1', '2', '3') AND " + date + " >= ?1 AND " + date + " < ?2" + b;
    st.figures = "SELECT " + key + ", " STAT_ORDER_FIGURES "FROM RentOrder A "
                 "LEFT JOIN (SELECT P.RentKey, SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END) AS Paid, "
                 "SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END) AS Back, "
                 "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END) AS P9, "
                 "SUM(CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END) AS PEtc "
                 "FROM OrderPayment P WHERE P.RentKey IN (SELECT A.RentKey FROM RentOrder A WHERE " + period +
                 ") GROUP BY P.RentKey) B ON B.RentKey = A.RentKey WHERE " + period + " GROUP BY " + key;
  }
  // For the hours kind both texts stay empty, and the caller takes that as the sign to leave the
  // two reads out.
  if (kind != 2) {
    st.sales = "SELECT substr(S.SaleDt, 1, " + n + "), COUNT(*), SUM(S.sTotalAmt) FROM Sale_Mst S WHERE S.SaleDt >= ?1 "
               "AND S.SaleDt < ?2" + QByteArray(branch ? " AND S.AgentCd = ?3" : "") +
               " GROUP BY substr(S.SaleDt, 1, " + n + ")";
    st.repairs = "SELECT substr(R.E_Dt, 1, " + n + "), COUNT(*), SUM(R.ResultAmt) FROM Good_AS R WHERE R.E_Dt >= ?1 "
                 "AND R.E_Dt < ?2 AND R.ASStatus <> '4'" + QByteArray(branch ? " AND R.E_AgentCd = ?3" : "") +
                 " GROUP BY substr(R.E_Dt, 1, " + n + ")";
  }
  return st;
}

void BM_PeriodSalesHandWritten(benchmark::State& state) {
  const int kind = int(state.range(0));
  const int basis = kind == 2 && state.range(1) == 2 ? 0 : int(state.range(1));
  const bool branch = state.range(2) == 1;
  const StatPeriodStatements sql = StatPeriodSql(kind, basis, branch);
  const QDate from = StatPeriodDay(kind);
  // The end is not part of the period: seven years, one day for the hours, or one month.
  const QDate to = kind == 4 ? from.addYears(7) : kind == 2 ? from.addDays(1) : from.addMonths(1);
  QList<QByteArray> values = {from.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                              to.toString(QStringLiteral("yyyy-MM-dd")).toUtf8()};
  // Added only when the statements name ?3, since each of them is bound with the whole list.
  if (branch) values << QByteArray::number(StatFirstBranch());
  const char* label = basis == 2 ? "kept raw statements: orders by their first paid day, payments by their own, revenue"
                                 : "kept raw statements: orders by bucket with payments grouped once, revenue";
  if (bench::OnServer()) {
    QList<bench::ServerRead> reads{{StatServerSql(sql.figures), values}};
    if (!sql.payments.isEmpty()) reads << bench::ServerRead{sql.payments, values};
    reads << bench::ServerRead{kStatGoodCount, {}};
    if (!sql.sales.isEmpty()) reads << bench::ServerRead{sql.sales, values} << bench::ServerRead{sql.repairs, values};
    return bench::ServerReads(state, reads, label);
  }
  sqlite3* db = bench::OpenLikeLayer(g_statPath);
  {
    bench::KeptStatement figures(db, sql.figures.constData()), count(db, kStatGoodCount);
    // An empty text is replaced by the goods count, so the statement still prepares and passes the
    // check below. The loop tests the same texts again and does not read it.
    bench::KeptStatement payments(db, sql.payments.isEmpty() ? kStatGoodCount : sql.payments.constData());
    bench::KeptStatement sales(db, sql.sales.isEmpty() ? kStatGoodCount : sql.sales.constData());
    bench::KeptStatement repairs(db, sql.repairs.isEmpty() ? kStatGoodCount : sql.repairs.constData());
    for (const auto* st : {&figures, &payments, &count, &sales, &repairs})
      if (!st->Ok()) state.SkipWithError(sqlite3_errmsg(db));
    qint64 sum = 0;
    for (auto _ : state) {
      sum += figures.Read(values);
      if (!sql.payments.isEmpty()) sum += payments.Read(values);
      sum += count.Read();
      if (!sql.sales.isEmpty()) sum += sales.Read(values) + repairs.Read(values);
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.SetLabel(label);
}

// Five kinds, two bases and two tabs make 20 cases for the window and the same 20 for the
// reference. For the hours kind basis 2 is run as the rental start.
void StatPeriodArgs(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind <= 4; ++kind)
    for (int basis : {1, 2})
      for (int tab : {0, 1}) b->Args({kind, basis, tab});
}

BENCHMARK(BM_PeriodSalesWindow)->Apply(StatPeriodArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodSalesHandWritten)->Apply(StatPeriodArgs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Ten years: 500,000 orders, their lines and payments, goods sales and repairs.
  g_statPath = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_statistics");
  if (g_statPath.isEmpty()) return 1;
  // Runs only once the file is there, and a failure ends the program before anything is measured.
  if (bench::OnServer() && !bench::UseServerDatabase(g_statPath, QStringLiteral("bench"), "bench_statistics")) return 1;
  // The login state the windows find, set here because no login window runs. It has to be in place
  // before the first of them is loaded.
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Comes after the last benchmark, as the windows' searches use these connections until then.
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
