// The daily occupancy board of 30 days (724 columns) over every rentable item
// of bench_gen's database and the orders of those days: a refresh of the
// board (goods rows, day headers, the bars with their notes and colours),
// beside a plain QTableView over a model of its own doing the same work from
// hand-written SQL on the raw SQLite C API.
//   bench_occupancy [--db PATH] [benchmark flags]
// Without --db the database is occupancy.db (occupancy-x2.db at
// MARROWBY_BENCH_SCALE=2) beside the program, made by gen/bench_gen with
// 10,000 goods (20,000) when it is missing; it is brought to the current
// schema first. With MARROWBY_BENCH_PG (make bench-postgres) the board runs
// on a PostgreSQL server holding the same database, and the plain table
// reads it through libpq.
#include "BenchDatabase.h"
#include "ServerBench.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "occupancy/frmCurOrder.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <tuple>
#include <sqlite3.h>

namespace {

QString g_path;

frmCurOrder& Board() {
  static frmCurOrder* board = [] {
    bench::UseFileUnlessServer(g_path);
    auto& b = forms::Get<frmCurOrder>();
    b.resize(1280, 900);
    b.Load();
    b.Activate();
    b.show();
    return &b;
  }();
  return *board;
}

void BM_DailyBoard(benchmark::State& state) {
  frmCurOrder& b = Board();
  const quint64 sent = adodb::StatementsSent();
  for (auto _ : state) {
    b.BtnSerch_Click();
    QApplication::processEvents();
  }
  bench::CountStatements(state, adodb::StatementsSent() - sent);
  state.counters["rows"] = double(b.fpSpread->MaxRows());
  state.counters["cols"] = double(b.fpSpread->MaxCols());
}

// The reference: the goods rows and the bars of each row in plain vectors,
// a model that reads them, spans set on the view.
struct RefBar {
  int first, last;
  bool reserve;
  QString text, phone, mobile, contract, amount;  // the note is made when asked for
  qint64 goods, rentKey;  // the order's goods code and key: the drawing order
  QString Note() const {
    return QStringLiteral("고객성명 : ") + text + QStringLiteral("\r\n연락처 : ") + phone + u',' + mobile +
           QStringLiteral("\r\n계약번호 : ") + contract + QStringLiteral("\r\n총대여요금 : ") + amount;
  }
};
class RefModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = {}) const override { return int(goods.size()); }
  int columnCount(const QModelIndex& = {}) const override { return 4 + 24 * 30; }
  QVariant data(const QModelIndex& i, int role) const override {
    const int c = i.column() + 1;
    if (c <= 4) return role == Qt::DisplayRole ? goods[i.row()][c - 1] : QVariant();
    for (qsizetype k = bars[i.row()].size() - 1; k >= 0; --k) {
      const RefBar& b = bars[i.row()][k];
      if (c < b.first || c > b.last) continue;
      if (role == Qt::BackgroundRole) return b.reserve ? QColor(255, 255, 214) : QColor(193, 217, 240);
      if (role == Qt::DisplayRole && c == b.first) return b.text;
      if (role == Qt::ToolTipRole && c == b.first) return b.Note();
      return QVariant();
    }
    return QVariant();
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return section < 4 ? QVariant(QStringLiteral("goods")) : QVariant(section % 24 == 4 ? QStringLiteral("d") : QString());
  }
  void Reset(QList<QStringList> g, QList<QList<RefBar>> b) {
    beginResetModel();
    goods = std::move(g);
    bars = std::move(b);
    endResetModel();
  }
  QList<QStringList> goods;
  QList<QList<RefBar>> bars;
};

// Minutes since the calendar's start of a "yyyy-MM-dd HH:mm" text, read digit
// by digit: the zone's rules play no part in a board of whole days.
qint64 Minutes(const char* t) {
  const auto n = [t](int at, int len) {
    int v = 0;
    for (int i = 0; i < len; ++i) v = v * 10 + (t[at + i] - '0');
    return v;
  };
  return QDate(n(0, 4), n(5, 2), n(8, 2)).toJulianDay() * 1440 + n(11, 2) * 60 + n(14, 2);
}

const char* const kRefGoods =
    "SELECT G.GoodCd, COALESCE((SELECT M.MstNm FROM Good_Mst M WHERE M.MstCd = G.MstCd_1), ''), "
    "COALESCE(G.BarCode, '       '), G.GoodNm, G.GoodStatus FROM Good_Sub G WHERE G.GoodStatus IN ('0', '1') "
    "ORDER BY COALESCE(G.MstCd_1, ''), COALESCE(G.MstCd_2, ''), COALESCE(G.MstCd_3, ''), COALESCE(G.GoodNm, ''), "
    "COALESCE(G.GoodAgentCd, 0), G.GoodCd";
