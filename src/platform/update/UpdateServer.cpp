/*
 * Fetches a signed release list over FTP or HTTP(S), works out which files of the program folder
 * it has to replace, and downloads and swaps those in on a worker thread. The calls go in order:
 * ConnectUpdateServer, CreateUpdateList, then StartUpdate with the handle it returned. They share
 * one Session(), and the worker reads the list left there, so the list must not change while
 * `running` is set. Progress and the outcome come back as queued events on the thread that
 * connected, which needs an event loop to hear them.
 */
#include "UpdateServer.h"

#include "Manifest.h"
#include "Swap.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ini/ProgramFolder.h"
#include "platform/web/HttpDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace update {
namespace {

// CreateUpdateList without a connection.
constexpr int kErrUpdateNotConnected = 12031;
constexpr int kUpdateStallSeconds = 60;
// The remote folder's listing or index, read to see that the server answers.
constexpr qint64 kMaxProbeBytes = qint64(1) << 20;

struct UpdateSession {
  QString folderOverride;
  QString runningVersion;
  QUrl base;
  bool viaFtp = false;
  QString login, password, remote;
  UpdateCallback callback;
  std::unique_ptr<QObject> context;  // on the connecting thread: events are queued to it
  std::unique_ptr<ftp::FtpClient> ftp;
  bool connected = false;

  // The exact bytes whose signature was checked; the worker writes them unchanged as the installed
  // manifest.
  QByteArray manifestText;
  Manifest manifest;
  QList<ManifestEntry> todo;
  UpdateListInfo info;
  // 0 means no list. lastHandle keeps counting across lists and connections, so the handle of a
  // closed list does not match a later one.
  quintptr handle = 0;
  quintptr lastHandle = 0;
  QString refusedVersion, installedVersion;  // of the last kErrOlderRelease

  std::thread worker;
  // Raised by the caller's side and polled by the worker, hence atomic.
  std::atomic<bool> cancel{false};
  // Set before the worker starts and cleared when its last event is delivered, not when the thread
  // ends.
  std::atomic<bool> running{false};
};

UpdateSession& Session() {
  static UpdateSession session;
  return session;
}

// Kept per thread: UpdateLastError has to be asked on the thread that called CreateUpdateList.
thread_local int tUpdateLastError = 0;

QString StagingFolder() { return UpdateFolder() + u'/' + QLatin1String(kStagingName); }

// The address of `path` below the remote folder, for libcurl.
QString WebAddress(const QString& path) {
  UpdateSession& s = Session();
  QUrl u = s.base;
  QString p = u.path();
  if (!p.endsWith(u'/')) p += u'/';
  // DecodedMode takes the name literally, so a blank, "%" or "#" in it is encoded rather than read
  // as URL syntax. With base path /pub, remote "rel/" and path "bin/a b.txt" the result ends in
  // /pub/rel/bin/a%20b.txt.
  u.setPath(p + s.remote + path, QUrl::DecodedMode);
  return u.toString(QUrl::FullyEncoded);
}

// The same join as WebAddress, but left decoded, since FTP has no percent-encoding of names.
QString FtpPath(const QString& path) {
  UpdateSession& s = Session();
  QString p = s.base.path();
  if (!p.endsWith(u'/')) p += u'/';
  return p + s.remote + path;
}

// Fetches one remote file of at most `limit` bytes into `local`; a longer
// one fails as aborted. `progress` returns false to stop.
bool Fetch(const QString& path, const QString& local, qint64 limit, const std::function<bool(qint64, qint64)>& progress,
           bool* aborted, QString* error) {
  UpdateSession& s = Session();
  *aborted = false;
  if (s.viaFtp) {
    ftp::FtpClient& c = *s.ftp;
    // The handler refers to `progress` of this call, so both ways out below clear it before
    // returning. A file of exactly `limit` bytes still passes.
    c.OnProgress = [&c, &progress, limit](qint64 size, qint64 done, int) {
      if (done > limit || (progress && !progress(size, done))) c.Abort = true;
    };
    try {
      c.ReceiveFile(FtpPath(path), local);
      c.OnProgress = nullptr;
      return true;
    } catch (const ftp::FtpError& e) {
      // A stop by the limit and one by `progress` look alike here; the caller tells them apart by
      // its own cancel flag.
      c.OnProgress = nullptr;
      *aborted = e.Number() == ftp::kErrAborted;
      *error = e.Text();
      return false;
    }
  }
  web::DownloadOptions options;
  options.user = s.login;
  options.password = s.password;
  options.progress = progress;
  options.aborted = aborted;
  options.stallSeconds = kUpdateStallSeconds;
  options.maxBytes = limit;
  return web::DownloadToFile(WebAddress(path), local, options, error);
}

// Names the updater keeps for itself or that hold the installation's secrets
// and trust: a manifest may not replace them.
bool IsReservedPath(const QString& path) {
  // The staging name is matched as a prefix of the first part, so .update-staging/x and
  // .update-staging2 are both reserved. The other names count only directly in the program folder:
  // doc/update-manifest.txt is allowed.
  const QString first = path.section(u'/', 0, 0);
  return first.startsWith(QLatin1String(kStagingName)) || path == QLatin1String(kInstalledManifestName) ||
         path == QLatin1String(kPublicKeyFileName) || path == QLatin1String("Marrowby.settings");
}

// True when the installed copy of `e` needs no update.
bool IsCurrent(const ManifestEntry& e, const QHash<QString, ManifestEntry>& installed, bool hashFiles) {
  // The cheap tests come first: the installed manifest's hash, then the size on disk. Only
  // `hashFiles` finds a file that was altered without changing its size.
  const auto it = installed.constFind(e.path);
  if (it == installed.constEnd() || it->sha256 != e.sha256) return false;
  const QString path = UpdateFolder() + u'/' + e.path;
  const QFileInfo fi(path);
  if (!fi.isFile() || fi.size() != e.size) return false;
  return !hashFiles || FileSha256(path) == e.sha256;
}

// The worker's side: stages, checks and swaps the list, posting events.
class Transfer {
 public:
  // Copies the callback and the context pointer. DisconnectUpdateServer joins the worker before it
  // gives up the context, so the pointer outlasts this object.
  Transfer() : s_(Session()), callback_(s_.callback), context_(s_.context.get()) {}

