/*
 * Runs a child program through rounds of start, random pause, SIGKILL and check. A round whose
 * child does not start ends the whole loop early, with the counts so far.
 */
#include "KillLoop.h"

#include <QProcess>
#include <QThread>
#include <cstdio>
#include <random>
#include <signal.h>
#include <sys/types.h>

namespace testsupport {

void KillHard(qint64 pid) {
  // Zero and negative ids would signal whole process groups, and QProcess reports 0 for a child
  // that is not running.
  if (pid > 0) ::kill(pid_t(pid), SIGKILL);
}

KillLoopResult KillRepeatedly(const QString& program, const std::function<QStringList(int round)>& arguments,
                              int kills, unsigned seed, int maxPauseUs,
                              const std::function<void(int round)>& afterKill) {
  // One generator serves all rounds, so a seed repeats the same row of pauses.
  std::mt19937 rng(seed);
  KillLoopResult r;
  for (int k = 0; k < kills; ++k) {
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments(k));
    // What the writer reports (its refusals and failures), when asked for.
    if (qEnvironmentVariableIsSet("MARROWBY_WRITER_STDERR"))
      child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForStarted(30000) || !child.waitForReadyRead(30000)) {
      std::fprintf(stderr, "kill %d: the writer did not start: %s\n", k, child.readAllStandardError().constData());
      child.kill();
      child.waitForFinished(30000);
      ++r.unstarted;
      return r;
    }
    QThread::usleep(std::uniform_int_distribution<int>(0, maxPauseUs)(rng));
    KillHard(child.processId());
    child.waitForFinished(30000);
    // Death by signal shows as CrashExit; anything else means that the child exited before the
    // signal. The round is still counted and checked.
    if (child.exitStatus() != QProcess::CrashExit) {
      ++r.endedAlone;
      std::fprintf(stderr, "kill %d: the writer ended by itself: %s\n", k, child.readAllStandardError().constData());
    }
    ++r.kills;
    afterKill(k);
  }
  return r;
}

}  // namespace testsupport
