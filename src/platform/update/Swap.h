// Puts a downloaded and checked release in place so that the program folder
// holds one whole release at every moment, whenever the process dies.
//
// The new files lie in the staging folder of the program folder
// (.update-staging/files/<path>), each given its mode and written through
// to disk. A journal of the planned renames is then written and synced
// before the first rename:
//
//   MARROWBY-SWAP 1
//   dir <path>                       a folder the swap makes
//   file <0|1 had an old> <sha256> <path>
//   done                             appended when every rename is made
//   undo                             appended before the swap is undone
//
// Each old file is first kept aside under a second name (a hard link in
// .update-staging/old/<path>) and the new one then renamed over it, so that
// no file the programs load is ever missing; the installed manifest is the
// last file. The staging folder is removed only after the journal says
// done. A start that finds a journal without "done" finishes the swap when
// every staged file still matches its hash and no undo was begun, and
// otherwise renames every old file back over the new one.
//
// While a swap is half made the folder holds files of two releases, which
// a program may not load together: the desktop entry starts the programs
// through marrowby-start, which puts the folder right first and loads none
// of the folder's libraries itself.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace update {

inline constexpr char kStagingName[] = ".update-staging";

struct SwapFile {
  QString path;  // inside the program folder
  QByteArray sha256;
  bool program = false;
};

// Gives the staged copy of `file` its mode: that of the file it replaces
// (a program keeps execute bits where it can be read), else 0755 for a
// program and 0644 for data; then syncs it to disk.
bool PrepareStagedFile(const QString& folder, const SwapFile& file, QString* error);

enum class SwapResult { Done, RolledBack, Broken };
// Swaps the staged files in, in order. A rename that fails undoes the ones
// made (RolledBack, staging removed); Broken when even that fails (the
// journal stays for the next start). `applying` hears each file first.
SwapResult SwapIn(const QString& folder, const QList<SwapFile>& files, const std::function<void(const QString&)>& applying,
                  QString* error);

enum class Recovery {
  Nothing,     // no swap was under way (a staging folder without a journal is removed)
  Finished,    // the interrupted swap was completed
  RolledBack,  // the old release was put back
  Busy,        // another process holds the folder's swap lock
  Failed,      // neither could be done; the journal stays
};
// Run at the start of the programs, before anything of the folder is used.
// Waits up to `waitMs` for a swap that another process is making.
Recovery RecoverInterruptedSwap(const QString& folder, int waitMs = 10000);

// True while the folder holds a swap's journal: files are being renamed,
// or were when a process died. Without one, a staging folder holds only
// downloads and nothing of the folder has moved.
bool SwapUnderWay(const QString& folder);

// Tests: called before each step of SwapIn (0 writes the journal, then each
// folder made, each rename, "done", the removal of the staging folder).
void SetSwapStepHook(std::function<void(int step)> hook);

// The program folder's swap lock (flock on the folder itself, so a killed
// holder leaves nothing behind), counted within the process.
class SwapLock {
 public:
  SwapLock(const QString& folder, int waitMs);
  ~SwapLock();
  SwapLock(const SwapLock&) = delete;
  SwapLock& operator=(const SwapLock&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace update