// On the server the category's name by a join, which its planner hashes,
// where it would run the subquery for each item.
const char* const kRefGoodsServer =
    "SELECT G.GoodCd, COALESCE(M.MstNm, ''), COALESCE(G.BarCode, '       '), G.GoodNm, G.GoodStatus FROM Good_Sub G "
    "LEFT JOIN Good_Mst M ON M.MstCd = G.MstCd_1 WHERE G.GoodStatus IN ('0', '1') "
    "ORDER BY COALESCE(G.MstCd_1, ''), COALESCE(G.MstCd_2, ''), COALESCE(G.MstCd_3, ''), COALESCE(G.GoodNm, ''), "
    "COALESCE(G.GoodAgentCd, 0), G.GoodCd";
// The same three indexed parts as the board's query: open orders, then
// returned and completed ones by their planned end and by a late return.
// Unsorted, as the board reads them: an ORDER BY walks every order by its
// goods code; the bars of a row are sorted afterwards.
#define REF_ORDER_SELECT                                                                                       \
  "SELECT S.GoodCd, O.RStatus, O.S_Dt || ' ' || O.S_Time || ':' || COALESCE(O.S_Min, '00'), "                \
  "CASE WHEN O.OutDt IS NOT NULL THEN substr(O.OutDt, 1, 16) ELSE O.E_Dt || ' ' || O.E_Time || ':' || "         \
  "COALESCE(O.E_Min, '00') END, C.CustNm, C.TelNo, C.HPhoneNo, O.RentCd, O.RentToTalAmt, O.RGoodCd AS RGoodCd, " \
  "O.RentKey AS RentKey FROM RentOrderSub S JOIN RentOrder O ON O.RentKey = S.RentKey "                         \
  "JOIN Customer C ON C.CustCd = O.CustCd WHERE substr(O.S_Dt, 1, 10) <= ?1 AND "
const char* const kRefOrders =
    REF_ORDER_SELECT "O.RStatus IN ('0', '1') UNION ALL " REF_ORDER_SELECT
    "O.RStatus IN ('2', '3') AND O.E_Dt >= ?2 AND (O.OutDt IS NULL OR O.OutDt >= ?2) UNION ALL " REF_ORDER_SELECT
    "COALESCE(O.RStatus, '') IN ('2', '3') AND O.E_Dt < ?2 AND O.OutDt >= ?2";

// The goods rows of the board, and the row of each goods code.
template <class Cursor>
void ReadGoods(Cursor& st, QList<QStringList>& goods, QHash<qint64, int>& rowOf) {
  while (st.Next()) {
    rowOf.insert(st.Int(0), int(goods.size()));
    goods.append({st.Text(0), st.Text(1), st.Text(2),
                  st.Text(3) + (st.Text(4) == QLatin1String("1") ? QStringLiteral("(수)") : QString())});
  }
}

