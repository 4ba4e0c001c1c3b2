// The goods sales list's first search (this month with its counters) and a
// buyer search, the purchase ledger's month with its totals, the goods
// sales summary of a year by goods and by customer, and the consumables
// stock list and summary, on bench_gen's rows, through the windows' own
// calls and the shared database layer (the two lists' first searches in
// their windows), each beside the same work written by hand on the raw
// SQLite C API on a kept connection.
//   bench_goods_trade [--db PATH] [benchmark flags]
// Without --db the database is bench.db beside the program (bench-x2.db at
// MARROWBY_BENCH_SCALE=2), made once by gen/bench_gen.
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "TextTableModel.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "goods_trade/frmGoodBuy.h"
#include "goods_trade/frmGoodSale.h"
#include "goods_trade/frmGoodStock.h"
#include "goods_trade/GoodsStock.h"
#include "goods_trade/frmGoodSaleSum.h"
#include "goods_trade/frmGoodStockSum.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_path;
QString g_buyer;  // a buyer's name that the sales hold

QDate Today() { return QDate::currentDate(); }
QDate MonthStart() { return QDate(Today().year(), Today().month(), 1); }
QString Ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QString Iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

qint64 CopyRows() {
  qint64 sum = 0;
  for (const auto& row : gAdoRs->Data().rows)
    for (const QVariant& v : row) sum += v.toString().size();
  return sum;
}

// Statements through the layer as the window runs them, on one connection
// kept open as the reference keeps its own; the rows copied out as the grid
// keeps them.
void ThroughLayer(benchmark::State& state, const QList<QPair<QString, QVariantList>>& list) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  qint64 sum = 0, rows = 0;
  if (!DBOpenConnection()) DBOpenConnection();
  for (auto _ : state) {
    for (const auto& [sql, params] : list)
      if (DBOpenRecordset(sql, params)) {
        rows = gAdoRs->RecordCount();
        sum += CopyRows();
      }
  }
  DBCloseAll();
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
}

QVariantList SaleArgs(const QVariant& buyer, bool month) {
  QVariantList a;
  for (int i = 0; i < 18; ++i) a << QVariant();
  a[0] = buyer;
  if (month) {
    a[6] = Ymd(MonthStart());
    a[7] = Ymd(Today());
  }
  return a;
}

// The first search in the window: this month's sales into its grid, then
// the counters.
void BM_GoodsSaleListOpen(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  auto& w = forms::Get<frmGoodSale>();
  w.Load();
  w.Activate();
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  w.Unload();
}

void BM_GoodsSaleListBuyer(benchmark::State& state) {
  const QVariantList args = SaleArgs(g_buyer, false);
  const QString marks = QStringLiteral(" ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
  ThroughLayer(state, {{QStringLiteral("EXEC sR_Sale") + marks, args}, {QStringLiteral("EXEC sR_Sale_Top_Sum") + marks, args}});
}

// The ledger as its window reads it: the rows through the forward cursor
// into a grid of its 23 columns, then the totals into a recordset.
void BM_GoodsLedgerMonth(benchmark::State& state) {
  goodsbuy::LedgerFilter f;
  f.search.dayKind = 1;
  f.search.from = MonthStart();
  f.search.to = Today();
  const listquery::Query rowsQuery = goodsbuy::LedgerQuery(f), totalsQuery = goodsbuy::LedgerTotalsQuery(f);
  const QString rowsSql = rowsQuery.Text(), totalsSql = totalsQuery.Text();
  const QVariantList rows = rowsQuery.args, totals = totalsQuery.args;
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  Spread grid;
  grid.SetMaxCols(23);
  qint64 sum = 0;
  if (!DBOpenConnection()) DBOpenConnection();
  for (auto _ : state) {
    DBFillGrid(&grid, rowsSql, rows);
    if (DBOpenRecordset(totalsSql, totals)) sum += CopyRows();
  }
  DBCloseAll();
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(grid.MaxRows());
}

void SaleSumYear(benchmark::State& state, int grouping) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  const int year = Today().year();
  qint64 sum = 0, rows = 0;
  if (!DBOpenConnection()) DBOpenConnection();
  for (auto _ : state) {
    goodssale::SaleSum s;
    if (goodssale::LoadSaleSum(grouping, QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-12-31").arg(year), 0,
                               false, &s)) {
      rows = s.rows.size();
      for (const auto& r : s.rows) sum += r.name.size() + r.sums[4];
    }
  }
  DBCloseAll();
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
}
void BM_GoodsSaleSumYearByGoods(benchmark::State& state) { SaleSumYear(state, 0); }
void BM_GoodsSaleSumYearByCustomer(benchmark::State& state) { SaleSumYear(state, 2); }

