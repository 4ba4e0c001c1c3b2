// The process of a loopback server that the tests run in Python, by Debian's
// /usr/bin/python3: its script prints the port on its first line and leaves
// as soon as its standard input closes, so that it never outlives the test
// program, also when a test fails on the way.
#pragma once
#include <QFile>
#include <QProcess>
#include <QStringList>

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
    process_.setArguments(QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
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
  QProcess process_;
  QString errorFile_, error_;
};
