#include "Swap.h"

#include "Manifest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace update {
namespace {

constexpr char kJournalMagic[] = "MARROWBY-SWAP 1";
constexpr char kJournalName[] = "journal";
constexpr char kJournalDone[] = "done";
constexpr char kJournalUndo[] = "undo";

std::function<void(int)>& StepHook() {
  static std::function<void(int)> hook;
  return hook;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool Exists(const QString& path) {
  struct stat st{};
  return ::lstat(Native(path).constData(), &st) == 0;
}

// fsync of a file or a folder (a folder's entries: a rename made durable).
bool SyncPath(const QString& path) {
  const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

QString Parent(const QString& path) { return QFileInfo(path).absolutePath(); }

bool Rename(const QString& from, const QString& to) {
  if (std::rename(Native(from).constData(), Native(to).constData()) != 0) return false;
  SyncPath(Parent(to));
  if (Parent(from) != Parent(to)) SyncPath(Parent(from));
  return true;
}

QString Staging(const QString& folder) { return folder + u'/' + QLatin1String(kStagingName); }

struct JournalFile {
  QString path;
  QByteArray sha256;
  bool hadOld = false;
};

struct Journal {
  QStringList dirs;  // parents first
  QList<JournalFile> files;
  bool done = false;
  bool undo = false;  // the swap is being undone: never finished after a kill
};

QByteArray JournalText(const Journal& j) {
  QByteArray out = QByteArray(kJournalMagic) + '\n';
  for (const QString& d : j.dirs) out += "dir " + d.toUtf8() + '\n';
  for (const JournalFile& f : j.files)
    out += "file " + QByteArray(f.hadOld ? "1 " : "0 ") + f.sha256 + ' ' + f.path.toUtf8() + '\n';
  return out;
}

// False for a journal that is cut short or not ours: nothing was renamed
// before a whole journal was on disk.
bool ReadJournal(const QString& path, Journal* j) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  if (lines.isEmpty() || lines.first() != QLatin1String(kJournalMagic)) return false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (line == QLatin1String(kJournalDone)) {
      j->done = true;
    } else if (line == QLatin1String(kJournalUndo)) {
      j->undo = true;
    } else if (line.startsWith(QLatin1String("dir "))) {
      const QString d = line.mid(4);
      if (!IsPlainRelativePath(d)) return false;
      j->dirs << d;
    } else if (line.startsWith(QLatin1String("file "))) {
      JournalFile e;
      e.hadOld = line.section(u' ', 1, 1) == QLatin1String("1");
      e.sha256 = line.section(u' ', 2, 2).toLatin1();
      e.path = line.section(u' ', 3);
      if (!IsPlainRelativePath(e.path) || e.sha256.size() != 64) return false;
      j->files << e;
    } else {
      return false;
    }
  }
  return true;
}

// Writes the journal beside its place, syncs it and renames it in.
bool WriteJournal(const QString& folder, const Journal& j) {
  const QString path = Staging(folder) + u'/' + QLatin1String(kJournalName);
  const QString part = path + QStringLiteral(".part");
  QFile f(part);
  const QByteArray text = JournalText(j);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size() || !f.flush() ||
      ::fsync(f.handle()) != 0)
    return false;
  f.close();
  return Rename(part, path);
}

bool AppendToJournal(const QString& folder, const char* word) {
  QFile f(Staging(folder) + u'/' + QLatin1String(kJournalName));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray line = QByteArray(word) + '\n';
  return f.write(line) == line.size() && f.flush() && ::fsync(f.handle()) == 0;
}
bool MarkDone(const QString& folder) { return AppendToJournal(folder, kJournalDone); }


// One rename or folder of the swap: the step hook hears of it first.
class Steps {
 public:
  explicit Steps(bool hooked) : hooked_(hooked) {}
  void Next() {
    if (hooked_ && StepHook()) StepHook()(step_);
    ++step_;
  }

 private:
  bool hooked_;
  int step_ = 0;
};

struct Places {
  QString target, staged, aside;
};
Places PlacesOf(const QString& folder, const QString& path) {
  return {folder + u'/' + path, Staging(folder) + QStringLiteral("/files/") + path,
          Staging(folder) + QStringLiteral("/old/") + path};
}

