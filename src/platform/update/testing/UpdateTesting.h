// Test helpers for the updater: an installation and an update server's
// folder with a signing key, and Debian's /usr/bin/python3 -m http.server
// serving a folder on loopback, started and stopped by the test.
#pragma once
#include "platform/update/Manifest.h"
#include "platform/web/TestServerThread.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>

namespace updatetest {

inline constexpr char kProduct[] = "SOFTWARE\\Vintrel\\Vintrel Norvo렌탈관리";

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below `folder` by its relative path, with its bytes.
inline QMap<QString, QByteArray> Snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(folder).relativeFilePath(path), ReadFile(path));
  }
  return files;
}

// An installation (Install()) whose trusted key is the one Publish() signs
// with, and the server's root (ServerRoot()) holding "MARROWBY/".
class UpdateFolders {
 public:
  UpdateFolders() {
    QDir().mkpath(Install());
    QDir().mkpath(Remote());
    update::NewSigningKeys(&publicKey_, &secretKey_);
    WriteFile(Install() + u'/' + QLatin1String(update::kPublicKeyFileName), publicKey_.toBase64() + '\n');
  }
  QString Install() const { return dir_.filePath(QStringLiteral("install")); }
  QString ServerRoot() const { return dir_.filePath(QStringLiteral("server")); }
  QString Remote() const { return ServerRoot() + QStringLiteral("/MARROWBY"); }
  QByteArray SecretKey() const { return secretKey_; }

  // Puts the files on the server and signs their manifest (with `key`, the
  // installation's own by default) as the next release of the sequence
  // unless `sequence` says otherwise. Names in `programs` get mode 0755.
  void Publish(const QMap<QString, QByteArray>& files, const QString& version, const QString& notes = QString(),
               const QByteArray& key = QByteArray(), qint64 sequence = -1, const QStringList& programs = {}) {
    for (auto it = files.begin(); it != files.end(); ++it) {
      const QString path = Remote() + u'/' + it.key();
      WriteFile(path, it.value());
      if (programs.contains(it.key())) QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    QString error;
    update::WriteSignedManifest(Remote(), QString::fromUtf8(kProduct), version,
                                sequence >= 0 ? sequence : ++sequence_, notes, key.isEmpty() ? secretKey_ : key,
                                &error);
  }
  // Signs a manifest text of the test's own making.
  void PublishManifest(const QByteArray& text) {
    WriteFile(Remote() + u'/' + QLatin1String(update::kManifestName), text);
    WriteFile(Remote() + u'/' + QLatin1String(update::kSignatureName),
              update::SignDetached(text, secretKey_).toBase64() + '\n');
  }
  // Installs the files with an installed manifest naming them at `version`.
  void Installed(const QMap<QString, QByteArray>& files, const QString& version, qint64 sequence = 0) {
    update::Manifest m;
    m.product = QString::fromUtf8(kProduct);
    m.version = version;
    m.sequence = sequence;
    for (auto it = files.begin(); it != files.end(); ++it) {
      WriteFile(Install() + u'/' + it.key(), it.value());
      update::ManifestEntry e;
      e.path = it.key();
      e.size = it.value().size();
      e.sha256 = update::FileSha256(Install() + u'/' + it.key());
      m.files.append(e);
    }
    WriteFile(Install() + u'/' + QLatin1String(update::kInstalledManifestName), update::ManifestText(m));
  }

 private:
  QTemporaryDir dir_;
  QByteArray publicKey_, secretKey_;
  qint64 sequence_ = 0;
};

// /usr/bin/python3 -m http.server on 127.0.0.1, serving `root`.
class PythonHttpServer {
 public:
  explicit PythonHttpServer(const QString& root) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments({QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                           QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), root,
                           QString::number(port_)});
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start();
    if (!process_.waitForStarted(10000)) return;
    for (int i = 0; i < 200; ++i) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, port_);
      if (s.waitForConnected(100)) {
        ready_ = true;
        return;
      }
      QThread::msleep(50);
    }
  }
  ~PythonHttpServer() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  bool Running() const { return ready_ && process_.state() == QProcess::Running; }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

 private:
  QProcess process_;
  quint16 port_ = 0;
  bool ready_ = false;
};

