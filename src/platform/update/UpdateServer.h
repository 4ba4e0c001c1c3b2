// The updater: brings the program folder up to date from the update server.
//
// The server's address picks the transport: ftp://host[:port]/ logs in with
// the account through ftp::FtpClient, http(s)://host[:port]/path/ fetches
// with libcurl (a login, when given, goes as HTTP basic). Below the address
// lies the remote folder ("MARROWBY/") with manifest.txt, manifest.sig and
// the files under their paths.
//
// The calls keep one process-wide session, as the wizard drives them:
//   ConnectUpdateServer → CreateUpdateList → GetUpdateListInfo → StartUpdate
//   … events … → CloseUpdateList → DisconnectUpdateServer.
// The transfer runs on a worker thread; its events reach the callback on the
// thread that connected, queued, one at a time and in order.
//
// The manifest and its signature are read within small limits and each file
// within its listed size. Nothing is replaced until every file has arrived
// in the staging folder of the program folder and matched the signed
// manifest's size and SHA-256; then the files are swapped in through a
// journal (Swap.h), the installed manifest last, so that a kill at any
// moment leaves the whole old or the whole new release for the next start.
// A manifest older than the installed one (version, then sequence), or of
// a lower version than the running program's own, is refused.
#pragma once
#include <QString>
#include <functional>

namespace update {

// CreateUpdateList's reasons, read with UpdateLastError().
inline constexpr int kErrNothingToUpdate = 12008;  // everything installed is current
inline constexpr int kErrNoVersionInfo = 12021;    // no manifest, no key, or a bad signature
inline constexpr int kErrNoUpdateTargets = 12024;  // a path outside the folder, or a file that cannot be staged
inline constexpr int kErrOlderRelease = 12025;     // the signed release is older than the installed one

// Event kinds.
inline constexpr int kEventNextFile = 20;
inline constexpr int kEventBytes = 21;
inline constexpr int kEventApplying = 23;
inline constexpr int kEventDone = 25;
inline constexpr int kEventCancelled = 30;
inline constexpr int kEventFailed = 31;

struct UpdateEvent {
  QString name;      // 20: the file's path
  qint64 size = 0;   // 20: the file's size
  qint64 count = 0;  // 21: the bytes of this piece
  QString text;      // 23: the file being put in place; 31: what failed
  // 31: the swap could be neither finished nor undone; the program folder
  // holds a mix of old and new files.
  bool broken = false;
};
using UpdateCallback = std::function<void(int kind, const UpdateEvent& data)>;

struct UpdateListInfo {
  quint32 count = 0;
  qint64 totalSize = 0;
  QString notes;  // a file of the program folder, or empty
};

// The folder that is updated: profile::ProgramFilesFolder() unless set (tests).
void SetUpdateFolder(const QString& folder);
QString UpdateFolder();

// The version of the programs built with the library, which no update may
// go below; set by tests.
QString RunningVersion();
void SetRunningVersion(const QString& version);

// True when the server answered and accepted the login. The password is
// never logged.
bool ConnectUpdateServer(const QString& address, const QString& login, const QString& password,
                         const QString& remoteFolder, UpdateCallback callback);
// Reads and checks the signed manifest against `product` and compares it
// with the installed one. `flag` 1 also hashes the installed files, so a
// damaged file is mended; 0 trusts sizes (a quick silent start). Returns a
// handle, or 0 with UpdateLastError() set.
quintptr CreateUpdateList(const QString& product, int flag);
int UpdateLastError();
// After kErrOlderRelease: the version the server offered, and the installed one.
QString RefusedReleaseVersion();
QString InstalledReleaseVersion();
bool GetUpdateListInfo(UpdateListInfo* info);
// Starts the transfer on the worker and returns at once.
bool StartUpdate(quintptr handle);
// Asks a running transfer to stop; it then reports kEventCancelled.
void CancelUpdate();
// True while a transfer runs or its last event is still queued.
bool UpdateRunning();
void CloseUpdateList(quintptr handle);
void DisconnectUpdateServer();

}  // namespace update
