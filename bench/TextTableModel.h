// The plain table of the hand-written references: the texts row by row
// behind a QTableView, as a program written for one list would keep them.
#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <vector>
#include <benchmark/benchmark.h>

namespace bench {

class TextTableModel : public QAbstractTableModel {
 public:
  explicit TextTableModel(int columns) : columns_(columns) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return texts_[size_t(index.row()) * size_t(columns_) + size_t(index.column())];
  }

 protected:
  // Filled between beginResetModel() and endResetModel(), `columns` texts a row.
  std::vector<QString> texts_;
  int rows_ = 0;

 private:
  int columns_;
};

// A reference's runs: `path` read into a Model (a TextTableModel with a
// Read(path)) shown by a view, its rows counted and `label` said.
template <class Model>
void ReadIntoTableView(benchmark::State& state, const QString& path, const char* label) {
  Model model;
  QTableView view;
  view.setModel(&model);
  for (auto _ : state) {
    model.Read(path);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.counters["rows"] = model.rowCount();
  state.SetLabel(label);
}

}  // namespace bench
