// A column of cell texts kept in one character buffer: a row costs 8 bytes
// plus its characters, which keeps 100,000-row grids small and quick to fill.
#pragma once
#include <QString>
#include <QStringView>
#include <vector>

class TextColumn {
 public:
  int Size() const { return int(refs_.size()); }
  void Resize(int rows);
  // True when no row holds a text.
  bool NoText() const { return pool_.empty(); }
  bool IsEmpty(int i) const { return i < 0 || i >= Size() || refs_[size_t(i)].len == 0; }
  QStringView View(int i) const;
  QString At(int i) const { return View(i).toString(); }
  void Set(int i, QStringView text) {
    // The common case, a fill: a row without text takes a text.
    if (i >= 0 && i < Size() && refs_[size_t(i)].len == 0 && !text.isEmpty()) {
      refs_[size_t(i)] = Ref{quint32(pool_.size()), quint32(text.size())};
      pool_.insert(pool_.end(), text.utf16(), text.utf16() + text.size());
      if (garbage_ > 65536 && garbage_ > pool_.size() / 2) Compact();
      return;
    }
    Replace(i, text);
  }
  void Clear(int i);
  void ClearAll();
  // Inserts `n` empty rows before row `at`, or removes `n` rows from `at`;
  // the size stays the same (rows fall off the end or come in empty there).
  void InsertShift(int at, int n);
  void RemoveShift(int at, int n);

 private:
  struct Ref {
    quint32 off = 0, len = 0;
  };
  void Replace(int i, QStringView text);
  void Compact();
  std::vector<Ref> refs_;
  std::vector<char16_t> pool_;
  size_t garbage_ = 0;
};