// The consumables stock list: its first opening (in the window: the
// counters of every row, then the first page of thirty into the grid) and a
// month of receipts; the stock summary of a year by consumable and by partner.
void BM_GoodsStockListOpen(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  auto& w = forms::Get<frmGoodStock>();
  w.Load();
  w.Activate();
  for (auto _ : state) w.BtnSerch_Click();
  state.counters["rows"] = double(w.fpSpread->MaxRows());
  w.Unload();
}

void BM_GoodsStockListMonth(benchmark::State& state) {
  goodsstock::StockListFilter f;
  f.tab = 1;
  f.search.dayKind = 1;
  f.search.from = MonthStart();
  f.search.to = Today();
  const listquery::Query q = goodsstock::StockListQuery(f);
  ThroughLayer(state, {{q.Text(), q.args}});
}

void StockSumYear(benchmark::State& state, int grouping) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_path;
  const int year = Today().year();
  qint64 sum = 0, rows = 0;
  if (!DBOpenConnection()) DBOpenConnection();
  for (auto _ : state) {
    QList<goodsstock::StockSumRow> out;
    if (goodsstock::LoadStockSum(grouping, QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-12-31").arg(year),
                                 0, &out)) {
      rows = out.size();
      for (const auto& r : out) sum += r.name.size() + r.sums[1] + r.sums[6];
    }
  }
  DBCloseAll();
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
}
void BM_GoodsStockSumYearBySupply(benchmark::State& state) { StockSumYear(state, 0); }
void BM_GoodsStockSumYearByPartner(benchmark::State& state) { StockSumYear(state, 1); }

// --- by hand ------------------------------------------------------------------

const char* const kHandSaleRows =
    "SELECT S.SaleID, S.SaleDt, CASE WHEN IFNULL(S.PaidAmt, 0) >= IFNULL(S.sTotalAmt, 0) THEN '완납' ELSE '미납' END, "
    "C.CustNm, C.CorpNm, C.HPhoneNo, G.GoodNm, (SELECT CASE WHEN COUNT(*) > 1 THEN '외 ' || (COUNT(*) - 1) || '건' "
    "ELSE '' END FROM Sale_Sub L WHERE L.SaleID = S.SaleID), S.sCnt, S.sAmt, S.sVat, S.sTotalAmt, S.PaidAmt, "
    "IFNULL(S.sTotalAmt, 0) - IFNULL(S.PaidAmt, 0), S.SaleNo, CASE WHEN IFNULL(S.SendDt, '') = '' THEN '미배송' "
    "ELSE '배송' END, S.SendDt, K.Value1, S.SendAmt, S.SendNo, IFNULL(A.AgentNm, CASE WHEN S.AgentCd IS NULL THEN "
    "'본사' END), S.Remark, M.AdminNm, S.RegDt, U.AdminNm, S.EditDt FROM Sale_Mst S "
    "LEFT JOIN Customer C ON C.CustCd = S.SaleCustCd LEFT JOIN Good_Sub G ON G.GoodCd = S.SGoodCd "
    "LEFT JOIN BasicCode K ON K.BasicCd = S.SendCorp LEFT JOIN Agent A ON A.AgentCd = S.AgentCd "
    "LEFT JOIN Admin M ON M.AdminCd = S.AdminCd LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd ";
