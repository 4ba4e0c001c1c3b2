// The database a benchmark runs on: the file named by --db, or one made by
// gen/bench_gen beside the program, at the size of data that
// MARROWBY_BENCH_SCALE names (1, today's, or 2, twice the goods and orders).
#pragma once
#include "database/TenantDb.h"
#include "platform/db/SqliteCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

// Takes "--db PATH" out of the arguments, before the benchmark library reads
// the rest; empty when it is not given.
inline QString TakeDbOption(int& argc, char** argv) {
  QString path;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--db") == 0 && i + 1 < argc) {
      path = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  return path;
}

// Makes `path` with bench_gen and the given sizes ("--goods", "5000", ...);
// false after saying why.
inline bool MakeDatabase(const QString& path, const QStringList& sizes, const char* who) {
  const QString gen = QCoreApplication::applicationDirPath() + QStringLiteral("/gen/bench_gen");
  const int rc = QProcess::execute(gen, QStringList{path} + sizes);
  if (rc == 0) return true;
  std::fprintf(stderr, "%s: %s failed (%d)\n", who, qPrintable(gen), rc);
  return false;
}

// Brings `path` into memory as a desk's file is after a morning's work, and
// keeps it there while the program runs: the measures then compare the layer
// and the screens with their references, not how fast this machine fetches a
// file of gigabytes (the warm-up of each measure is far too short for that).
// A machine may drop file pages from its cache with memory to spare, so the
// pages are locked where the system lets this process lock them; elsewhere
// the file is read through once.
inline void KeepInMemory(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st = {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (map != MAP_FAILED) {
      // Locked and left mapped for the life of the program.
      if (::mlock(map, size_t(st.st_size)) == 0) {
        ::close(fd);
        return;
      }
      ::munmap(map, size_t(st.st_size));
    }
  }
  QByteArray chunk(8 << 20, Qt::Uninitialized);
  while (::read(fd, chunk.data(), size_t(chunk.size())) > 0) {
  }
  ::close(fd);
}

// The size of data this run measures: 2 when MARROWBY_BENCH_SCALE says so,
// else 1.
inline int Scale() { return qEnvironmentVariableIntValue("MARROWBY_BENCH_SCALE") == 2 ? 2 : 1; }

// The database of a benchmark program: the file that "--db PATH" names, else
// `name`.db (at scale 2 `name`-x2.db) beside the program, made on first use by
// bench_gen with `sizes` times the scale and kept for the next runs; either
// way brought to the current schema, as a tenant's file is. Empty after
// saying why it failed.
inline QString Database(int& argc, char** argv, const QString& name, const QStringList& sizes, const char* who) {
  QString path = TakeDbOption(argc, argv);
  if (path.isEmpty()) {
    const int scale = Scale();
    path = QCoreApplication::applicationDirPath() + u'/' + name + (scale == 2 ? QStringLiteral("-x2") : QString()) +
           QStringLiteral(".db");
    if (!QFile::exists(path)) {
      std::printf("%s: making %s with gen/bench_gen (once) ...\n", who, qPrintable(path));
      std::fflush(stdout);
      // Written aside and renamed, so a run cut short leaves no half-made file.
      const QString part = path + QStringLiteral(".part");
      QFile::remove(part);
      if (!MakeDatabase(part, sizes + QStringList{QStringLiteral("--scale"), QString::number(scale)}, who) ||
          !QFile::rename(part, path))
        return {};
    }
  }
  QString error;
  if (!database::UpgradeDatabaseFile(database::Kind::Tenant, path, nullptr, &error)) {
    std::fprintf(stderr, "%s: %s\n", who, qPrintable(error));
    return {};
  }
  KeepInMemory(path);
  return path;
}

// Opens `path` on the raw SQLite C API with the page cache and the file
// mapping that the layer gives its connections, so both read alike.
inline sqlite3* OpenRaw(const QString& path, int flags = SQLITE_OPEN_READONLY) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
  adodb::MapSqliteFile(db);
  return db;
}

// Runs one statement on the raw SQLite C API with texts bound in order and
// copies every cell of its rows out, as a grid keeps what it shows; returns
// the characters copied, for DoNotOptimize.
inline qint64 RawRead(sqlite3* db, const char* sql, const QList<QByteArray>& texts = {}) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return -1;
  for (int i = 0; i < texts.size(); ++i) sqlite3_bind_text(st, i + 1, texts[i].constData(), -1, SQLITE_STATIC);
  qint64 sum = 0;
  const int cols = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < cols; ++c)
      sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size();
  sqlite3_finalize(st);
  return sum;
}

}  // namespace bench

namespace bench {

// The rows of a raw statement read a cell at a time, as a screen written by
// hand reads them; ServerCursor (ServerBench.h) reads a server's rows alike,
// so that one reference is written for both engines.
class SqliteCursor {
 public:
  explicit SqliteCursor(sqlite3_stmt* st) : st_(st) {}
  bool Next() { return sqlite3_step(st_) == SQLITE_ROW; }
  bool IsNull(int c) const { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
  // The cell's UTF-8 bytes ("" for NULL) and their length.
  const char* Utf8(int c) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    return t ? t : "";
  }
  int Bytes(int c) const { return sqlite3_column_bytes(st_, c); }
  QString Text(int c) const {
    const char* t = Utf8(c);
    return IsNull(c) ? QString() : QString::fromUtf8(t, Bytes(c));
  }
  qint64 Int(int c) const { return sqlite3_column_int64(st_, c); }

 private:
  sqlite3_stmt* st_;
};

}  // namespace bench
