// One SQL statement run straight on an SQLite handle.
//
// Qt's SQLite result sizes its first row from the statement as prepared and
// fills it after the first step; when another connection has changed the
// table's columns in between, SQLite re-prepares the statement inside that
// step and Qt writes past the row (a crash in QSqlCachedResult). Here the
// columns are read after each step, so a re-prepared statement is simply
// read with its new columns, and one that cannot be re-prepared is reported.
#pragma once
#include "Ado.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace adodb {

struct SqliteOutcome {
  ResultData data;
  int rowsAffected = 0;  // 0 for a statement that writes nothing
  QVariant lastRowId;    // invalid when no row was ever inserted on the handle
};

// A growing array of plain values. It grows by realloc, which moves a large
// block by remapping it, and never fills what it is about to overwrite.
template <typename T>
class PlainBuffer {
 public:
  PlainBuffer() = default;
  PlainBuffer(const PlainBuffer&) = delete;
  PlainBuffer& operator=(const PlainBuffer&) = delete;
  PlainBuffer(PlainBuffer&& o) noexcept { Swap(o); }
  PlainBuffer& operator=(PlainBuffer&& o) noexcept {
    PlainBuffer tmp(std::move(o));
    Swap(tmp);
    return *this;
  }
  // The block goes back to this thread's spare, for the next result to fill
  // without asking the system for fresh pages again.
  ~PlainBuffer() {
    Spare& spare = TheSpare();
    if (data_ && spare.open && capacity_ * sizeof(T) <= kSpareBytes && capacity_ > spare.capacity) {
      std::free(spare.data);
      spare.data = data_;
      spare.capacity = capacity_;
    } else {
      std::free(data_);
    }
  }

  size_t size() const { return size_; }
  const T* data() const { return data_; }
  const T& operator[](size_t i) const { return data_[i]; }
  // Room for `n` more values at the end; write them, then Grow by what was written.
  T* Reserve(size_t n) {
    if (!data_) {
      Spare& spare = TheSpare();
      static thread_local SpareCloser closer;
      spare.open = true;
      data_ = spare.data;
      capacity_ = spare.capacity;
      spare.data = nullptr;
      spare.capacity = 0;
    }
    if (size_ + n > capacity_) {
      const size_t want = std::max(capacity_ * 2, std::max(size_ + n, size_t(256)));
      void* p = std::realloc(data_, want * sizeof(T));
      if (!p) throw std::bad_alloc();
      data_ = static_cast<T*>(p);
      capacity_ = want;
    }
    return data_ + size_;
  }
  void Grow(size_t n) { size_ += n; }
  void push_back(const T& v) {
    *Reserve(1) = v;
    ++size_;
  }

 private:
  static constexpr size_t kSpareBytes = size_t(16) << 20;
  // Plain, so that it stays readable while the thread's other objects go;
  // `open` only while the closer that frees it at the thread's end lives.
  struct Spare {
    T* data;
    size_t capacity;
    bool open;
  };
  static Spare& TheSpare() {
    static thread_local Spare spare{nullptr, 0, false};
    return spare;
  }
  struct SpareCloser {
    ~SpareCloser() {
      Spare& spare = TheSpare();
      std::free(spare.data);
      spare = Spare{nullptr, 0, false};
    }
  };
  void Swap(PlainBuffer& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
  }
  T* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

// The rows of one result kept as the engine gave them: numbers in place and
// every text in one buffer. A recordset reads its fields from here, so a
// value becomes a QVariant or a QString only when it is read.
class SqliteRows {
 public:
  QStringList columns;

  int Count() const { return columns.isEmpty() ? 0 : int(cells_.size() / size_t(columns.size())); }
  QVariant Value(int row, int col) const;
  // As Recordset::Text, Recordset::IsNull and QVariant::toDouble read the value.
  QString Text(int row, int col) const;
  bool IsNull(int row, int col) const { return At(row, col).type == kNull; }
  double Number(int row, int col, bool* ok) const;
  // Every value as the generic result holds it.
  ResultData ToResultData() const;

