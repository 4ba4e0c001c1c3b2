#include "WalCheckpoints.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace adodb {
namespace {

// SQLite's own threshold for its automatic checkpoint.
constexpr int kCheckpointPages = 1000;

class Checkpointer {
 public:
  // Never destroyed: the thread may still be copying at the program's exit,
  // which SQLite survives as it survives a crash.
  static Checkpointer& Of() {
    static Checkpointer* c = new Checkpointer;
    return *c;
  }

  // `pages` is what the file's log holds after a commit. A writer that
  // begins while the thread is copying does not start the log again, so
  // under a stream of saves the log keeps growing past the mark: it is
  // checkpointed once for each thousand pages added since the last ask, as
  // SQLite's own checkpoint of a log that starts again would be, rather than
  // after every commit.
  // `written` is the pages the commit itself wrote to the log.
  void Ask(const QByteArray& path, int pages, int written) {
    std::lock_guard<std::mutex> lock(mutex_);
    Log& log = logs_[path];
    // A log that holds only this commit's pages, or no more than it held
    // before, started again.
    if (pages <= written || pages <= log.last) log.asked = 0;
    log.last = pages;
    if (pages < kCheckpointPages || pages - log.asked < kCheckpointPages) return;
    log.asked = pages;
    if (!pending_.contains(path)) pending_.append(path);
    if (!started_) {
      started_ = true;
      std::thread([this] { Run(); }).detach();
    }
    wake_.notify_one();
  }

  void Known(const QByteArray& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!files_.contains(path)) files_.append(path);
  }

  QList<QByteArray> Files() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_;
  }

  int Done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return run_;
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return pending_.isEmpty() && !busy_; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !pending_.isEmpty(); });
      const QByteArray path = pending_.takeFirst();
      busy_ = true;
      lock.unlock();
      Checkpoint(path);
      lock.lock();
      ++run_;
      busy_ = false;
      if (pending_.isEmpty()) idle_.notify_all();
    }
  }

  // A handle of its own for each checkpoint, so that none is kept open on a
  // file that its program has closed (or a test has removed). It reads the
  // file's header first: until then it does not know the file keeps a log.
  static void Checkpoint(const QByteArray& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close(db);
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  QList<QByteArray> pending_;
  struct Log {
    int last = 0;   // its pages after the last commit
    int asked = 0;  // its pages when a checkpoint was last asked for
  };
  QHash<QByteArray, Log> logs_;
  QList<QByteArray> files_;  // every file a handle was given for
  int run_ = 0;
  bool started_ = false, busy_ = false;
};

int AfterCommit(void*, sqlite3* handle, const char* dbName, int pages) {
  // The pages this connection wrote since its last commit, counted afresh.
  int written = 0, highest = 0;
  sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1);
  const char* path = sqlite3_db_filename(handle, dbName);
  if (path && *path) Checkpointer::Of().Ask(QByteArray(path), pages, written);
  return SQLITE_OK;
}

}  // namespace

void CheckpointInBackground(sqlite3* handle) {
  if (!handle) return;
  sqlite3_wal_hook(handle, AfterCommit, nullptr);
  const char* path = sqlite3_db_filename(handle, "main");
  if (path && *path) Checkpointer::Of().Known(QByteArray(path));
}

void CopyLogsBack() {
  Checkpointer::Of().Wait();
  for (const QByteArray& path : Checkpointer::Of().Files()) {
    sqlite3* db = nullptr;
    // A file gone meanwhile (a test's folder) is not made again.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      // Another workstation's reader may hold the log a moment; the exit
      // waits no longer than that for it.
      sqlite3_busy_timeout(db, 2000);
      if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_close(db);
  }
}

void WaitForCheckpoints() { Checkpointer::Of().Wait(); }

int CheckpointsRun() { return Checkpointer::Of().Done(); }

}  // namespace adodb
