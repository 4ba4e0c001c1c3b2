// A column of cell texts kept in one character buffer: a row costs 8 bytes
// plus its characters, which keeps 100,000-row grids small and quick to fill.
// A column with texts in few of its rows (a board's hour columns: a bar's
// name in its first cell) keeps just those rows, by row, until it fills.
#pragma once
#include <QString>
#include <QStringView>
#include <algorithm>
#include <unordered_map>
#include <vector>

class TextColumn {
 public:
  int Size() const { return size_; }
  void Resize(int rows);
  // Keeps every row from now on: for a fill that writes them all.
  void MakeDense();
  // True when no row holds a text.
  bool NoText() const { return pool_.empty(); }
  bool IsEmpty(int i) const {
    if (i < 0 || i >= size_) return true;
    return dense_ ? refs_[size_t(i)].len == 0 : sparse_.find(i) == sparse_.end();
  }
  QStringView View(int i) const;
  QString At(int i) const { return View(i).toString(); }
  void Set(int i, QStringView text) {
    // The common case, a fill: a row without text takes a text, or stays
    // without one.
    if (dense_ && i >= 0 && i < size_ && refs_[size_t(i)].len == 0) {
      if (text.isEmpty()) return;
      refs_[size_t(i)] = Ref{quint32(pool_.size()), quint32(text.size())};
      pool_.insert(pool_.end(), text.utf16(), text.utf16() + text.size());
      if (garbage_ > 65536 && garbage_ > pool_.size() / 2) Compact();
      return;
    }
    Replace(i, text);
  }
  // A fill's next row, after the last, in a column that keeps every row
  // (MakeDense): written, never read, so that a fill of many columns does
  // not wait on each row's slot of each of them.
  void Append(QStringView text) {
    refs_.push_back(text.isEmpty() ? Ref{} : Ref{quint32(pool_.size()), quint32(text.size())});
    if (!text.isEmpty()) pool_.insert(pool_.end(), text.utf16(), text.utf16() + text.size());
    ++size_;
  }
  void Clear(int i);
  void ClearAll();
  // The units of text it holds, those of replaced texts included.
  size_t Units() const { return pool_.size(); }
  // Room for `rows` rows and `units` units of text before a fill of about
  // that size, so that the fill does not grow and copy its store by halves;
  // FitRoom after it gives back what a much smaller fill left unused.
  void Reserve(int rows, size_t units) {
    refs_.reserve(size_t(std::max(rows, 0)));
    pool_.reserve(units);
  }
  void FitRoom();
  // Inserts `n` empty rows before row `at`, or removes `n` rows from `at`;
  // the size stays the same (rows fall off the end or come in empty there).
  void InsertShift(int at, int n);
  void RemoveShift(int at, int n);

 private:
  struct Ref {
    quint32 off = 0, len = 0;
  };
  Ref* Find(int i);
  void Replace(int i, QStringView text);
  void Compact();
  // False when a shift of `n` rows at `at` moves nothing; else `n` is cut to
  // the rows from `at` on.
  bool ClampShift(int at, int& n) const;
  // The sparse rows from `at` on move by `by`; those that leave [at, size)
  // are dropped.
  void ShiftSparse(int at, int by);
  int size_ = 0;
  bool dense_ = false;
  std::vector<Ref> refs_;                  // every row, when dense
  std::unordered_map<int, Ref> sparse_;    // the rows with a text, else
  std::vector<char16_t> pool_;
  size_t garbage_ = 0;
};
