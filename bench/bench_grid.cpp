// The grid with 100,000 rows x 60 columns: filling it from a result and
// scrolling through all of it, beside a plain QTableView over a model that
// holds the same texts.
#include "platform/db/Ado.h"
#include "platform/grid/Spread.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <vector>
#include <benchmark/benchmark.h>

namespace {

// Six million cells in all; as 60 is a multiple of six, each kind of value in Result() fills
// exactly ten columns.
constexpr int kRows = 100000, kCols = 60;

// A result shaped like a list query: keys, names, dates, amounts, codes, NULLs.
const adodb::ResultData& Result() {
  // Built on the first call and kept for the run. The benchmarks call Result() before their timed
  // loops, so making the rows is not timed.
  static const adodb::ResultData data = [] {
    adodb::ResultData d;
    for (int c = 0; c < kCols; ++c) d.columns << QStringLiteral("Col%1").arg(c + 1);
    d.rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
      QVariantList row;
      row.reserve(kCols);
      for (int c = 0; c < kCols; ++c) {
        // Row 0 starts 1, "고객0", "2024-01-01", 3, "A4", NULL, and the pattern repeats from column
        // 6 with other amounts and codes.
        switch (c % 6) {
          case 0: row << r + 1; break;
          case 1: row << QStringLiteral("고객%1").arg(r % 977); break;
          // Days stop at 28, so the date exists in any month: row 30 gives 2024-07-03.
          case 2: row << QStringLiteral("2024-%1-%2").arg(1 + r % 12, 2, 10, QLatin1Char('0')).arg(1 + r % 28, 2, 10, QLatin1Char('0')); break;
          case 3: row << double((r * 37 + c) % 1000000); break;
          case 4: row << QStringLiteral("A%1").arg(c); break;
          default: row << QVariant(); break;
        }
      }
      d.rows << row;
    }
    return d;
  }();
  return data;
}

// NULL becomes an empty text and a double loses its fraction, which costs nothing here since
// Result() makes only whole amounts.
QString Text(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (v.typeId() == QMetaType::Double) return QString::number(qint64(v.toDouble()));
  return v.toString();
}

// The reference: the cells' texts in one array, shown by a QTableView.
class TextModel : public QAbstractTableModel {
 public:
  // The reset pair makes an attached view drop its old state. Short rows are padded with empty
  // texts, because data() finds a cell by arithmetic and needs exactly cols_ texts a row.
  void Fill(const adodb::ResultData& data) {
    beginResetModel();
    cols_ = int(data.columns.size());
    rows_ = int(data.rows.size());
    texts_.clear();
    texts_.reserve(size_t(rows_) * size_t(cols_));
    for (const QVariantList& row : data.rows)
      for (int c = 0; c < cols_; ++c) texts_.push_back(c < row.size() ? Text(row[c]) : QString());
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // Row by row layout: with 60 columns, row 2 column 5 is text 125.
    return texts_[size_t(index.row()) * size_t(cols_) + size_t(index.column())];
  }

 private:
  std::vector<QString> texts_;
  int rows_ = 0, cols_ = 0;
};

// The reference gets the grid's row height and column width, so both show
// the same number of cells per page.
void SizeLikeSpread(QTableView& w) {
  // A throwaway grid, made only to read its default sizes.
  Spread g;
  w.verticalHeader()->setDefaultSectionSize(g.RowHeightInPixels(1));
  // Without a minimum of zero the style's own minimum could keep rows taller than the grid's.
  w.verticalHeader()->setMinimumSectionSize(0);
  w.horizontalHeader()->setDefaultSectionSize(g.ColWidthInPixels(1));
  w.verticalHeader()->setFixedWidth(g.ColWidthInPixels(0));
}

// Pages from the top to the bottom, painting every page.
int ScrollThrough(QAbstractItemView* view) {
  QScrollBar* sb = view->verticalScrollBar();
  int pages = 0;
  // The position is clamped but v is not, so the last page is painted too: with a maximum of 100
  // and a step of 30 the stops are 0, 30, 60, 90, 100, five pages. The step is at least 1, or a
  // zero page step would loop forever.
  for (int v = 0;; v += std::max(1, sb->pageStep())) {
    sb->setValue(std::min(v, sb->maximum()));
    // repaint() paints at once, where update() would let several pages merge into one paint.
    view->viewport()->repaint();
    ++pages;
    if (v >= sb->maximum()) break;
  }
  return pages;
}

void BM_SpreadFill(benchmark::State& state) {
  const adodb::ResultData& data = Result();
  Spread g;
  g.SetMaxCols(kCols);
  // The grid outlives the iterations, so later ones replace rows already there.
  for (auto _ : state) {
    g.SetDataSource(data);
    benchmark::DoNotOptimize(g.MaxRows());
  }
}

void BM_ReferenceFill(benchmark::State& state) {
  const adodb::ResultData& data = Result();
  TextModel model;
  QTableView view;
  // With the view attached, its handling of the model reset is part of the measured time.
  view.setModel(&model);
  for (auto _ : state) {
    model.Fill(data);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.SetLabel("QTableView over a model of the texts");
}

void BM_SpreadScroll(benchmark::State& state) {
  Spread g;
  g.SetMaxCols(kCols);
  g.SetDataSource(Result());
  g.resize(1280, 800);
  g.show();
  // Delivers the pending show and layout events before timing starts, so the scroll bar has its
  // range and page step.
  QApplication::processEvents();
  int pages = 0;
  for (auto _ : state) pages = ScrollThrough(g.View());
  state.counters["pages"] = pages;
  // Rate inverted gives seconds per page: 2 s over 4000 pages is 0.0005. pages counts one pass,
  // which fits the single iteration registered below.
  state.counters["per_page"] = benchmark::Counter(pages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReferenceScroll(benchmark::State& state) {
  TextModel model;
  model.Fill(Result());
  QTableView w;
  w.setModel(&model);
  SizeLikeSpread(w);
  w.resize(1280, 800);
  w.show();
  QApplication::processEvents();
  int pages = 0;
  for (auto _ : state) pages = ScrollThrough(&w);
  state.counters["pages"] = pages;
  state.counters["per_page"] = benchmark::Counter(pages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("QTableView over a model of the texts");
}

}  // namespace

BENCHMARK(BM_SpreadFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReferenceFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadScroll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferenceScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed; a value
  // already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
