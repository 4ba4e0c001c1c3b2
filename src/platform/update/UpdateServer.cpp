#include "UpdateServer.h"

#include "Manifest.h"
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
constexpr char kStagingName[] = ".update-staging";
constexpr int kUpdateStallSeconds = 60;

struct UpdateSession {
  QString folderOverride;
  QUrl base;
  bool viaFtp = false;
  QString login, password, remote;
  UpdateCallback callback;
  std::unique_ptr<QObject> context;  // on the connecting thread: events are queued to it
  std::unique_ptr<ftp::FtpClient> ftp;
  bool connected = false;

  QByteArray manifestText;
  Manifest manifest;
  QList<ManifestEntry> todo;
  UpdateListInfo info;
  quintptr handle = 0;
  quintptr lastHandle = 0;

  std::thread worker;
  std::atomic<bool> cancel{false};
  std::atomic<bool> running{false};
};

UpdateSession& Session() {
  static UpdateSession session;
  return session;
}

thread_local int tUpdateLastError = 0;

QString StagingFolder() { return UpdateFolder() + u'/' + QLatin1String(kStagingName); }

// The address of `path` below the remote folder, for libcurl.
QString WebAddress(const QString& path) {
  UpdateSession& s = Session();
  QUrl u = s.base;
  QString p = u.path();
  if (!p.endsWith(u'/')) p += u'/';
  u.setPath(p + s.remote + path, QUrl::DecodedMode);
  return u.toString(QUrl::FullyEncoded);
}

QString FtpPath(const QString& path) {
  UpdateSession& s = Session();
  QString p = s.base.path();
  if (!p.endsWith(u'/')) p += u'/';
  return p + s.remote + path;
}

