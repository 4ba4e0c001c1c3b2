// Starts a program of the start benchmarks offscreen on the program folder
// `home` and waits until it ends. Its output when it ended well after
// writing "shown" (its window showed), else an empty text.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

inline QByteArray StartAndWaitShown(const QString& program, const QStringList& args, const QString& home) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  env.insert(QStringLiteral("MARROWBY_HOME"), home);
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  const QByteArray out = p.readAllStandardOutput();
  return p.exitCode() == 0 && out.contains("shown") ? out : QByteArray();
}