  void Run() {
    // Held from the first download to the last rename: a program that
    // starts meanwhile does not take the staging folder for a killed swap.
    SwapLock lock(UpdateFolder(), 0);
    if (!lock.Held()) return Fail(QStringLiteral("another program is updating the folder"));
    const QString staged = StagingFolder() + QStringLiteral("/files/");
    for (const ManifestEntry& e : s_.todo) {
      if (s_.cancel) return Finish(kEventCancelled, {});
      UpdateEvent next;
      next.name = e.path;
      next.size = e.size;
      Post(kEventNextFile, next);
      const QString local = staged + e.path;
      QDir().mkpath(QFileInfo(local).absolutePath());
      // The highest count reported so far. Should `done` fall back, nothing is counted twice:
      // 1000, 400, 2500 post 1000 and 1500, together 2500.
      qint64 reported = 0;
      auto progress = [&](qint64, qint64 done) {
        if (s_.cancel || done > e.size) return false;
        if (done > reported) {
          UpdateEvent bytes;
          bytes.count = done - reported;
          reported = done;
          Post(kEventBytes, bytes);
        }
        return true;
      };
      bool aborted = false;
      QString error;
      if (!Fetch(e.path, local, e.size, progress, &aborted, &error)) {
        // Cancelling also aborts the fetch, so it is tested first; an abort left after that means
        // the file ran past its listed size.
        if (s_.cancel) return Finish(kEventCancelled, {});
        return Fail(e.path + QStringLiteral(": ") + (aborted ? QStringLiteral("larger than listed") : error));
      }
      if (QFileInfo(local).size() != e.size) return Fail(e.path + QStringLiteral(": size differs from the list"));
      if (FileSha256(local) != e.sha256) return Fail(e.path + QStringLiteral(": SHA-256 differs from the list"));
      // Posts what the progress calls did not cover, so that the counts of a complete download add
      // up to the list's totalSize.
      if (reported < e.size) {
        UpdateEvent rest;
        rest.count = e.size - reported;
        Post(kEventBytes, rest);
      }
    }
    // The last point where a cancel is heeded; once Swap begins it runs to its end.
    if (s_.cancel) return Finish(kEventCancelled, {});
    Swap(staged);
  }