// Fetches one remote file into `local`. `progress` returns false to stop.
bool Fetch(const QString& path, const QString& local, const std::function<bool(qint64, qint64)>& progress,
           bool* aborted, QString* error) {
  UpdateSession& s = Session();
  *aborted = false;
  if (s.viaFtp) {
    ftp::FtpClient& c = *s.ftp;
    c.OnProgress = [&c, &progress](qint64 size, qint64 done, int) {
      if (progress && !progress(size, done)) c.Abort = true;
    };
    try {
      c.ReceiveFile(FtpPath(path), local);
      c.OnProgress = nullptr;
      return true;
    } catch (const ftp::FtpError& e) {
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
  return web::DownloadToFile(WebAddress(path), local, options, error);
}

bool RenamePath(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool PathExists(const QString& path) {
  const QFileInfo fi(path);
  return fi.exists() || fi.isSymLink();
}

// Names the updater keeps for itself or that hold the installation's secrets
// and trust: a manifest may not replace them.
bool IsReservedPath(const QString& path) {
  const QString first = path.section(u'/', 0, 0);
  return first == QLatin1String(kStagingName) || path == QLatin1String(kInstalledManifestName) ||
         path == QLatin1String(kPublicKeyFileName) || path == QLatin1String("Marrowby.settings");
}

// True when the installed copy of `e` needs no update.
bool IsCurrent(const ManifestEntry& e, const QHash<QString, ManifestEntry>& installed, bool hashFiles) {
  const auto it = installed.constFind(e.path);
  if (it == installed.constEnd() || it->sha256 != e.sha256 || it->version != e.version) return false;
  const QString path = UpdateFolder() + u'/' + e.path;
  const QFileInfo fi(path);
  if (!fi.isFile() || fi.size() != e.size) return false;
  return !hashFiles || FileSha256(path) == e.sha256;
}

// The worker's side: stages, checks and swaps the list, posting events.
class Transfer {
 public:
  Transfer() : s_(Session()), callback_(s_.callback), context_(s_.context.get()) {}

  void Run() {
    const QString staged = StagingFolder() + QStringLiteral("/files/");
    for (const ManifestEntry& e : s_.todo) {
      if (s_.cancel) return Finish(kEventCancelled, {});
      UpdateEvent next;
      next.name = e.path;
      next.size = e.size;
      Post(kEventNextFile, next);
      const QString local = staged + e.path;
      QDir().mkpath(QFileInfo(local).absolutePath());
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
      if (!Fetch(e.path, local, progress, &aborted, &error)) {
        if (s_.cancel) return Finish(kEventCancelled, {});
        return Fail(e.path + QStringLiteral(": ") + (aborted ? QStringLiteral("larger than listed") : error));
      }
      if (QFileInfo(local).size() != e.size) return Fail(e.path + QStringLiteral(": size differs from the list"));
      if (FileSha256(local) != e.sha256) return Fail(e.path + QStringLiteral(": SHA-256 differs from the list"));
      if (reported < e.size) {
        UpdateEvent rest;
        rest.count = e.size - reported;
        Post(kEventBytes, rest);
      }
    }
    if (s_.cancel) return Finish(kEventCancelled, {});
    Swap(staged);
  }

 private:
  struct Moved {
    QString target, staged, aside;
    bool hadOld = false;
  };

  void Swap(const QString& staged) {
    const QString folder = UpdateFolder();
    const QString asideRoot = StagingFolder() + QStringLiteral("/old/");
    for (const ManifestEntry& e : s_.todo) {
      UpdateEvent applying;
      applying.text = e.path;
      Post(kEventApplying, applying);
      Moved m{folder + u'/' + e.path, staged + e.path, asideRoot + e.path, false};
      if (!MakeParents(QFileInfo(m.target).absolutePath())) return RollBack(e.path);
      m.hadOld = PathExists(m.target);
      if (m.hadOld && (!QDir().mkpath(QFileInfo(m.aside).absolutePath()) || !RenamePath(m.target, m.aside)))
        return RollBack(e.path);
      if (!RenamePath(m.staged, m.target)) {
        if (m.hadOld && !RenamePath(m.aside, m.target)) broken_ = true;
        return RollBack(e.path);
      }
      moved_.append(m);
    }
    // The installed manifest last: until it is written the old one still
    // describes what a rollback restores.
    QSaveFile installed(folder + u'/' + QLatin1String(kInstalledManifestName));
    if (!installed.open(QIODevice::WriteOnly) || installed.write(s_.manifestText) != s_.manifestText.size() ||
        !installed.commit())
      return RollBack(QLatin1String(kInstalledManifestName));
    QDir(StagingFolder()).removeRecursively();
    Finish(kEventDone, {});
  }

  // Creates the missing folders above a target, remembering them for a rollback.
  bool MakeParents(const QString& dir) {
    QStringList missing;
    for (QString d = dir; !PathExists(d); d = QFileInfo(d).absolutePath()) missing.prepend(d);
    for (const QString& d : missing) {
      if (!QDir().mkdir(d)) return false;
      createdDirs_.append(d);
    }
    return QFileInfo(dir).isDir();
  }

  void RollBack(const QString& failedPath) {
    for (qsizetype i = moved_.size() - 1; i >= 0; --i) {
      const Moved& m = moved_.at(i);
      if (!RenamePath(m.target, m.staged)) broken_ = true;
      else if (m.hadOld && !RenamePath(m.aside, m.target)) broken_ = true;
    }
    for (qsizetype i = createdDirs_.size() - 1; i >= 0; --i) QDir().rmdir(createdDirs_.at(i));
    Fail(failedPath + QStringLiteral(": cannot be put in place"));
  }

  void Fail(const QString& text) {
    UpdateEvent failed;
    failed.text = text;
    failed.broken = broken_;
    Finish(kEventFailed, failed);
  }

  void Finish(int kind, const UpdateEvent& data) {
    // A broken swap keeps the staging folder: the old files lie there.
    if (kind != kEventDone && !data.broken) QDir(StagingFolder()).removeRecursively();
    Post(kind, data, true);
  }

  void Post(int kind, const UpdateEvent& data, bool last = false) {
    QMetaObject::invokeMethod(
        context_,
        [callback = callback_, kind, data, last] {
          if (last) Session().running = false;
          if (callback) callback(kind, data);
        },
        Qt::QueuedConnection);
  }

  UpdateSession& s_;
  UpdateCallback callback_;
  QObject* context_;
  QList<Moved> moved_;
  QStringList createdDirs_;
  bool broken_ = false;
};

void JoinWorker() {
  UpdateSession& s = Session();
  if (s.worker.joinable()) s.worker.join();
}

}  // namespace

void SetUpdateFolder(const QString& folder) { Session().folderOverride = folder; }

QString UpdateFolder() {
  const QString& f = Session().folderOverride;
  return f.isEmpty() ? profile::ProgramFolder() : QDir::cleanPath(f);
}

bool ConnectUpdateServer(const QString& address, const QString& login, const QString& password,
                         const QString& remoteFolder, UpdateCallback callback) {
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
    QTemporaryFile probe(UpdateFolder() + QStringLiteral("/.update-probe-XXXXXX"));
    if (!probe.open()) return false;
    probe.close();
    bool aborted = false;
    QString error;
    web::DownloadOptions options;
    options.user = login;
    options.password = password;
    options.aborted = &aborted;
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

  const QString staging = StagingFolder();
  QDir(staging).removeRecursively();
  if (!QDir().mkpath(staging)) return refuse(kErrNoUpdateTargets);
  bool aborted = false;
  QString error;
  const QString textPath = staging + u'/' + QLatin1String(kManifestName);
  const QString sigPath = staging + u'/' + QLatin1String(kSignatureName);
  if (!Fetch(QLatin1String(kManifestName), textPath, {}, &aborted, &error) ||
      !Fetch(QLatin1String(kSignatureName), sigPath, {}, &aborted, &error))
    return refuse(kErrNoVersionInfo);
  QFile textFile(textPath), sigFile(sigPath);
  if (!textFile.open(QIODevice::ReadOnly) || !sigFile.open(QIODevice::ReadOnly)) return refuse(kErrNoVersionInfo);
  const QByteArray text = textFile.readAll();
  const QByteArray signature = QByteArray::fromBase64(sigFile.readAll().trimmed());
  QDir(staging).removeRecursively();
  if (!VerifyDetached(text, signature, InstalledPublicKey(UpdateFolder()))) return refuse(kErrNoVersionInfo);

  Manifest manifest;
  const ParseResult parsed = ParseManifest(text, &manifest);
  if (parsed == ParseResult::Unreadable || manifest.product != product) return refuse(kErrNoVersionInfo);
  if (parsed == ParseResult::BadPath) return refuse(kErrNoUpdateTargets);
  for (const ManifestEntry& e : manifest.files)
    if (IsReservedPath(e.path)) return refuse(kErrNoUpdateTargets);

  Manifest installedManifest;
  QFile installedFile(UpdateFolder() + u'/' + QLatin1String(kInstalledManifestName));
  QHash<QString, ManifestEntry> installed;
  if (installedFile.open(QIODevice::ReadOnly) &&
      ParseManifest(installedFile.readAll(), &installedManifest) == ParseResult::Ok)
    for (const ManifestEntry& e : installedManifest.files) installed.insert(e.path, e);

  for (const ManifestEntry& e : manifest.files)
    if (!IsCurrent(e, installed, flag != 0)) s.todo.append(e);
  if (s.todo.isEmpty()) return refuse(kErrNothingToUpdate);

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

bool GetUpdateListInfo(UpdateListInfo* info) {
  const UpdateSession& s = Session();
  if (!info || s.handle == 0) return false;
  *info = s.info;
  return true;
}

bool StartUpdate(quintptr handle) {
  UpdateSession& s = Session();
  if (handle == 0 || handle != s.handle || s.running || !s.connected) return false;
  JoinWorker();
  s.cancel = false;
  s.running = true;
  s.worker = std::thread([] { Transfer().Run(); });
  return true;
}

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
  if (s.context) s.context.release()->deleteLater();
}

}  // namespace update
