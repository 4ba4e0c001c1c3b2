// One cell setting (a colour, an alignment ...) stored sparsely at four
// levels: every data cell, a column, a row, a single cell. A write to what
// Col/Row address lands on one level with a stamp; a read takes the newest
// write that covers the cell, so a later column setting overrides earlier
// cell settings in that column and the other way round.
//
// Coverage: data cells (col >= 1, row >= 1) see all four levels; the
// row-header column (col 0) sees its column level and its cells; heading
// rows (row < 0) see their row level and their cells.
#pragma once
#include <QtGlobal>
#include <optional>
#include <unordered_map>

template <class T>
class CellLayer {
 public:
  bool Empty() const { return !all_ && col_.empty() && row_.empty() && cell_.empty(); }

  void Set(int col, int row, const T& value, quint64 stamp) {
    if (col == -1 && row == -1) {
      all_ = Entry{stamp, value};
      // Every data cell is overwritten: drop what the new value hides.
      std::erase_if(cell_, [](const auto& e) { return Col(e.first) >= 1 && Row(e.first) >= 1; });
      std::erase_if(col_, [](const auto& e) { return e.first >= 1; });
      std::erase_if(row_, [](const auto& e) { return e.first >= 1; });
    } else if (col == -1) {
      row_[row] = Entry{stamp, value};
    } else if (row == -1) {
      col_[col] = Entry{stamp, value};
    } else {
      cell_[Key(col, row)] = Entry{stamp, value};
    }
  }

  // The value in force at a cell, or null.
  const T* Get(int col, int row) const {
    const Entry* best = nullptr;
    auto take = [&best](const Entry* e) {
      if (e && (!best || e->stamp > best->stamp)) best = e;
    };
    if (!cell_.empty()) take(Find(cell_, Key(col, row)));
    if (row < 0) {
      take(Find(row_, row));
    } else if (col == 0) {
      take(Find(col_, 0));
    } else {
      if (!row_.empty()) take(Find(row_, row));
      if (!col_.empty()) take(Find(col_, col));
      if (all_) take(&*all_);
    }
    return best ? &best->value : nullptr;
  }

  T Value(int col, int row, const T& fallback) const {
    const T* v = Get(col, row);
    return v ? *v : fallback;
  }

  void Clear() {
    all_.reset();
    col_.clear();
    row_.clear();
    cell_.clear();
  }

  // Rows from `at` move by `delta` (insert: delta > 0). With delta < 0 the
  // rows at .. at - delta - 1 are dropped first.
  void ShiftRows(int at, int delta) {
    if (delta == 0) return;
    auto moved = [at, delta](int r) { return r >= at ? r + delta : r; };
    auto dropped = [at, delta](int r) { return delta < 0 && r >= at && r < at - delta; };
    std::unordered_map<int, Entry> rows;
    for (auto& [r, e] : row_) {
      if (r < 1) rows.emplace(r, e);
      else if (!dropped(r)) rows.emplace(moved(r), e);
    }
    row_.swap(rows);
    std::unordered_map<quint64, Entry> cells;
    cells.reserve(cell_.size());
    for (auto& [k, e] : cell_) {
      const int r = Row(k);
      if (r < 1) cells.emplace(k, e);
      else if (!dropped(r)) cells.emplace(Key(Col(k), moved(r)), e);
    }
    cell_.swap(cells);
  }

  // Forgets rows beyond `maxRow` and columns beyond `maxCol`.
  void Truncate(int maxCol, int maxRow) {
    std::erase_if(row_, [maxRow](const auto& e) { return e.first > maxRow; });
    std::erase_if(col_, [maxCol](const auto& e) { return e.first > maxCol; });
    std::erase_if(cell_, [maxCol, maxRow](const auto& e) {
      return Col(e.first) > maxCol || Row(e.first) > maxRow;
    });
  }

 private:
  struct Entry {
    quint64 stamp;
    T value;
  };
  static quint64 Key(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
  static int Col(quint64 key) { return int(quint32(key)); }
  static int Row(quint64 key) { return int(quint32(key >> 32)); }
  template <class M, class K>
  static const Entry* Find(const M& map, K key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
  }

  std::optional<Entry> all_;
  std::unordered_map<int, Entry> col_, row_;
  std::unordered_map<quint64, Entry> cell_;
};