 private:
  void Swap(const QString& staged) {
    const QString folder = UpdateFolder();
    QList<SwapFile> files;
    for (const ManifestEntry& e : s_.todo) files.append({e.path, e.sha256, e.program});
    // The installed manifest last: until it is in place the old one still
    // describes the files.
    const QString manifestPath = staged + QLatin1String(kInstalledManifestName);
    QFile manifest(manifestPath);
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(s_.manifestText) != s_.manifestText.size() ||
        !manifest.flush())
      return Fail(QLatin1String(kInstalledManifestName) + QStringLiteral(": cannot be written"));
    manifest.close();
    // No list holds the hash of its own text, so it is taken from the copy just written; the
    // journal needs one for every file.
    files.append({QLatin1String(kInstalledManifestName), FileSha256(manifestPath), false});
    // Every file gets its mode and is synced before SwapIn writes the journal, so a failure here
    // leaves the installed files untouched.
    for (const SwapFile& f : files) {
      QString error;
      if (!PrepareStagedFile(folder, f, &error)) return Fail(error);
    }
    QString error;
    const SwapResult result = SwapIn(folder, files, [this](const QString& path) {
      if (path == QLatin1String(kInstalledManifestName)) return;
      UpdateEvent applying;
      applying.text = path;
      Post(kEventApplying, applying);
    }, &error);
    // Done also covers a journal whose closing mark could not be written: every file is in place,
    // and the next recovery completes it.
    if (result == SwapResult::Done) return Finish(kEventDone, {});
    // Set before Fail, which passes it on to Finish; there it decides whether the staging folder
    // is kept.
    broken_ = result == SwapResult::Broken;
    Fail(error);
  }

  void Fail(const QString& text) {
    UpdateEvent failed;
    failed.text = text;
    failed.broken = broken_;
    Finish(kEventFailed, failed);
  }

  // Recovery without a journal just removes the staging folder. Run's own lock is counted within
  // the process, so it does not block this; if another process holds the lock, recovery reports
  // Busy and leaves that process's files alone.
  void Finish(int kind, const UpdateEvent& data) {
    // Before the swap's journal nothing of the folder moved; a broken swap
    // keeps its journal and the old files for the next start.
    if (kind != kEventDone && !data.broken) RecoverInterruptedSwap(UpdateFolder(), 0);
    Post(kind, data, true);
  }

  void Post(int kind, const UpdateEvent& data, bool last = false) {
    // The lambda takes copies because the Transfer may be gone when the event is delivered.
    QMetaObject::invokeMethod(
        context_,
        [callback = callback_, kind, data, last] {
          // Cleared before the callback, so that the callback may itself create a list or start an
          // update.
          if (last) Session().running = false;
          if (callback) callback(kind, data);
        },
        Qt::QueuedConnection);
  }

  UpdateSession& s_;
  UpdateCallback callback_;
  QObject* context_;
  bool broken_ = false;
};

// A finished thread stays joinable until joined, and assigning a new one over it would terminate
// the process.
void JoinWorker() {
  UpdateSession& s = Session();
  if (s.worker.joinable()) s.worker.join();
}

}  // namespace

void SetUpdateFolder(const QString& folder) { Session().folderOverride = folder; }

QString RunningVersion() {
  const QString& set = Session().runningVersion;
  return set.isEmpty() ? QStringLiteral(MARROWBY_VERSION) : set;
}
void SetRunningVersion(const QString& version) { Session().runningVersion = version; }

QString UpdateFolder() {
  const QString& f = Session().folderOverride;
  return f.isEmpty() ? profile::ProgramFilesFolder() : QDir::cleanPath(f);
}

