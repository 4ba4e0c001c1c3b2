// A small HTTP server on 127.0.0.1 for the tests of the web views: answers
// every GET with a page named after its path, and can hold its answers back
// so that a page stays loading.
#pragma once
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
  }

  QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  // Paths asked for, in order (favicon requests left out).
  QStringList Paths() const { return paths_; }

  void Hold() { hold_ = true; }
  void Release() {
    hold_ = false;
    const auto pending = pending_;
    pending_.clear();
    for (const auto& p : pending)
      if (p.first) Respond(p.first, p.second);
  }

 private:
  void Accept() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
        buffer_[s] += s->readAll();
        const QByteArray& b = buffer_[s];
        if (!b.contains("\r\n\r\n")) return;
        const QList<QByteArray> line = b.left(b.indexOf("\r\n")).split(' ');
        const QString path = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
        buffer_.remove(s);
        if (!path.startsWith(QLatin1String("/favicon"))) paths_ << path;
        if (hold_) pending_.append({QPointer<QTcpSocket>(s), path});
        else Respond(s, path);
      });
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
  }

  static void Respond(QTcpSocket* s, const QString& path) {
    const QByteArray body =
        "<html><head><title>" + path.toUtf8() + "</title></head><body>page " + path.toUtf8() + "</body></html>";
    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\n\r\n" + body);
    s->disconnectFromHost();
  }

  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> buffer_;
  QList<QPair<QPointer<QTcpSocket>, QString>> pending_;
  QStringList paths_;
  bool hold_ = false;
};
