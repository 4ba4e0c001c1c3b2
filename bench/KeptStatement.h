// What a hand-written reference keeps between its runs, as a program written
// by hand for one job would: one connection with the settings the layer gives
// its own, and its statements prepared once and reset after every run.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <sqlite3.h>

#include "platform/db/SqliteCache.h"

namespace bench {

// A connection on the raw SQLite C API with the layer's settings: WAL,
// synchronous=NORMAL, its page cache, file mapping and busy timeout.
inline sqlite3* OpenLikeLayer(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 5000);
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"})
    sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
  adodb::MapSqliteFile(db);
  return db;
}

class KeptStatement {
 public:
  KeptStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
  ~KeptStatement() { sqlite3_finalize(st_); }
  KeptStatement(const KeptStatement&) = delete;
  KeptStatement& operator=(const KeptStatement&) = delete;

  bool Ok() const { return st_ != nullptr; }
  sqlite3_stmt* Get() const { return st_; }

  // Binds the texts in order, runs the statement and copies every cell of
  // its rows out, as a grid keeps what it shows; returns the characters
  // copied, for DoNotOptimize.
  // With `rows`, the number of rows read goes there.
  qint64 Read(const QList<QByteArray>& texts = {}, qint64* rows = nullptr) {
    for (int i = 0; i < texts.size(); ++i) sqlite3_bind_text(st_, i + 1, texts[i].constData(), -1, SQLITE_STATIC);
    qint64 sum = 0;
    const int cols = sqlite3_column_count(st_);
    if (rows) *rows = 0;
    while (sqlite3_step(st_) == SQLITE_ROW && (!rows || ++*rows))
      for (int c = 0; c < cols; ++c)
        if (const auto* t = sqlite3_column_text(st_, c)) sum += QString::fromUtf8(reinterpret_cast<const char*>(t)).size();
    sqlite3_reset(st_);
    return sum;
  }

  // Runs a statement that writes or reads one value; true when it ran to
  // its end (or its one row). The statement is reset for the next run.
  bool Step() {
    const int rc = sqlite3_step(st_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }
  void Reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace bench