const char* const kHandSaleCounts =
    "SELECT COUNT(*), TOTAL(S.sTotalAmt), SUM(S.SaleDt = ?3), TOTAL(CASE WHEN S.SaleDt = ?3 THEN S.sTotalAmt END), "
    "SUM(IFNULL(S.PaidAmt, 0) > 0), TOTAL(S.PaidAmt), SUM(IFNULL(S.PaidAmt, 0) < IFNULL(S.sTotalAmt, 0)), "
    "TOTAL(MAX(IFNULL(S.sTotalAmt, 0) - IFNULL(S.PaidAmt, 0), 0)) FROM Sale_Mst S ";
const std::string kHandSaleMonthRows =
    std::string(kHandSaleRows) + "WHERE S.SaleDt >= ?1 AND S.SaleDt < ?2 ORDER BY S.SaleDt DESC, S.SaleID DESC";
const std::string kHandSaleMonthCounts = std::string(kHandSaleCounts) + "WHERE S.SaleDt >= ?1 AND S.SaleDt < ?2";
const char* const kHandBuyerWhere =
    "WHERE S.SaleCustCd IN (SELECT K.CustCd FROM Customer K WHERE K.CustNm LIKE ?1 ESCAPE '\\' OR "
    "K.CorpNm LIKE ?1 ESCAPE '\\') ";
const std::string kHandSaleBuyerRows =
    std::string(kHandSaleRows) + kHandBuyerWhere + "ORDER BY S.SaleDt DESC, S.SaleID DESC";
const std::string kHandSaleBuyerCounts = std::string(kHandSaleCounts) + kHandBuyerWhere;

const char* const kHandLedgerVat =
    "(CASE WHEN A.BuyVat = '1' THEN (IFNULL(A.BuyAmt, 0) + 5) / 11 WHEN A.BuyVat = '0' THEN 0 "
    "ELSE IFNULL(A.BuyAmt, 0) / 10 END)";
const std::string kHandLedgerNet =
    std::string("(CASE WHEN A.BuyVat = '1' THEN IFNULL(A.BuyAmt, 0) - ") + kHandLedgerVat + " ELSE A.BuyAmt END)";
const std::string kHandLedgerRows =
    "SELECT A.GoodCd, A.BuyDt, CASE WHEN A.BuyCorpCd IS NULL THEN '' ELSE Y.CorpNm END, A.GoodMNo, NULL, NULL, NULL, "
    "A.GoodNm, IFNULL(L.Value1, ''), IFNULL(N.Value1, ''), A.SerialNo, " + kHandLedgerNet + ", " + kHandLedgerVat +
    ", IFNULL(" + kHandLedgerNet + ", 0) + " + kHandLedgerVat +
    ", A.MakeDt, IFNULL(MC.Value1, ''), IFNULL(OC.Value1, ''), IFNULL(G.AgentNm, CASE WHEN A.GoodAgentCd IS NULL THEN "
    "'본사' END), A.Remark, R.AdminNm, A.RegDt, U.AdminNm, A.EditDt FROM Good_Sub A "
    "LEFT JOIN Company Y ON Y.CorpCd = A.BuyCorpCd LEFT JOIN BasicCode L ON L.BasicCd = A.GoodLevel "
    "LEFT JOIN BasicCode N ON N.BasicCd = A.GoodUnit LEFT JOIN BasicCode MC ON MC.BasicCd = A.MakeCorp "
    "LEFT JOIN BasicCode OC ON OC.BasicCd = A.OrigCorp LEFT JOIN Agent G ON G.AgentCd = A.GoodAgentCd "
    "LEFT JOIN Admin R ON R.AdminCd = A.AdminCd LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd "
    "WHERE A.BuyDt >= ?1 AND A.BuyDt < ?2 ORDER BY A.BuyDt DESC, A.GoodCd DESC";
const std::string kHandLedgerTotals = "SELECT COUNT(*), TOTAL(" + kHandLedgerNet + "), TOTAL(" + kHandLedgerVat +
                                      ") FROM Good_Sub A WHERE A.BuyDt >= ?1 AND A.BuyDt < ?2";

