#include "TextColumn.h"

#include <algorithm>

void TextColumn::Resize(int rows) {
  if (rows < 0) rows = 0;
  if (size_t(rows) < refs_.size()) {
    for (size_t i = size_t(rows); i < refs_.size(); ++i) garbage_ += refs_[i].len;
    refs_.resize(size_t(rows));
    if (rows == 0) {
      pool_.clear();
      pool_.shrink_to_fit();
      garbage_ = 0;
    } else if (garbage_ > pool_.size() / 2) {
      Compact();
    }
  } else {
    refs_.resize(size_t(rows));
  }
}

QStringView TextColumn::View(int i) const {
  if (IsEmpty(i)) return {};
  const Ref& r = refs_[size_t(i)];
  return QStringView(pool_.data() + r.off, qsizetype(r.len));
}

void TextColumn::Replace(int i, QStringView text) {
  if (i < 0 || i >= Size()) return;
  Ref& r = refs_[size_t(i)];
  if (text.size() <= qsizetype(r.len)) {
    // Rewrite in place: the same cell is often written again with similar text.
    std::copy(text.utf16(), text.utf16() + text.size(), pool_.begin() + r.off);
    garbage_ += r.len - quint32(text.size());
    r.len = quint32(text.size());
    return;
  }
  garbage_ += r.len;
  r.off = quint32(pool_.size());
  r.len = quint32(text.size());
  pool_.insert(pool_.end(), text.utf16(), text.utf16() + text.size());
  if (garbage_ > 65536 && garbage_ > pool_.size() / 2) Compact();
}

void TextColumn::Clear(int i) {
  if (i < 0 || i >= Size()) return;
  garbage_ += refs_[size_t(i)].len;
  refs_[size_t(i)] = Ref{};
}

void TextColumn::ClearAll() {
  std::fill(refs_.begin(), refs_.end(), Ref{});
  pool_.clear();
  garbage_ = 0;
}

void TextColumn::InsertShift(int at, int n) {
  const int size = Size();
  if (n <= 0 || at < 0 || at >= size) return;
  n = std::min(n, size - at);
  for (int i = size - n; i < size; ++i) garbage_ += refs_[size_t(i)].len;
  std::move_backward(refs_.begin() + at, refs_.end() - n, refs_.end());
  std::fill(refs_.begin() + at, refs_.begin() + at + n, Ref{});
}

void TextColumn::RemoveShift(int at, int n) {
  const int size = Size();
  if (n <= 0 || at < 0 || at >= size) return;
  n = std::min(n, size - at);
  for (int i = at; i < at + n; ++i) garbage_ += refs_[size_t(i)].len;
  std::move(refs_.begin() + at + n, refs_.end(), refs_.begin() + at);
  std::fill(refs_.end() - n, refs_.end(), Ref{});
}

void TextColumn::Compact() {
  std::vector<char16_t> pool;
  pool.reserve(pool_.size() - std::min(garbage_, pool_.size()));
  for (Ref& r : refs_) {
    if (r.len == 0) {
      r.off = 0;
      continue;
    }
    const quint32 off = quint32(pool.size());
    pool.insert(pool.end(), pool_.begin() + r.off, pool_.begin() + r.off + r.len);
    r.off = off;
  }
  pool_.swap(pool);
  garbage_ = 0;
}
