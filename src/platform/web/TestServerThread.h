// The thread of a loopback test server: its sockets live on a context object
// there, so that a blocking client in the test's thread is answered.
#pragma once
#include <QObject>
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

}  // namespace web