// Each sale's payment shared over its lines by their totals, what is left
// to the largest line, in window functions.
const char* const kHandSumByGoods =
    "WITH L AS (SELECT B.SaleID, IFNULL(G.GoodNm, '') AS N, IFNULL(B.SCnt, 0) AS C, IFNULL(B.SAmt, 0) AS A, "
    "IFNULL(B.SVat, 0) AS V, IFNULL(B.STAmt, 0) AS T, IFNULL(P.PaidAmt, 0) AS PA, "
    "SUM(IFNULL(B.STAmt, 0)) OVER (PARTITION BY B.SaleID) AS ST, ROW_NUMBER() OVER (PARTITION BY B.SaleID "
    "ORDER BY IFNULL(B.STAmt, 0) DESC, B.SaleSeq) AS RN FROM Sale_Mst P JOIN Sale_Sub B ON B.SaleID = P.SaleID "
    "LEFT JOIN Good_Sub G ON G.GoodCd = B.SaleCd WHERE P.SaleDt >= ?1 AND P.SaleDt < ?2), "
    "S AS (SELECT *, CASE WHEN ST <> 0 THEN PA * T / ST ELSE 0 END AS SH FROM L), "
    "R AS (SELECT *, SH + CASE WHEN RN = 1 THEN PA - SUM(SH) OVER (PARTITION BY SaleID) ELSE 0 END AS PS FROM S) "
    "SELECT N, N, SUM(C), SUM(A), SUM(V), SUM(T), SUM(PS), SUM(T - PS) FROM R GROUP BY N ORDER BY N";
const char* const kHandSumByCustomer =
    "SELECT S.K, IFNULL(C.CustNm, ''), S.C, S.A, S.V, S.T, S.P, S.T - S.P, S.N FROM (SELECT SaleCustCd AS K, "
    "COUNT(*) AS N, TOTAL(sCnt) AS C, TOTAL(sAmt) AS A, TOTAL(sVat) AS V, TOTAL(sTotalAmt) AS T, TOTAL(PaidAmt) AS P "
    "FROM Sale_Mst WHERE SaleDt >= ?1 AND SaleDt < ?2 GROUP BY SaleCustCd) S LEFT JOIN Customer C ON C.CustCd = S.K "
    "ORDER BY S.K";

const char* const kHandStockRows =
    "SELECT S.SKey, CASE WHEN S.InOut = '0' THEN '입고' ELSE '출고' END, S.StockDt, P.SpNm, NULL, C.CorpNm, S.SUnit, "
    "S.SCnt, S.SAmt, S.SVat, CASE WHEN S.VatType = '2' THEN IFNULL(S.SAmt, 0) ELSE IFNULL(S.SAmt, 0) + "
    "IFNULL(S.SVat, 0) END, CASE WHEN S.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END, S.Remark, A.AdminNm, "
    "S.RegDt, U.AdminNm, S.EditDt FROM Good_Stock S LEFT JOIN Good_Supply P ON P.SupplyID = S.StockCd "
    "LEFT JOIN Company C ON C.CorpCd = S.S_CustCd LEFT JOIN Agent G ON G.AgentCd = S.AgentCd "
    "LEFT JOIN Admin A ON A.AdminCd = S.AdminCd LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd ";
// The list's every row, newest first, as the window shows them, and the
// counters of every row.
const std::string kHandStockAll = std::string(kHandStockRows) + "ORDER BY S.StockDt DESC, S.SKey DESC";
const char* const kHandStockCounts =
    "SELECT SUM(InOut = '0'), SUM(InOut <> '0'), TOTAL(CASE WHEN InOut = '0' THEN IFNULL(SAmt, 0) + "
    "CASE WHEN VatType = '2' THEN 0 ELSE IFNULL(SVat, 0) END END), TOTAL(CASE WHEN InOut <> '0' THEN "
    "IFNULL(SAmt, 0) + CASE WHEN VatType = '2' THEN 0 ELSE IFNULL(SVat, 0) END END) FROM Good_Stock";
const std::string kHandStockMonth = std::string(kHandStockRows) +
                                    "WHERE S.InOut = '0' AND S.StockDt >= ?1 AND S.StockDt < ?2 "
                                    "ORDER BY S.StockDt DESC, S.SKey DESC";