// The bars of the orders' lines, each on its goods row, `origin` the
// board's first minute.
template <class Cursor>
void ReadBars(Cursor& st, const QHash<qint64, int>& rowOf, qint64 origin, QList<QList<RefBar>>& bars) {
  RefBar order{};
  const RefBar* last = nullptr;  // the order of the last row read
  while (st.Next()) {
    const int row = rowOf.value(st.Int(0), -1);
    if (row < 0) continue;
    if (st.Bytes(2) < 16 || st.Bytes(3) < 16) continue;
    const qint64 sm = Minutes(st.Utf8(2)) - origin, em = Minutes(st.Utf8(3)) - origin;
    // The board's placement: by the start day and the end day; an inner
    // bar stops before the hour of its end.
    const auto floorDiv = [](qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const qint64 sd = floorDiv(sm, 1440), ed = floorDiv(em, 1440);
    const qint64 sh = (sm - sd * 1440) / 60, eh = (em - ed * 1440) / 60;
    const qint64 fh = sd < 0 ? 0 : 24 * sd + sh;
    const qint64 lh = std::min<qint64>(719, sd < 0 ? (ed >= 30 ? 719 : 24 * ed + eh) : (ed > 30 ? 719 : 24 * ed + eh - 1));
    if (lh < fh || fh > 719) continue;
    // An order's lines come one after another: they share its texts, as
    // the board's lines do.
    const qint64 rentKey = st.Int(10);
    if (!last || last->rentKey != rentKey)
      order = {0,          0,          st.Text(1) == QLatin1String("0"),
               st.Text(4), st.Text(5), st.Text(6),
               st.Text(7), st.Text(8), st.IsNull(9) ? std::numeric_limits<qint64>::min() : st.Int(9),
               rentKey};
    RefBar bar = order;
    bar.first = int(fh) + 5;
    bar.last = int(lh) + 5;
    bars[row].append(std::move(bar));
    last = &order;
  }
}

void BM_PlainTableView(benchmark::State& state) {
  // On the server: a kept libpq connection with the two statements prepared
  // once; on the file a raw connection, each statement prepared a run.
  std::unique_ptr<bench::KeptServer> pg;
  sqlite3* db = nullptr;
  quint64 sent = 0;
  if (bench::OnServer()) {
    pg = std::make_unique<bench::KeptServer>();
    pg->Prepare("goods", kRefGoodsServer);
    pg->Prepare("orders", bench::ServerMarks(kRefOrders).constData());
    if (!pg->Ok()) state.SkipWithError(pg->Error());
  } else {
    db = bench::OpenRaw(g_path);
  }
  RefModel model;
  QTableView view;
  view.setModel(&model);
  view.resize(1280, 900);
  view.show();
  const QDate base = QDate::currentDate().addDays(-5);
  const QByteArray from = base.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const QByteArray until = base.addDays(30).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  const qint64 origin = QDate::fromString(QString::fromUtf8(from), QStringLiteral("yyyy-MM-dd")).toJulianDay() * 1440;
  for (auto _ : state) {
    view.setUpdatesEnabled(false);
    view.clearSpans();
    QList<QStringList> goods;
    QHash<qint64, int> rowOf;
    QList<QList<RefBar>> bars;
    if (pg) {
      bench::ServerCursor g(pg->Get(), "goods", {}, &sent);
      ReadGoods(g, goods, rowOf);
      bars.resize(goods.size());
      bench::ServerCursor o(pg->Get(), "orders", {until, from}, &sent);
      ReadBars(o, rowOf, origin, bars);
    } else {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, kRefGoods, -1, &st, nullptr);
      bench::SqliteCursor g(st);
      ReadGoods(g, goods, rowOf);
      sqlite3_finalize(st);
      bars.resize(goods.size());
      sqlite3_prepare_v2(db, kRefOrders, -1, &st, nullptr);
      sqlite3_bind_text(st, 1, until.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, from.constData(), -1, SQLITE_STATIC);
      bench::SqliteCursor o(st);
      ReadBars(o, rowOf, origin, bars);
      sqlite3_finalize(st);
    }
    // The later bar shows where two overlap, in the board's order.
    for (QList<RefBar>& row : bars)
      std::stable_sort(row.begin(), row.end(), [](const RefBar& a, const RefBar& b) {
        return std::tie(a.goods, a.rentKey) < std::tie(b.goods, b.rentKey);
      });
    model.Reset(std::move(goods), std::move(bars));
    for (int r = 0; r < model.bars.size(); ++r)
      for (const RefBar& b : model.bars[r])
        if (b.last > b.first) view.setSpan(r, b.first - 1, 1, b.last - b.first + 1);
    view.setUpdatesEnabled(true);
    QApplication::processEvents();
  }
  if (db) sqlite3_close(db);
  state.counters["rows"] = double(model.rowCount());
  if (pg) {
    bench::CountStatements(state, sent);
    state.SetLabel("libpq, kept connection, two statements prepared once, a QTableView over a model with spans");
  } else {
    state.SetLabel("kept raw connection, two queries, a QTableView over a model with spans");
  }
}

BENCHMARK(BM_DailyBoard)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTableView)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  g_path = bench::Database(argc, argv, QStringLiteral("occupancy"),
                           {"--goods", "10000", "--customers", "20000", "--orders", "100000", "--lines", "300000",
                            "--payments", "120000", "--cash", "20000", "--monthly", "2200", "--trades", "4000",
                            "--taxes", "6000", "--statements", "4000"},
                           "bench_occupancy");
  if (g_path.isEmpty()) return 1;
  if (bench::OnServer() && !bench::UseServerDatabase(g_path, QStringLiteral("occupancy"), "bench_occupancy"))
    return 1;
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  forms::Get<frmCurOrder>().Unload();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
