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

#include <vector>

struct sqlite3;

namespace adodb {

struct SqliteOutcome {
  ResultData data;
  int rowsAffected = 0;  // 0 for a statement that writes nothing
  QVariant lastRowId;    // invalid when no row was ever inserted on the handle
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
      qint64 offset;  // into text_ (UTF-16 units) or blobs_ (index)
    };
    int length;
    Type type;
  };
  const Cell& At(int row, int col) const { return cells_[size_t(row) * size_t(columns.size()) + size_t(col)]; }
  QStringView TextView(const Cell& c) const { return QStringView(text_.data() + c.offset, c.length); }
  std::vector<Cell> cells_;
  std::vector<char16_t> text_;
  QList<QByteArray> blobs_;
};

// The text of a double field: whole numbers without a point.
QString DoubleText(double d);

// Runs `sql` with `params` bound by position; throws DbError on failure.
SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params);
// The same, keeping the rows in `rows` (the outcome's data stays empty).
SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params, SqliteRows& rows);

}  // namespace adodb
