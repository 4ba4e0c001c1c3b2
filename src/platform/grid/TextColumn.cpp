/*
 * Stores one text per row by packing the UTF-16 units of the texts into a shared pool and keeping
 * an offset and length for each row. The row references sit in a hash map while few rows hold text
 * and in a vector indexed by row after that; only one of the two is filled at a time. Dropping or
 * outgrowing a text leaves its units in the pool and counts them as garbage, which compaction
 * later squeezes out. Row shifts and resizes move references, not characters.
 */
#include "TextColumn.h"

#include <algorithm>

namespace {
// A sparse column turns dense once more than one row in this many holds a
// text (and more than a few do): a fill that writes every row pays for few
// look-ups before, and a board's hour column stays small.
constexpr size_t kTextColumnDenseShare = 64, kTextColumnSparseRows = 64;
}  // namespace

void TextColumn::Resize(int rows) {
  if (rows < 0) rows = 0;
  if (rows == 0) {
    // Nothing kept: the column starts sparse again.
    refs_.clear();
    refs_.shrink_to_fit();
    sparse_.clear();
    pool_.clear();
    pool_.shrink_to_fit();
    garbage_ = 0;
    dense_ = false;
    size_ = 0;
    return;
  }
  if (rows < size_) {
    if (dense_) {
      for (size_t i = size_t(rows); i < refs_.size(); ++i) garbage_ += refs_[i].len;
      refs_.resize(size_t(rows));
    } else {
      std::erase_if(sparse_, [&](const auto& e) {
        if (e.first < rows) return false;
        garbage_ += e.second.len;
        return true;
      });
    }
    size_ = rows;
    // Unlike Replace, this has no minimum garbage size, so even a small pool is compacted once
    // over half of it is dead.
    if (garbage_ > pool_.size() / 2) Compact();
    return;
  }
  size_ = rows;
  if (dense_) refs_.resize(size_t(rows));
}

void TextColumn::FitRoom() {
  if (refs_.capacity() > 2 * refs_.size() + 1024) refs_.shrink_to_fit();
  if (pool_.capacity() > 2 * pool_.size() + 4096) pool_.shrink_to_fit();
}

// Offsets stay valid because the pool is untouched; rows without a map entry get an empty Ref.
void TextColumn::MakeDense() {
  if (dense_) return;
  refs_.assign(size_t(size_), Ref{});
  for (const auto& [i, r] : sparse_) refs_[size_t(i)] = r;
  sparse_.clear();
  dense_ = true;
}

// Does no range check, so callers must validate i first. Null means a sparse row without text; a
// dense row gives a Ref even when empty.
TextColumn::Ref* TextColumn::Find(int i) {
  if (dense_) return &refs_[size_t(i)];
  const auto it = sparse_.find(i);
  return it == sparse_.end() ? nullptr : &it->second;
}

// The result points into the pool, so it must not be kept across a call that appends, compacts or
// clears.
QStringView TextColumn::View(int i) const {
  if (i < 0 || i >= size_) return {};
  const Ref* r = nullptr;
  if (dense_) {
    r = &refs_[size_t(i)];
  } else {
    const auto it = sparse_.find(i);
    if (it == sparse_.end()) return {};
    r = &it->second;
  }
  if (r->len == 0) return {};
  return QStringView(pool_.data() + r->off, qsizetype(r->len));
}

void TextColumn::Replace(int i, QStringView text) {
  if (i < 0 || i >= size_) return;
  if (text.isEmpty()) {
    Clear(i);
    return;
  }
  Ref* r = Find(i);
  if (!r) {
    // With 100000 rows the limit is 1562, so the 1563rd text switches to dense.
    if (sparse_.size() + 1 > std::max(kTextColumnSparseRows, size_t(size_) / kTextColumnDenseShare)) {
      MakeDense();
      r = &refs_[size_t(i)];
    } else {
      r = &sparse_[i];
    }
  }
  if (text.size() <= qsizetype(r->len)) {
    // Rewrite in place: the same cell is often written again with similar text.
    std::copy(text.utf16(), text.utf16() + text.size(), pool_.begin() + r->off);
    // Rewriting 8 units with 5 adds 3 to the garbage, and the row can then reuse only 5.
    garbage_ += r->len - quint32(text.size());
    r->len = quint32(text.size());
    return;
  }
  garbage_ += r->len;
  r->off = quint32(pool_.size());
  r->len = quint32(text.size());
  pool_.insert(pool_.end(), text.utf16(), text.utf16() + text.size());
  if (garbage_ > 65536 && garbage_ > pool_.size() / 2) Compact();
}

void TextColumn::Clear(int i) {
  if (i < 0 || i >= size_) return;
  if (dense_) {
    garbage_ += refs_[size_t(i)].len;
    refs_[size_t(i)] = Ref{};
    return;
  }
  const auto it = sparse_.find(i);
  if (it == sparse_.end()) return;
  garbage_ += it->second.len;
  sparse_.erase(it);
}

// Keeps the row count and the dense or sparse mode.
void TextColumn::ClearAll() {
  std::fill(refs_.begin(), refs_.end(), Ref{});
  sparse_.clear();
  pool_.clear();
  garbage_ = 0;
}

bool TextColumn::ClampShift(int at, int& n) const {
  if (n <= 0 || at < 0 || at >= size_) return false;
  n = std::min(n, size_ - at);
  return true;
}

// A negative by removes rows: with at 2 and by -3, row 4 maps to 1 and is dropped, while row 5
// becomes row 2.
void TextColumn::ShiftSparse(int at, int by) {
  std::unordered_map<int, Ref> moved;
  for (const auto& [i, r] : sparse_) {
    if (i < at) moved.emplace(i, r);
    else if (const int to = i + by; to >= at && to < size_) moved.emplace(to, r);
    else garbage_ += r.len;
  }
  sparse_.swap(moved);
}

void TextColumn::InsertShift(int at, int n) {
  if (!ClampShift(at, n)) return;
  if (!dense_) return ShiftSparse(at, n);
  // The last n rows fall off the end, so their lengths are counted before the move overwrites
  // them.
  for (int i = size_ - n; i < size_; ++i) garbage_ += refs_[size_t(i)].len;
  std::move_backward(refs_.begin() + at, refs_.end() - n, refs_.end());
  std::fill(refs_.begin() + at, refs_.begin() + at + n, Ref{});
}

void TextColumn::RemoveShift(int at, int n) {
  if (!ClampShift(at, n)) return;
  if (!dense_) return ShiftSparse(at, -n);
  for (int i = at; i < at + n; ++i) garbage_ += refs_[size_t(i)].len;
  std::move(refs_.begin() + at + n, refs_.end(), refs_.begin() + at);
  std::fill(refs_.end() - n, refs_.end(), Ref{});
}

void TextColumn::Compact() {
  std::vector<char16_t> pool;
  pool.reserve(pool_.size() - std::min(garbage_, pool_.size()));
  const auto keep = [&](Ref& r) {
    if (r.len == 0) {
      r.off = 0;
      return;
    }
    const quint32 off = quint32(pool.size());
    pool.insert(pool.end(), pool_.begin() + r.off, pool_.begin() + r.off + r.len);
    r.off = off;
  };
  for (Ref& r : refs_) keep(r);
  for (auto& [i, r] : sparse_) keep(r);
  // Swapped only after both loops, since keep still reads the old pool through the old offsets.
  pool_.swap(pool);
  garbage_ = 0;
}