// Starts a server on 127.0.0.1 on the thread, each connection to `serve`;
// its port (0 when it could not listen).
inline quint16 ListenOnLoopback(web::TestServerThread& thread, std::function<void(QTcpSocket*)> serve) {
  quint16 port = 0;
  thread.Start([&port, serve](QObject* context) {
    auto* server = new QTcpServer(context);
    if (!server->listen(QHostAddress::LocalHost, 0)) return;
    port = server->serverPort();
    QObject::connect(server, &QTcpServer::newConnection, server, [server, serve] {
      while (QTcpSocket* s = server->nextPendingConnection()) serve(s);
    });
  });
  return port;
}

// An HTTP stand-in that serves the manifest and then stalls in the middle of
// the file, so that a cancel meets a transfer in progress.
class StallingUpdateServer {
 public:
  explicit StallingUpdateServer(const QString& remote) {
    manifest_ = ReadFile(remote + "/manifest.txt");
    signature_ = ReadFile(remote + "/manifest.sig");
    port_ = ListenOnLoopback(thread_, [this](QTcpSocket* s) { Serve(s); });
  }
  ~StallingUpdateServer() { thread_.Stop(); }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

 private:
  void Serve(QTcpSocket* socket) {
    web::OnEachRequest(socket, [this](QTcpSocket* peer, const QByteArray& head, const QByteArray&) {
      const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
      auto answer = [peer](const QByteArray& body, qint64 length) {
        peer->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n" + body);
      };
      if (path == "/MARROWBY/") answer("index", 5);
      else if (path == "/MARROWBY/manifest.txt") answer(manifest_, manifest_.size());
      else if (path == "/MARROWBY/manifest.sig") answer(signature_, signature_.size());
      else return answer(QByteArray(1000, 'a'), 3000);  // and then nothing
      peer->disconnectFromHost();
    });
  }

  web::TestServerThread thread_;
  QByteArray manifest_, signature_;
  quint16 port_ = 0;
};

// An HTTP stand-in that serves the remote folder's files but answers one of
// them (`endless`) with a chunked stream that never ends, for as long as the
// client reads (it gives up at 64 MiB, so a client without a limit fails the
// test instead of filling the disk).
class EndlessUpdateServer {
 public:
  EndlessUpdateServer(const QString& remote, const QByteArray& endless) : remote_(remote), endless_(endless) {
    port_ = ListenOnLoopback(thread_, [this](QTcpSocket* s) { Serve(s); });
  }
  ~EndlessUpdateServer() { thread_.Stop(); }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }
  qint64 Sent() const { return sent_; }

 private:
  void Serve(QTcpSocket* socket) {
    web::OnEachRequest(socket, [this](QTcpSocket* peer, const QByteArray& head, const QByteArray&) {
      const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
      if (path == "/MARROWBY/" + endless_) {
        peer->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        auto more = [this, peer] {
          if (peer->bytesToWrite() > (1 << 20)) return;
          if (sent_ >= (qint64(64) << 20)) return peer->disconnectFromHost();
          const QByteArray chunk(64 * 1024, 'x');
          peer->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
          sent_ += chunk.size();
        };
        QObject::connect(peer, &QTcpSocket::bytesWritten, peer, more);
        more();
        return;
      }
      const QByteArray body = path == "/MARROWBY/" ? QByteArray("index") : ReadFile(remote_ + QString::fromUtf8(path.mid(9)));
      peer->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
      peer->disconnectFromHost();
    });
  }

  web::TestServerThread thread_;
  QString remote_;
  QByteArray endless_;
  std::atomic<qint64> sent_{0};
  quint16 port_ = 0;
};

}  // namespace updatetest