// Both sides in one pass, the unit price as amount over quantity.
std::string HandStockSum(const char* key, const char* name) {
  const std::string total = "CASE WHEN VatType = '2' THEN IFNULL(SAmt, 0) ELSE IFNULL(SAmt, 0) + IFNULL(SVat, 0) END";
  std::string side[2];
  for (int i = 0; i < 2; ++i) {
    const std::string k = i == 0 ? "'0'" : "'1'";
    side[i] = "TOTAL(CASE WHEN InOut = " + k + " THEN SCnt END), TOTAL(CASE WHEN InOut = " + k +
              " THEN SAmt END), TOTAL(CASE WHEN InOut = " + k + " THEN SVat END), TOTAL(CASE WHEN InOut = " + k +
              " THEN " + total + " END)";
  }
  return std::string("SELECT S.K, IFNULL(") + name + ", ''), S.* FROM (SELECT " + key + " AS K, " + side[0] + ", " +
         side[1] + " FROM Good_Stock WHERE StockDt >= ?1 AND StockDt < ?2 GROUP BY " + key + ") S ORDER BY S.K";
}
const std::string kHandStockBySupply =
    HandStockSum("StockCd", "(SELECT SpNm FROM Good_Supply WHERE SupplyID = S.K)");
const std::string kHandStockByPartner =
    HandStockSum("S_CustCd", "(SELECT CorpNm FROM Company WHERE CorpCd = S.K)");

void ByHand(benchmark::State& state, const QList<QPair<const char*, QList<QByteArray>>>& statements) {
  sqlite3* db = bench::OpenLikeLayer(g_path);
  qint64 sum = 0, rows = 0;
  {
    std::vector<std::unique_ptr<bench::KeptStatement>> kept;
    for (const auto& s : statements) {
      kept.push_back(std::make_unique<bench::KeptStatement>(db, s.first));
      if (!kept.back()->Ok()) state.SkipWithError(sqlite3_errmsg(db));
    }
    for (auto _ : state)
      for (size_t i = 0; i < kept.size(); ++i) sum += kept[i]->Read(statements[qsizetype(i)].second, &rows);
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.counters["rows"] = double(rows);
  state.SetLabel("kept connection and statements, joins for the names");
}

QByteArray Bytes(const QString& s) { return s.toUtf8(); }
QList<QByteArray> MonthDays() { return {Bytes(Iso(MonthStart())), Bytes(Iso(Today().addDays(1))), Bytes(Iso(Today()))}; }
QList<QByteArray> YearDays() {
  const int y = Today().year();
  return {Bytes(QStringLiteral("%1-01-01").arg(y)), Bytes(QStringLiteral("%1-01-01").arg(y + 1))};
}

// A list by hand: its texts row by row behind a view, the amount columns
// as the window shows them (with their separators), and the date and amount
// columns sized to their widest text in the view's font.
class HandListModel : public bench::TextTableModel {
 public:
  explicit HandListModel(int cols) : TextTableModel(cols), cols_(cols), widths_(size_t(cols)) {}
  int Width(int c) const { return widths_[size_t(c)]; }

 protected:
  void ReadTexts(sqlite3_stmt* rows, bool (*isAmount)(int)) {
    texts_.clear();
    rows_ = 0;
    const QLocale english(QLocale::English);
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int c = 0; c < cols_; ++c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(rows, c));
        if (isAmount(c) && t)
          texts_.push_back(english.toString(sqlite3_column_int64(rows, c)));
        else
          texts_.push_back(t ? QString::fromUtf8(t, sqlite3_column_bytes(rows, c)) : QString());
      }
      ++rows_;
    }
    sqlite3_reset(rows);
  }
  // Digits share one width in the list's font, so the longest text of a
  // value column is its widest: one measure a column, not one a cell.
  template <size_t N>
  void SizeColumns(const int (&sized)[N], const QFontMetrics& fm) {
    for (int c : sized) {
      const QString* longest = nullptr;
      for (int r = 0; r < rows_; ++r) {
        const QString& t = texts_[size_t(r) * size_t(cols_) + size_t(c)];
        if (!longest || t.size() > longest->size()) longest = &t;
      }
      widths_[size_t(c)] = longest ? fm.horizontalAdvance(*longest) + 5 : 0;
    }
  }

 private:
  int cols_;
  std::vector<int> widths_;
};

