#include "platform/db/SqliteCache.h"

#include <QByteArray>
#include <algorithm>
#include <sqlite3.h>

namespace adodb {

namespace {

constexpr qint64 kMostBeyondMapKib = 1 << 20;

qint64 PragmaNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  // Stays 0 when the query fails, which leaves the cache at its base size.
  qint64 n = 0;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace

qint64 SqliteCacheKibFor(qint64 fileBytes) {
  const qint64 beyond = std::max<qint64>(0, fileBytes - kSqliteMapBytes);
  // Part KiB round up: 2900000000 bytes leave 752581888 beyond the mapping, so 734944 KiB are
  // added, 800480 in all.
  return kSqliteCacheKib + std::min(kMostBeyondMapKib, (beyond + 1023) / 1024);
}

void FitSqliteCache(sqlite3* db) {
  const qint64 bytes = PragmaNumber(db, "PRAGMA page_count") * PragmaNumber(db, "PRAGMA page_size");
  // The minus sign makes SQLite read the number as KiB instead of pages.
  const QByteArray sql = "PRAGMA cache_size=-" + QByteArray::number(SqliteCacheKibFor(bytes));
  sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

void MapSqliteFile(sqlite3* db) {
  const QByteArray sql = "PRAGMA mmap_size=" + QByteArray::number(kSqliteMapBytes);
  sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
  FitSqliteCache(db);
}

}  // namespace adodb
