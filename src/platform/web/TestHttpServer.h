// A small HTTP server on the loopback address for tests of web features. It
// runs on a thread of its own, so that a blocking download in the test's
// thread is answered.
#pragma once
#include "TestServerThread.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace web {

class TestHttpServer {
 public:
  struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray location;  // for a redirect
    // Not answered until Release(): a page that stays loading, a fault that
    // a real server cannot be made to show.
    bool held = false;
  };

  TestHttpServer() = default;
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;
  ~TestHttpServer() { Stop(); }

  void Route(const QString& path, const Reply& reply) {
    QMutexLocker lock(&mutex_);
    routes_.insert(path, reply);
  }
  void Route(const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8") {
    Reply r;
    r.body = body;
    r.contentType = contentType;
    Route(path, r);
  }

  bool Start() {
    thread_.Start([this](QObject* context) {
      auto* server = new QTcpServer(context);
      if (!server->listen(QHostAddress::LocalHost, 0)) return;
      server_ = server;
      port_ = server->serverPort();
      QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
        while (QTcpSocket* s = server->nextPendingConnection()) Serve(s);
      });
    });
    return port_ != 0;
  }

  void Stop() {
    thread_.Stop();
    server_ = nullptr;
  }

  // Answers the requests held so far.
  void Release() {
    if (!server_) return;
    QMetaObject::invokeMethod(
        server_,
        [this] {
          const QList<Held> held = std::exchange(held_, {});
          for (const Held& h : held)
            if (h.peer) Answer(h.peer, h.reply);
        },
        Qt::BlockingQueuedConnection);
  }

  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }
  quint16 Port() const { return port_; }

  QStringList Requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
  }

 private:
  void Serve(QTcpSocket* socket) {
    OnEachRequest(socket, [this](QTcpSocket* peer, const QByteArray& request, const QByteArray&) {
      const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
      const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
      Reply reply;
      {
        QMutexLocker lock(&mutex_);
        requests_.append(path);
        auto it = routes_.constFind(path);
        if (it != routes_.constEnd()) {
          reply = it.value();
        } else {
          reply.status = 404;
          reply.body = "not found";
        }
      }
      if (reply.held) {
        held_.append({QPointer<QTcpSocket>(peer), reply});
        return;
      }
      Answer(peer, reply);
    });
  }

  static void Answer(QTcpSocket* peer, const Reply& reply) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status < 400 ? " OK" : " Error") +
                      "\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
    if (!reply.location.isEmpty()) head += "Location: " + reply.location + "\r\n";
    peer->write(head + "\r\n" + reply.body);
    peer->disconnectFromHost();
  }

  struct Held {
    QPointer<QTcpSocket> peer;
    Reply reply;
  };

  TestServerThread thread_;
  QTcpServer* server_ = nullptr;  // lives on the server's thread
  QList<Held> held_;              // used on the server's thread only
  quint16 port_ = 0;
  mutable QMutex mutex_;
  QHash<QString, Reply> routes_;
  QStringList requests_;
};

}  // namespace web
