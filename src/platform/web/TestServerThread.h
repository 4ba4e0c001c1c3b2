// The thread of a loopback test server: its sockets live on a context object
// there, so that a blocking client in the test's thread is answered.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QThread>
#include <functional>

namespace web {

class TestServerThread {
 public:
  TestServerThread() = default;
  TestServerThread(const TestServerThread&) = delete;
  TestServerThread& operator=(const TestServerThread&) = delete;
  ~TestServerThread() { Stop(); }

  // Starts the thread and runs `setUp` there with the context object (the
  // parent for the server), waiting until it has run.
  void Start(const std::function<void(QObject* context)>& setUp) {
    thread_ = new QThread;
    context_ = new QObject;
    context_->moveToThread(thread_);
    thread_->start();
    QMetaObject::invokeMethod(context_, [this, &setUp] { setUp(context_); }, Qt::BlockingQueuedConnection);
  }

  // Deletes the context with everything on it, and ends the thread.
  void Stop() {
    if (!thread_) return;
    context_->deleteLater();
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    context_ = nullptr;
  }

 private:
  QThread* thread_ = nullptr;
  QObject* context_ = nullptr;
};

// Reads the HTTP requests of one connection: once a request's head and its
// Content-Length of body are in, `handle` gets them (the head without its
// blank line) and answers on the socket. The socket goes when it disconnects.
inline void OnEachRequest(QTcpSocket* socket,
                          std::function<void(QTcpSocket*, const QByteArray& head, const QByteArray& body)> handle) {
  auto* buffer = new QByteArray;
  QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
    delete buffer;
    socket->deleteLater();
  });
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, handle = std::move(handle)] {
    buffer->append(socket->readAll());
    const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    const QByteArray head = buffer->left(headEnd);
    qsizetype length = 0;
    for (const QByteArray& line : head.split('\n'))
      if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    if (buffer->size() < headEnd + 4 + length) return;
    const QByteArray body = buffer->mid(headEnd + 4, length);
    buffer->clear();
    handle(socket, head, body);
  });
}

}  // namespace web
