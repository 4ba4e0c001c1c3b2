// A small FTP server on 127.0.0.1 for the faults a real server cannot be made
// to show: one account, passive mode, USER PASS PWD PASV TYPE LIST QUIT (and
// NOOP, CWD /), and a RETR that sends a little and then stalls until the
// client gives up. It runs on a thread of its own, because the client blocks
// the thread that calls it.
#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <memory>

class LoopbackFtpServer {
 public:
  LoopbackFtpServer(QByteArray user, QByteArray password) : user_(std::move(user)), password_(std::move(password)) {
    thread_.reset(QThread::create([this] { Run(); }));
    thread_->start();
    while (!listening_ && !failed_) QThread::msleep(5);
  }
  ~LoopbackFtpServer() {
    stop_ = true;
    thread_->wait();
  }

  // Four digits at most, so that it fits a port box of four characters.
  quint16 Port() const { return port_; }
  bool Listening() const { return listening_; }
  // Every command received, the password's value replaced by "***".
  QStringList Commands() const {
    QMutexLocker lock(&mutex_);
    return commands_;
  }
  int Logins() const { return logins_; }
  // Stalled RETRs that the client ended.
  int StalledTransfers() const { return stalledTransfers_; }

 private:
  void Run() {
    QTcpServer server;
    // The system's free ports have five digits; look for a free one below 10000.
    const quint16 first = quint16(2000 + QRandomGenerator::global()->bounded(8000));
    for (int i = 0; i < 8000 && !server.isListening(); ++i) {
      const quint16 p = quint16(2000 + (first - 2000 + i) % 8000);
      if (server.listen(QHostAddress::LocalHost, p)) port_ = p;
    }
    if (!server.isListening()) {
      failed_ = true;
      return;
    }
    listening_ = true;
    while (!stop_) {
      if (!server.waitForNewConnection(50)) continue;
      std::unique_ptr<QTcpSocket> control(server.nextPendingConnection());
      if (control) Serve(*control);
    }
  }

  static void Send(QTcpSocket& s, const QByteArray& line) {
    s.write(line + "\r\n");
    s.waitForBytesWritten(1000);
  }

  bool ReadLine(QTcpSocket& s, QByteArray& line) {
    while (!s.canReadLine()) {
      if (stop_ || s.state() != QAbstractSocket::ConnectedState) return false;
      s.waitForReadyRead(50);
    }
    line = s.readLine().trimmed();
    return true;
  }

  void Serve(QTcpSocket& control) {
    Send(control, "220 loopback ready");
    QByteArray user;
    bool loggedIn = false;
    std::unique_ptr<QTcpServer> data;
    QByteArray line;
    while (ReadLine(control, line)) {
      const int space = line.indexOf(' ');
      const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
      const QByteArray arg = space < 0 ? QByteArray() : line.mid(space + 1);
      {
        QMutexLocker lock(&mutex_);
        commands_ << QString::fromLatin1(verb == "PASS" ? QByteArray("PASS ***") : line);
      }
      if (verb == "USER") {
        user = arg;
        Send(control, "331 password please");
      } else if (verb == "PASS") {
        loggedIn = user == user_ && arg == password_;
        if (loggedIn) ++logins_;
        Send(control, loggedIn ? "230 logged in" : "530 login incorrect");
      } else if (verb == "QUIT") {
        Send(control, "221 bye");
        break;
      } else if (!loggedIn) {
        Send(control, "530 not logged in");
      } else if (verb == "PWD") {
        Send(control, "257 \"/\" is the current folder");
      } else if (verb == "CWD") {
        Send(control, arg == "/" ? "250 ok" : "550 no such folder");
      } else if (verb == "TYPE" || verb == "NOOP") {
        Send(control, "200 ok");
      } else if (verb == "PASV") {
        data = std::make_unique<QTcpServer>();
        data->listen(QHostAddress::LocalHost, 0);
        const quint16 p = data->serverPort();
        Send(control, "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(p / 256) + ',' +
                          QByteArray::number(p % 256) + ')');
      } else if (verb == "LIST" || verb == "NLST" || verb == "RETR") {
        if (!data) {
          Send(control, "425 use PASV first");
          continue;
        }
        const bool listing = verb != "RETR";
        Send(control, listing ? "150 listing" : "150 sending");
        if (data->waitForNewConnection(2000)) {
          std::unique_ptr<QTcpSocket> d(data->nextPendingConnection());
          d->write(listing ? QByteArray("drwxr-xr-x 1 ftp ftp 0 Jan 01 00:00 notice\r\n") : QByteArray(1000, 'x'));
          d->waitForBytesWritten(1000);
          if (listing) {
            d->disconnectFromHost();
            if (d->state() != QAbstractSocket::UnconnectedState) d->waitForDisconnected(1000);
          } else {
            // Stalls: nothing more until the client closes the data connection.
            while (!stop_ && d->state() == QAbstractSocket::ConnectedState) d->waitForReadyRead(50);
            ++stalledTransfers_;
          }
        }
        data.reset();
        Send(control, listing ? "226 done" : "426 transfer aborted");
      } else {
        Send(control, "502 not implemented");
      }
    }
    control.disconnectFromHost();
  }

  QByteArray user_, password_;
  std::atomic<quint16> port_{0};
  std::unique_ptr<QThread> thread_;
  std::atomic<bool> stop_{false}, listening_{false}, failed_{false};
  std::atomic<int> logins_{0}, stalledTransfers_{0};
  mutable QMutex mutex_;
  QStringList commands_;
};
