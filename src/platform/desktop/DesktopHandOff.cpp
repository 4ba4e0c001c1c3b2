#include "platform/desktop/DesktopHandOff.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace desktop {

namespace {

// The user's input is held while the tool runs: on a desktop the tool does
// not know, it runs the program itself and stays until the program ends.
constexpr int kDefaultHandOffPatience = 2000;

int& HandOffPatience() {
  static int patience = kDefaultHandOffPatience;
  return patience;
}

}  // namespace

void SetPatience(int milliseconds) { HandOffPatience() = milliseconds > 0 ? milliseconds : kDefaultHandOffPatience; }

HandOff Run(const QString& tool, const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty()) return {HandOffResult::NoProgram, 0};

  // Owned by the application, not by this call: a tool that outlives the
  // patience runs the user's program, which must not be killed with it.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);

  // What the process reports is copied here: it deletes itself once it
  // ends, possibly before this call looks again.
  QEventLoop loop;
  bool finished = false, failedToStart = false;
  int status = 0;
  QProcess::ExitStatus exit = QProcess::NormalExit;
  QObject::connect(process, &QProcess::finished, &loop, [&](int code, QProcess::ExitStatus how) {
    finished = true;
    status = code;
    exit = how;
    loop.quit();
  });
  QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    failedToStart = true;
    loop.quit();
  });
  QTimer patience;
  patience.setSingleShot(true);
  QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);

  process->start(program, arguments);
  patience.start(HandOffPatience());
  if (!finished && !failedToStart) loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (!finished) {
    QObject::disconnect(process, nullptr, &loop, nullptr);
    if (failedToStart) {
      process->deleteLater();
      return {HandOffResult::NoProgram, 0};
    }
    // Still running: its program has the file, and nobody waits for it now.
    return {HandOffResult::Done, 0};
  }
  if (exit == QProcess::CrashExit) return {HandOffResult::Failed, -1};
  if (status == 0) return {HandOffResult::Done, 0};
  if (status == kNoMethodStatus) return {HandOffResult::NoProgram, status};
  return {HandOffResult::Failed, status};
}

}  // namespace desktop