bool ConnectUpdateServer(const QString& address, const QString& login, const QString& password,
                         const QString& remoteFolder, UpdateCallback callback) {
  // Comes before the address is checked, so even a refused address ends the earlier session.
  DisconnectUpdateServer();
  UpdateSession& s = Session();
  const QUrl url(address.trimmed());
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("ftp") && scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  s.base = url;
  s.viaFtp = scheme == QLatin1String("ftp");
  s.login = login;
  s.password = password;
  s.remote = remoteFolder;
  if (!s.remote.isEmpty() && !s.remote.endsWith(u'/')) s.remote += u'/';
  s.callback = std::move(callback);
  // Belongs to the calling thread, which is therefore where the callback runs.
  s.context = std::make_unique<QObject>();
  if (s.viaFtp) {
    s.ftp = std::make_unique<ftp::FtpClient>();
    s.ftp->ServerAddress = url.host();
    s.ftp->ServerPort = url.port(21);
    s.ftp->UserName = login;
    s.ftp->Password = password;
    s.ftp->ConnectTimeoutSeconds = 10;
    s.ftp->StallSeconds = kUpdateStallSeconds;
    try {
      s.ftp->Connect();
    } catch (const ftp::FtpError&) {
      s.ftp.reset();
      return false;
    }
  } else {
    // The remote folder answering (with its listing or index) is the connection.
    QDir().mkpath(UpdateFolder());
    // A throwaway file that is removed on leaving this block. If it cannot be created in the
    // program folder, connecting fails here.
    QTemporaryFile probe(UpdateFolder() + QStringLiteral("/.update-probe-XXXXXX"));
    if (!probe.open()) return false;
    probe.close();
    bool aborted = false;
    QString error;
    web::DownloadOptions options;
    options.user = login;
    options.password = password;
    options.aborted = &aborted;
    options.maxBytes = kMaxProbeBytes;
    if (!web::DownloadToFile(WebAddress(QString()), probe.fileName(), options, &error)) return false;
  }
  s.connected = true;
  return true;
}

quintptr CreateUpdateList(const QString& product, int flag) {
  UpdateSession& s = Session();
  auto refuse = [](int code) {
    tUpdateLastError = code;
    return quintptr(0);
  };
  if (!s.connected || s.running) return refuse(kErrUpdateNotConnected);
  s.todo.clear();
  s.info = UpdateListInfo();
  s.handle = 0;

  // A swap that a killed process left is finished or undone first: its
  // staging folder holds the only copy of the files moved aside.
  const Recovery recovered = RecoverInterruptedSwap(UpdateFolder());
  // Going on would be destructive: the staging folder is removed further down, and with it the
  // journal and old files that a later recovery needs.
  if (recovered == Recovery::Failed || recovered == Recovery::Busy) return refuse(kErrNoUpdateTargets);
  const QString staging = StagingFolder();
  if (!QDir().mkpath(staging)) return refuse(kErrNoUpdateTargets);
  bool aborted = false;
  QString error;
  const QString textPath = staging + u'/' + QLatin1String(kManifestName);
  const QString sigPath = staging + u'/' + QLatin1String(kSignatureName);
  // Both small, and read whole only within their limits: a stream without
  // end never reaches the signature check.
  if (!Fetch(QLatin1String(kManifestName), textPath, kMaxManifestBytes, {}, &aborted, &error) ||
      !Fetch(QLatin1String(kSignatureName), sigPath, kMaxSignatureBytes, {}, &aborted, &error)) {
    QDir(staging).removeRecursively();
    return refuse(kErrNoVersionInfo);
  }
  QFile textFile(textPath), sigFile(sigPath);
  if (!textFile.open(QIODevice::ReadOnly) || !sigFile.open(QIODevice::ReadOnly)) return refuse(kErrNoVersionInfo);
  const QByteArray text = textFile.readAll();
  const QByteArray signature = QByteArray::fromBase64(sigFile.readAll().trimmed());
  // Both texts are in memory by now; the worker makes the folder again for its downloads.
  QDir(staging).removeRecursively();
  // Checked over the raw bytes before parsing, so nothing in the text is acted on until its
  // signature fits.
  if (!VerifyDetached(text, signature, InstalledPublicKey(UpdateFolder()))) return refuse(kErrNoVersionInfo);

  Manifest manifest;
  const ParseResult parsed = ParseManifest(text, &manifest);
  if (parsed == ParseResult::Unreadable || manifest.product != product) return refuse(kErrNoVersionInfo);
  if (parsed == ParseResult::BadPath) return refuse(kErrNoUpdateTargets);
  for (const ManifestEntry& e : manifest.files)
    if (IsReservedPath(e.path)) return refuse(kErrNoUpdateTargets);

  Manifest installedManifest;
  // Without a readable installed manifest `installed` stays empty, so every listed file is taken
  // as due; the check against the running version still applies.
  QFile installedFile(UpdateFolder() + u'/' + QLatin1String(kInstalledManifestName));
  QHash<QString, ManifestEntry> installed;
  if (installedFile.open(QIODevice::ReadOnly) &&
      ParseManifest(installedFile.readAll(), &installedManifest) == ParseResult::Ok) {
    // Signed versions only move forward: an old release, validly signed
    // once and served again, is refused.
    if (CompareReleases(manifest, installedManifest) < 0) {
      s.refusedVersion = manifest.version;
      s.installedVersion = installedManifest.version;
      return refuse(kErrOlderRelease);
    }
    for (const ManifestEntry& e : installedManifest.files) installed.insert(e.path, e);
  }
  // Nor below the running program: an installation that has never been
  // updated knows its release from it.
  Manifest running;
  // The sequence stays 0, so a list of the same version passes: 2.0.1 with sequence 17 against a
  // running 2.0.1 counts as newer, while 2.0.0 is refused whatever its sequence.
  running.version = RunningVersion();
  if (CompareReleases(manifest, running) < 0) {
    s.refusedVersion = manifest.version;
    s.installedVersion = running.version;
    return refuse(kErrOlderRelease);
  }

  for (const ManifestEntry& e : manifest.files)
    if (!IsCurrent(e, installed, flag != 0)) s.todo.append(e);
  if (s.todo.isEmpty()) return refuse(kErrNothingToUpdate);

  // The session takes the list only after every check has passed; a refusal leaves the handle at
  // 0.
  s.manifestText = text;
  s.manifest = manifest;
  s.info.count = quint32(s.todo.size());
  for (const ManifestEntry& e : s.todo) s.info.totalSize += e.size;
  s.info.notes = manifest.notes;
  s.handle = ++s.lastHandle;
  tUpdateLastError = 0;
  return s.handle;
}