 private:
  friend class SqliteRowSink;
  enum Type : quint8 { kNull, kInteger, kFloat, kText, kBlob };
  struct Cell {
    union {
      qint64 integer;
      double real;
      qint64 offset;  // into text_ (UTF-8 bytes) or blobs_ (index)
    };
    int length;
    Type type;
  };
  const Cell& At(int row, int col) const { return cells_[size_t(row) * size_t(columns.size()) + size_t(col)]; }
  // As QString::fromUtf8 reads it: a leading byte-order mark dropped, a bad
  // sequence replaced.
  QString TextOf(const Cell& c) const { return QString::fromUtf8(text_.data() + c.offset, c.length); }
  PlainBuffer<Cell> cells_;
  PlainBuffer<char> text_;
  QList<QByteArray> blobs_;
};

// The text of a double field: whole numbers without a point.
QString DoubleText(double d);

// One row of a statement, read in place while the statement stands on it.
class SqliteRow {
 public:
  // One column of the row, looked up once and then read as the row's calls
  // of the same names read it: a reader of many cells a row saves the
  // statement's look-up of the column on each call.
  class Cell {
   public:
    QVariant Value() const;
    bool IsNull() const;
    qint64 Int() const;
    QByteArrayView Utf8() const;

   private:
    friend class SqliteRow;
    sqlite3_value* value_ = nullptr;
  };

  explicit SqliteRow(sqlite3_stmt* stmt) : stmt_(stmt) {}
  // The value as a result holds it.
  QVariant Value(int col) const;
  bool IsNull(int col) const;
  qint64 Int(int col) const;
  // A text's UTF-8 bytes, valid until the next row.
  QByteArrayView Utf8(int col) const;
  Cell At(int col) const;

 private:
  sqlite3_stmt* stmt_;
};

// One statement stepped on demand, for a forward cursor: it stands on its
// first row (or past the end) once made, so its columns are known; each
// further row is stepped when asked for. The statement is kept prepared on
// its handle, as a query's is. Throws DbError on failure.
class SqliteSteps {
 public:
  SqliteSteps(sqlite3* handle, const QString& sql, const QVariantList& params);
  ~SqliteSteps();
  SqliteSteps(const SqliteSteps&) = delete;
  SqliteSteps& operator=(const SqliteSteps&) = delete;

  const QStringList& Columns() const { return columns_; }
  // Steps to the next row; false past the last.
  bool Next();
  // The current row, as SqliteRows reads its values.
  QVariant Value(int col) const;
  QString Text(int col) const;
  // The text of Text, decoded into `scratch` (no allocation once it is large
  // enough); valid until the next row or the next use of `scratch`.
  QStringView TextView(int col, QString& scratch) const;
  bool IsNull(int col) const;
  double Number(int col, bool* ok) const;

 private:
  struct State;
  std::unique_ptr<State> s_;
  QStringList columns_;
  bool pending_ = false;  // the first row stepped and not yet handed out
  bool done_ = false;
};

// Runs `sql` with `params` bound by position, handing each row to `onRow`,
// for a reader that keeps rows in a form of its own; throws DbError on
// failure.
void ForEachSqliteRow(sqlite3* handle, const QString& sql, const QVariantList& params,
                      const std::function<void(const SqliteRow&)>& onRow);

// Runs `sql` with `params` bound by position; throws DbError on failure.
SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params);
// The statements above are kept prepared on their handle between runs; they
// are finalized here, before the handle closes.
void ForgetKeptStatements(sqlite3* handle);

// While on, a statement on `handle` that would write is refused before it
// runs (ReadingOnlyError), on the calling thread. Calls nest.
void RefuseSqliteWrites(sqlite3* handle, bool refuse);
// The same, keeping the rows in `rows` (the outcome's data stays empty).
SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params, SqliteRows& rows);

}  // namespace adodb