// The sales list by hand keeps what it shows, as the window does: its texts
// in a table behind a view (amounts with their separators), the date and
// amount columns sized to their widest text in the view's font, and the
// counters made into the four captions. Reading the cells and dropping them
// would time less than the window has to do.
class SaleListModel : public HandListModel {
 public:
  static constexpr int kCols = 26;
  SaleListModel() : HandListModel(kCols) {}

  void Read(sqlite3_stmt* rows, sqlite3_stmt* counts, const QList<QByteArray>& binds, const QFontMetrics& fm) {
    beginResetModel();
    Bind(rows, binds);
    ReadTexts(rows, IsAmount);
    SizeColumns(kSized, fm);
    endResetModel();
    const QLocale english(QLocale::English);
    Bind(counts, binds);
    if (sqlite3_step(counts) == SQLITE_ROW) {
      static const char* const kCaptions[] = {"전체현황 : ", "당일현황 : ", "입금현황 : ", "미수현황 : "};
      for (int i = 0; i < 4; ++i)
        captions_[i] = QString::fromUtf8(kCaptions[i]) + english.toString(sqlite3_column_int64(counts, 2 * i)) +
                       QStringLiteral("건/") + english.toString(sqlite3_column_int64(counts, 2 * i + 1)) +
                       QStringLiteral("원");
    }
    sqlite3_reset(counts);
  }
  const QString& Caption(int i) const { return captions_[i]; }

 private:
  // 0-based: quantity, supply, tax, total, paid, owed, delivery cost.
  static bool IsAmount(int c) { return (c >= 8 && c <= 13) || c == 18; }
  // The columns a date or an amount cut short would misread: sale day, the
  // amounts, delivery day, delivery cost, registered and edited.
  static constexpr int kSized[] = {1, 8, 9, 10, 11, 12, 13, 16, 18, 23, 25};
  static void Bind(sqlite3_stmt* st, const QList<QByteArray>& binds) {
    for (int i = 0; i < binds.size(); ++i) sqlite3_bind_text(st, i + 1, binds[i].constData(), -1, SQLITE_STATIC);
  }
  QString captions_[4];
};