// Keeps the old file under a second name while it stays in place: a hard
// link, or a synced copy where the file system has none.
bool KeepAside(const QString& target, const QString& aside) {
  if (::link(Native(target).constData(), Native(aside).constData()) != 0) {
    QFile::remove(aside);
    if (!QFile::copy(target, aside) || !SyncPath(aside)) return false;
  }
  SyncPath(Parent(aside));
  return true;
}

// Every step from where the files stand to the new release; each one is
// skipped when already made, so a second run after a kill goes on. Each
// target stays in place throughout: the old file is kept aside first, and
// the new one renamed over it in one step.
bool RollForward(const QString& folder, const Journal& j, Steps& steps,
                 const std::function<void(const QString&)>& applying) {
  for (const QString& d : j.dirs) {
    steps.Next();
    const QString dir = folder + u'/' + d;
    if (!QFileInfo(dir).isDir() && !QDir().mkdir(dir)) return false;
  }
  for (const JournalFile& f : j.files) {
    if (applying) applying(f.path);
    const Places p = PlacesOf(folder, f.path);
    if (!Exists(p.staged)) {
      if (FileSha256(p.target) != f.sha256) return false;
      continue;  // in place already
    }
    if (f.hadOld && !Exists(p.aside)) {
      if (!Exists(p.target) || !QDir().mkpath(Parent(p.aside))) return false;
      steps.Next();
      if (!KeepAside(p.target, p.aside)) return false;
    }
    steps.Next();
    if (!Rename(p.staged, p.target)) return false;
  }
  return true;
}

// Back to the old release, last file first: each old file renamed back
// over the new one, each file that only the new release has removed.
bool RollBack(const QString& folder, const Journal& j) {
  bool ok = true;
  for (qsizetype i = j.files.size() - 1; i >= 0; --i) {
    const JournalFile& f = j.files.at(i);
    const Places p = PlacesOf(folder, f.path);
    if (Exists(p.staged)) continue;  // never renamed in: the old file is where it was
    if (f.hadOld) {
      // No old copy aside: put back by an undo that was cut short, unless
      // the new file still stands there.
      if (Exists(p.aside) ? !Rename(p.aside, p.target) : FileSha256(p.target) == f.sha256) ok = false;
    } else if (Exists(p.target) && !QFile::remove(p.target)) {
      ok = false;
    }
  }
  if (!ok) return false;
  SyncPath(folder);
  for (qsizetype i = j.dirs.size() - 1; i >= 0; --i) QDir().rmdir(folder + u'/' + j.dirs.at(i));
  return true;
}

// Undoes the swap, once the journal says so: a kill in the middle of the
// undo is undone further at the next start, never finished.
bool Undo(const QString& folder, const Journal& j) {
  AppendToJournal(folder, kJournalUndo);
  return RollBack(folder, j);
}

bool RemoveStaging(const QString& folder) {
  const bool ok = QDir(Staging(folder)).removeRecursively();
  SyncPath(folder);
  return ok;
}

// The staged files the journal still needs match it.
bool StagedFilesWhole(const QString& folder, const Journal& j) {
  for (const JournalFile& f : j.files) {
    const Places p = PlacesOf(folder, f.path);
    if (Exists(p.staged)) {
      if (FileSha256(p.staged) != f.sha256) return false;
    } else if (!Exists(p.target)) {
      return false;
    }
  }
  return true;
}

QMutex& LockMutex() {
  static QMutex m;
  return m;
}
struct LockState {
  int fd = -1;
  int count = 0;
};
LockState& Lock() {
  static LockState s;
  return s;
}

}  // namespace

void SetSwapStepHook(std::function<void(int)> hook) { StepHook() = std::move(hook); }

bool SwapUnderWay(const QString& folder) { return Exists(Staging(folder) + u'/' + QLatin1String(kJournalName)); }

SwapLock::SwapLock(const QString& folder, int waitMs) {
  QMutexLocker guard(&LockMutex());
  LockState& s = Lock();
  if (s.count > 0) {
    ++s.count;
    held_ = true;
    return;
  }
  const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  QElapsedTimer t;
  t.start();
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK || t.elapsed() >= waitMs) {
      ::close(fd);
      return;
    }
    QThread::msleep(20);
  }
  s.fd = fd;
  s.count = 1;
  held_ = true;
}

SwapLock::~SwapLock() {
  if (!held_) return;
  QMutexLocker guard(&LockMutex());
  LockState& s = Lock();
  if (--s.count == 0) {
    ::close(s.fd);  // releases the flock
    s.fd = -1;
  }
}

