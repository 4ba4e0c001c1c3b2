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
#include <QHash>
#include <QtGlobal>
#include <optional>

template <class T>
class CellLayer {
 public:
  bool Empty() const { return !all_ && col_.isEmpty() && row_.isEmpty() && cell_.isEmpty(); }
  // Without row or cell settings a data cell's value is its column's: a
  // reader over a column's rows may read it once.
  bool OnlyColumnWide() const { return row_.isEmpty() && cell_.isEmpty(); }

  void Set(int col, int row, const T& value, quint64 stamp) {
    if (col == -1 && row == -1) {
      all_ = Entry{stamp, value};
      // Every data cell is overwritten: drop what the new value hides.
      cell_.removeIf([](typename Cells::iterator e) { return Col(e.key()) >= 1 && Row(e.key()) >= 1; });
      col_.removeIf([](typename Lines::iterator e) { return e.key() >= 1; });
      row_.removeIf([](typename Lines::iterator e) { return e.key() >= 1; });
    } else if (col == -1) {
      row_.insert(row, Entry{stamp, value});
    } else if (row == -1) {
      col_.insert(col, Entry{stamp, value});
    } else {
      cell_.insert(Key(col, row), Entry{stamp, value});
    }
  }

  // The value in force at a cell, or null.
  const T* Get(int col, int row) const {
    const Entry* best = nullptr;
    auto take = [&best](const Entry* e) {
      if (e && (!best || e->stamp > best->stamp)) best = e;
    };
    if (!cell_.isEmpty()) take(Find(cell_, Key(col, row)));
    if (row < 0) {
      take(Find(row_, row));
    } else if (col == 0) {
      take(Find(col_, 0));
    } else {
      if (!row_.isEmpty()) take(Find(row_, row));
      if (!col_.isEmpty()) take(Find(col_, col));
      if (all_) take(&*all_);
    }
    return best ? &best->value : nullptr;
  }

  T Value(int col, int row, const T& fallback) const {
    const T* v = Get(col, row);
    return v ? *v : fallback;
  }

  // A grid filled again after its reset mostly writes as many cells as
  // before: the cells keep their room, so that the fill does not grow them
  // step by step again.
  void Clear() {
    all_.reset();
    col_.clear();
    row_.clear();
    const qsizetype cells = cell_.size();
    cell_.clear();
    if (cells > 0) cell_.reserve(cells);
  }

  // Rows from `at` move by `delta` (insert: delta > 0). With delta < 0 the
  // rows at .. at - delta - 1 are dropped first.
  void ShiftRows(int at, int delta) {
    if (delta == 0) return;
    auto moved = [at, delta](int r) { return r >= at ? r + delta : r; };
    auto dropped = [at, delta](int r) { return delta < 0 && r >= at && r < at - delta; };
    Lines rows;
    for (auto e = row_.cbegin(); e != row_.cend(); ++e) {
      const int r = e.key();
      if (r < 1) rows.insert(r, e.value());
      else if (!dropped(r)) rows.insert(moved(r), e.value());
    }
    row_.swap(rows);
    Cells cells;
    cells.reserve(cell_.size());
    for (auto e = cell_.cbegin(); e != cell_.cend(); ++e) {
      const int r = Row(e.key());
      if (r < 1) cells.insert(e.key(), e.value());
      else if (!dropped(r)) cells.insert(Key(Col(e.key()), moved(r)), e.value());
    }
    cell_.swap(cells);
  }

  // Forgets rows beyond `maxRow` and columns beyond `maxCol`.
  void Truncate(int maxCol, int maxRow) {
    if (!row_.isEmpty()) row_.removeIf([maxRow](typename Lines::iterator e) { return e.key() > maxRow; });
    if (!col_.isEmpty()) col_.removeIf([maxCol](typename Lines::iterator e) { return e.key() > maxCol; });
    if (!cell_.isEmpty())
      cell_.removeIf([maxCol, maxRow](typename Cells::iterator e) { return Col(e.key()) > maxCol || Row(e.key()) > maxRow; });
  }

 private:
  struct Entry {
    quint64 stamp;
    T value;
  };
  static quint64 Key(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
  static int Col(quint64 key) { return int(quint32(key)); }
  static int Row(quint64 key) { return int(quint32(key >> 32)); }
  // Open hashing: a board writes tens of thousands of cells, and its paint
  // reads each shown cell.
  using Lines = QHash<int, Entry>;
  using Cells = QHash<quint64, Entry>;
  template <class M, class K>
  static const Entry* Find(const M& map, K key) {
    auto it = map.constFind(key);
    return it == map.cend() ? nullptr : &it.value();
  }

  std::optional<Entry> all_;
  Lines col_, row_;
  Cells cell_;
};
