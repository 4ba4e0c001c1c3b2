// The SMS sender that the main client starts next, played by the road's user
// (SenderUser.cpp, loaded into the real program): while this lives, the
// variables the user reads are set in the environment the program inherits.
// Wait() reads back what the user saw once the program has ended.
//
//   PlayedSender sender(Home(), QStringLiteral("[받는사람]님, ..."));
//   list->BtnFunc_Click(6);                 // the list's SMS button
//   const PlayedSender::Report seen = sender.Wait();
//   seen.First("window")
#pragma once
#include "core/ModMakeSMS.h"
#include "platform/clock/AppClock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QLockFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

class PlayedSender {
 public:
  struct Report {
    QList<QJsonArray> lines;
    // The first line of that kind; empty when none came.
    QJsonArray First(const QString& what) const {
      for (const QJsonArray& l : lines)
        if (l.at(0).toString() == what) return l;
      return {};
    }
    QList<QJsonArray> All(const QString& what) const {
      QList<QJsonArray> out;
      for (const QJsonArray& l : lines)
        if (l.at(0).toString() == what) out << l;
      return out;
    }
  };

  PlayedSender(const QString& folder, const QString& message) : path_(folder + QStringLiteral("/sender-user.jsonl")) {
    QFile::remove(path_);
    qputenv("LD_PRELOAD", ROAD_SENDER_USER);
    qputenv("ROAD_SENDER_REPORT", path_.toUtf8());
    qputenv("ROAD_SENDER_CLOCK", appclock::FixedText().toUtf8());
    qputenv("ROAD_SENDER_MESSAGE", message.toUtf8());
  }
  ~PlayedSender() {
    Unset();
    if (pid_ > 0 && Alive(pid_)) ::kill(pid_, SIGKILL);
  }
  PlayedSender(const PlayedSender&) = delete;
  PlayedSender& operator=(const PlayedSender&) = delete;

  // Waits until the program has ended (at most `ms`) and gives what its
  // user wrote. A program that did not end is killed, and the test fails.
  Report Wait(int ms = 90000) {
    Unset();
    Report report;
    const QDeadlineTimer deadline(ms);
    bool ended = false;
    while (!ended && !deadline.hasExpired()) {
      report = Read();
      if (pid_ == 0 && !report.First(QStringLiteral("start")).isEmpty())
        pid_ = pid_t(report.First(QStringLiteral("start")).at(1).toInteger());
      if (pid_ == 0) pid_ = LockHolder();
      const bool said = !report.First(QStringLiteral("quit")).isEmpty() || !report.First(QStringLiteral("timeout")).isEmpty();
      ended = pid_ > 0 && said && !Alive(pid_);
      if (!ended) QThread::msleep(50);
    }
    if (!ended) {
      ADD_FAILURE() << "the sender did not end; its user wrote:\n" << Lines(report).toStdString();
      if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    return report;
  }

  static QString Lines(const Report& r) {
    QString out;
    for (const QJsonArray& l : r.lines) out += QString::fromUtf8(QJsonDocument(l).toJson(QJsonDocument::Compact)) + u'\n';
    return out;
  }

 private:
  static void Unset() {
    for (const char* v : {"LD_PRELOAD", "ROAD_SENDER_REPORT", "ROAD_SENDER_CLOCK", "ROAD_SENDER_MESSAGE"}) qunsetenv(v);
  }
  // A program that has left is gone or a zombie nobody reaps yet.
  static bool Alive(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray s = stat.readAll();
    const qsizetype close = s.lastIndexOf(')');
    return close >= 0 && s.mid(close + 2, 1) != "Z";
  }
  // A sender that runs without its user (the library not loaded) is found
  // by the lock it holds, so that it does not outlive the test.
  static pid_t LockHolder() {
    for (const char* program : {kPellisetProgram, kQuorrelProgram}) {
      QLockFile lock(SmsProgramLockFile(QString::fromLatin1(program)));
      qint64 pid = 0;
      QString host, app;
      if (lock.getLockInfo(&pid, &host, &app) && Alive(pid_t(pid))) return pid_t(pid);
    }
    return 0;
  }
  Report Read() const {
    Report r;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) r.lines << QJsonDocument::fromJson(line).array();
    return r;
  }

  QString path_;
  pid_t pid_ = 0;
};