bool PrepareStagedFile(const QString& folder, const SwapFile& file, QString* error) {
  const Places p = PlacesOf(folder, file.path);
  mode_t mode = file.program ? 0755 : 0644;
  struct stat old{};
  if (::lstat(Native(p.target).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
    if (file.program) mode |= (mode & 0444) >> 2;
  }
  if (::chmod(Native(p.staged).constData(), mode) != 0 || !SyncPath(p.staged)) {
    if (error) *error = file.path + QStringLiteral(": cannot be made ready");
    return false;
  }
  return true;
}

SwapResult SwapIn(const QString& folder, const QList<SwapFile>& files, const std::function<void(const QString&)>& applying,
                  QString* error) {
  Journal j;
  QSet<QString> planned;
  for (const SwapFile& f : files) {
    const Places p = PlacesOf(folder, f.path);
    // A folder on the way that is a file, or a folder where a file goes,
    // is found before anything moves.
    QStringList missing;
    for (QString d = f.path.section(u'/', 0, -2); !d.isEmpty(); d = d.section(u'/', 0, -2)) {
      const QFileInfo fi(folder + u'/' + d);
      if (fi.exists() || fi.isSymLink()) {
        if (!fi.isDir() || fi.isSymLink()) {
          if (error) *error = f.path + QStringLiteral(": ") + d + QStringLiteral(" is not a folder");
          return SwapResult::RolledBack;
        }
        break;
      }
      missing.prepend(d);
      if (!d.contains(u'/')) break;
    }
    for (const QString& d : missing)
      if (!planned.contains(d)) {
        planned.insert(d);
        j.dirs << d;
      }
    const QFileInfo target(p.target);
    if (target.isDir() && !target.isSymLink()) {
      if (error) *error = f.path + QStringLiteral(": a folder stands in its place");
      return SwapResult::RolledBack;
    }
    // A file the folder already holds as the release has it needs no swap;
    // left out, it also cannot make an undo cut short look like a new file.
    if (Exists(p.target) && (!f.program || QFileInfo(p.target).isExecutable()) &&
        FileSha256(p.target) == f.sha256) {
      QFile::remove(p.staged);
      continue;
    }
    j.files.append({f.path, f.sha256, Exists(p.target)});
  }
  // Every staged file's folder entry on disk before the journal names it.
  QSet<QString> stagedDirs;
  for (const SwapFile& f : files) stagedDirs.insert(Parent(PlacesOf(folder, f.path).staged));
  for (const QString& d : stagedDirs) SyncPath(d);

  Steps steps(true);
  steps.Next();
  if (!WriteJournal(folder, j)) {
    if (error) *error = QStringLiteral("the swap's journal cannot be written");
    RemoveStaging(folder);
    return SwapResult::RolledBack;
  }
  if (!RollForward(folder, j, steps, applying)) {
    if (error) *error = QStringLiteral("a file cannot be put in place");
    if (!Undo(folder, j)) return SwapResult::Broken;
    RemoveStaging(folder);
    return SwapResult::RolledBack;
  }
  steps.Next();
  if (!MarkDone(folder)) {
    // Every file is in place; the next start finds them so and finishes.
    if (error) *error = QStringLiteral("the swap's journal cannot be completed");
    return SwapResult::Done;
  }
  steps.Next();
  RemoveStaging(folder);
  return SwapResult::Done;
}

Recovery RecoverInterruptedSwap(const QString& folder, int waitMs) {
  const QString staging = Staging(folder);
  if (!Exists(staging)) return Recovery::Nothing;
  SwapLock lock(folder, waitMs);
  if (!lock.Held()) return Recovery::Busy;
  Journal j;
  if (!ReadJournal(staging + u'/' + QLatin1String(kJournalName), &j)) {
    // Downloads, or a journal not yet whole: nothing of the folder moved.
    RemoveStaging(folder);
    return Recovery::Nothing;
  }
  if (j.done) {
    RemoveStaging(folder);
    return Recovery::Finished;
  }
  Steps none(false);
  if (!j.undo && StagedFilesWhole(folder, j) && RollForward(folder, j, none, {}) && MarkDone(folder)) {
    RemoveStaging(folder);
    return Recovery::Finished;
  }
  if (!Undo(folder, j)) return Recovery::Failed;
  RemoveStaging(folder);
  return Recovery::RolledBack;
}

}  // namespace update