void BM_GoodsSaleListOpenHandWritten(benchmark::State& state) {
  sqlite3* db = bench::OpenLikeLayer(g_path);
  {
    bench::KeptStatement rows(db, kHandSaleMonthRows.c_str()), counts(db, kHandSaleMonthCounts.c_str());
    if (!rows.Ok() || !counts.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    SaleListModel model;
    QTableView view;
    view.setModel(&model);
    const QFontMetrics fm(view.font());
    const QList<QByteArray> days = MonthDays();
    for (auto _ : state) {
      model.Read(rows.Get(), counts.Get(), days, fm);
      for (int c = 0; c < SaleListModel::kCols; ++c)
        if (model.Width(c) > view.columnWidth(c)) view.setColumnWidth(c, model.Width(c));
      benchmark::DoNotOptimize(model.Caption(3).size());
    }
    state.counters["rows"] = model.rowCount();
  }
  sqlite3_close(db);
  state.SetLabel("kept connection and statements, texts kept in a table, value columns sized");
}
void BM_GoodsSaleListBuyerHandWritten(benchmark::State& state) {
  const QList<QByteArray> like{Bytes(u'%' + g_buyer + u'%'), {}, Bytes(Iso(Today()))};
  ByHand(state, {{kHandSaleBuyerRows.c_str(), {like[0]}}, {kHandSaleBuyerCounts.c_str(), like}});
}
void BM_GoodsLedgerMonthHandWritten(benchmark::State& state) {
  const QList<QByteArray> days = MonthDays().mid(0, 2);
  ByHand(state, {{kHandLedgerRows.c_str(), days}, {kHandLedgerTotals.c_str(), days}});
}
void BM_GoodsSaleSumYearByGoodsHandWritten(benchmark::State& state) { ByHand(state, {{kHandSumByGoods, YearDays()}}); }
void BM_GoodsSaleSumYearByCustomerHandWritten(benchmark::State& state) {
  ByHand(state, {{kHandSumByCustomer, YearDays()}});
}

// The stock list by hand keeps what it shows, as the window does: every row's
// texts in a table behind a view (amounts with their separators), the date
// and amount columns sized to their widest text, and the four counters.
class StockListModel : public HandListModel {
 public:
  static constexpr int kCols = 17;
  StockListModel() : HandListModel(kCols) {}

  void Read(sqlite3_stmt* rows, sqlite3_stmt* counts, const QFontMetrics& fm) {
    beginResetModel();
    ReadTexts(rows, IsAmount);
    SizeColumns(kSized, fm);
    endResetModel();
    const QLocale english(QLocale::English);
    if (sqlite3_step(counts) == SQLITE_ROW) {
      static const char* const kCaptions[] = {"입고건수 : ", "출고건수 : ", "입고금액 : ", "출고금액 : "};
      static const char* const kUnits[] = {"건", "건", "원", "원"};
      for (int i = 0; i < 4; ++i)
        captions_[i] = QString::fromUtf8(kCaptions[i]) + english.toString(sqlite3_column_int64(counts, i)) +
                       QString::fromUtf8(kUnits[i]);
    }
    sqlite3_reset(counts);
  }
  const QString& Caption(int i) const { return captions_[i]; }

 private:
  // 0-based: unit price, quantity, amount, VAT, total.
  static bool IsAmount(int c) { return c >= 6 && c <= 10; }
  // The date, the amounts, registered and edited.
  static constexpr int kSized[] = {2, 6, 7, 8, 9, 10, 14, 16};
  QString captions_[4];
};

void BM_GoodsStockListOpenHandWritten(benchmark::State& state) {
  sqlite3* db = bench::OpenLikeLayer(g_path);
  {
    bench::KeptStatement rows(db, kHandStockAll.c_str()), counts(db, kHandStockCounts);
    if (!rows.Ok() || !counts.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    StockListModel model;
    QTableView view;
    view.setModel(&model);
    const QFontMetrics fm(view.font());
    for (auto _ : state) {
      model.Read(rows.Get(), counts.Get(), fm);
      for (int c = 0; c < StockListModel::kCols; ++c)
        if (model.Width(c) > view.columnWidth(c)) view.setColumnWidth(c, model.Width(c));
      benchmark::DoNotOptimize(model.Caption(3).size());
    }
    state.counters["rows"] = model.rowCount();
  }
  sqlite3_close(db);
  state.SetLabel("kept connection and statements, every row's texts kept in a table, value columns sized");
}
void BM_GoodsStockListMonthHandWritten(benchmark::State& state) {
  ByHand(state, {{kHandStockMonth.c_str(), MonthDays().mid(0, 2)}});
}
void BM_GoodsStockSumYearBySupplyHandWritten(benchmark::State& state) {
  ByHand(state, {{kHandStockBySupply.c_str(), YearDays()}});
}
void BM_GoodsStockSumYearByPartnerHandWritten(benchmark::State& state) {
  ByHand(state, {{kHandStockByPartner.c_str(), YearDays()}});
}

BENCHMARK(BM_GoodsSaleListOpen)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsSaleListOpenHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsSaleListBuyer)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsSaleListBuyerHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsLedgerMonth)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsLedgerMonthHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsSaleSumYearByGoods)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsSaleSumYearByGoodsHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsSaleSumYearByCustomer)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsSaleSumYearByCustomerHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockListOpen)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockListOpenHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockListMonth)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockListMonthHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockSumYearBySupply)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockSumYearBySupplyHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockSumYearByPartner)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsStockSumYearByPartnerHandWritten)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_path = bench::Database(argc, argv, QStringLiteral("bench"), {}, "bench_goods_trade");
  if (g_path.isEmpty()) return 1;
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  database::Install();
  {
    // The buyer of the newest sale, as a user would look one up.
    sqlite3* db = bench::OpenLikeLayer(g_path);
    bench::KeptStatement st(db, "SELECT C.CustNm FROM Sale_Mst S JOIN Customer C ON C.CustCd = S.SaleCustCd "
                                "ORDER BY S.SaleDt DESC LIMIT 1");
    if (st.Ok() && sqlite3_step(st.Get()) == SQLITE_ROW)
      g_buyer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0)));
    st.Reset();
    sqlite3_close(db);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
