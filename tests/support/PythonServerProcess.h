// The process of a loopback server that the tests run in Python, by Debian's
// /usr/bin/python3: its script prints the port on its first line and leaves
// as soon as its standard input closes, so that it never outlives the test
// program, also when a test fails on the way: it calls
// leave_when_input_closes(), which the process defines for it, once it has
// read what it needs from its input.
#pragma once
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class PythonServerProcess {
 public:
  PythonServerProcess() = default;
  PythonServerProcess(const PythonServerProcess&) = delete;
  PythonServerProcess& operator=(const PythonServerProcess&) = delete;
  ~PythonServerProcess() { Stop(); }

  // Starts `script` with its arguments; what it says on stderr goes to `errorFile`.
  bool Start(const char* script, const QStringList& args, const QString& errorFile) {
    errorFile_ = errorFile;
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(QStringList{QStringLiteral("-c"), QString::fromUtf8(kPrelude) + QString::fromUtf8(script)} +
                          args);
    process_.setStandardErrorFile(errorFile);
    process_.start();
    if (process_.waitForStarted(10000)) return true;
    error_ = QStringLiteral("/usr/bin/python3 does not start: ") + process_.errorString();
    return false;
  }

  // A line on the server's standard input (its configuration, say).
  void Write(const QByteArray& line) {
    process_.write(line);
    process_.waitForBytesWritten(5000);
  }

  // The port the server printed; 0 when none came, with Error() saying
  // `what` did not start and the end of its stderr.
  quint16 WaitForPort(const QString& what) {
    for (int waited = 0; !process_.canReadLine() && process_.state() == QProcess::Running && waited < 20000; waited += 200)
      process_.waitForReadyRead(200);
    const quint16 port = quint16(process_.readLine().trimmed().toUInt());
    if (port == 0) {
      QFile err(errorFile_);
      err.open(QIODevice::ReadOnly);
      error_ = what + QStringLiteral(" did not start: ") + QString::fromUtf8(err.readAll().right(2000));
    }
    return port;
  }

  bool Running() const { return process_.state() == QProcess::Running; }
  QString Error() const { return error_; }

  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();  // the server leaves when its input closes
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

 private:
  static constexpr const char* kPrelude = R"PY(
import os as _os, sys as _sys, threading as _threading
def leave_when_input_closes():
    def wait():
        _sys.stdin.read()
        _os._exit(0)
    _threading.Thread(target=wait, daemon=True).start()
)PY";

  QProcess process_;
  QString errorFile_, error_;
};

// A test server on such a process, with a temporary folder of its own and
// in it the folder "root" for what the server serves.
class PythonTestServer {
 public:
  PythonTestServer(const PythonTestServer&) = delete;
  PythonTestServer& operator=(const PythonTestServer&) = delete;

  bool Running() const { return port_ != 0 && process_.Running(); }
  QString Error() const { return error_; }
  quint16 Port() const { return port_; }
  QString Root() const { return dir_.filePath(QStringLiteral("root")); }
  // The server goes down: nothing listens on its port any more.
  void Stop() { process_.Stop(); }

 protected:
  PythonTestServer() = default;
  ~PythonTestServer() { Stop(); }

  // Starts `script` with `args`, gives it `config` (when not empty) as its
  // first line of input and waits for its port; `what` names the server in
  // Error() when it does not start.
  void Launch(const char* script, const QStringList& args, const QJsonObject& config, const QString& what) {
    if (!dir_.isValid()) {
      error_ = QStringLiteral("no temporary folder");
      return;
    }
    QDir().mkpath(Root());
    if (!process_.Start(script, args, dir_.filePath(QStringLiteral("server.err")))) {
      error_ = process_.Error();
      return;
    }
    if (!config.isEmpty()) process_.Write(QJsonDocument(config).toJson(QJsonDocument::Compact) + '\n');
    port_ = process_.WaitForPort(what);
    if (port_ == 0) error_ = process_.Error();
  }

  QTemporaryDir dir_;

 private:
  PythonServerProcess process_;
  QString error_;
  quint16 port_ = 0;
};