int UpdateLastError() { return tUpdateLastError; }

QString RefusedReleaseVersion() { return Session().refusedVersion; }
QString InstalledReleaseVersion() { return Session().installedVersion; }

bool GetUpdateListInfo(UpdateListInfo* info) {
  const UpdateSession& s = Session();
  if (!info || s.handle == 0) return false;
  *info = s.info;
  return true;
}

bool StartUpdate(quintptr handle) {
  UpdateSession& s = Session();
  if (handle == 0 || handle != s.handle || s.running || !s.connected) return false;
  // `running` is already false, so the earlier worker has posted its last event and the wait is
  // short.
  JoinWorker();
  // Both flags are set before the thread exists: otherwise the worker could see an old cancel, or
  // its last event could clear `running` too early.
  s.cancel = false;
  s.running = true;
  s.worker = std::thread([] { Transfer().Run(); });
  return true;
}

// Only raises the flag and returns. The outcome still comes as an event, which may be kEventDone
// if the swap had begun.
void CancelUpdate() { Session().cancel = true; }

bool UpdateRunning() { return Session().running; }

void CloseUpdateList(quintptr handle) {
  UpdateSession& s = Session();
  if (handle == 0 || handle != s.handle) return;
  s.handle = 0;
  if (!s.running) s.todo.clear();
}

void DisconnectUpdateServer() {
  UpdateSession& s = Session();
  if (s.worker.joinable()) {
    // The worker uses the FTP client and the session's list, so it is stopped and joined before
    // either goes. A swap already begun is waited for to its end.
    s.cancel = true;
    JoinWorker();
  }
  // An event still queued is dropped with the context.
  s.running = false;
  if (s.ftp) s.ftp->Disconnect();
  s.ftp.reset();
  s.connected = false;
  s.handle = 0;
  s.todo.clear();
  s.password.clear();
  // Deleted later rather than at once, since this may be called from the callback, which runs
  // inside an event of this very object.
  if (s.context) s.context.release()->deleteLater();
}

}  // namespace update
