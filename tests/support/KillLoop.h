// A writer process killed with SIGKILL at random moments, again and again:
// each round starts the writer, waits for its first output line (the writer
// prints it once its first write is through, so that the kill lands in the
// writes even on a loaded machine), lets it run a random while, kills it and
// hands over to the caller's check of what the kill left.
//
//   const testsupport::KillLoopResult r = testsupport::KillRepeatedly(
//       writer, [&](int round) { return QStringList{"--seed", QString::number(round)}; },
//       kills, seed, 60000, [&](int round) { ... open the database and count faults ... });
// MARROWBY_WRITER_STDERR set in the environment shows the writer's own reports.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

struct KillLoopResult {
  int kills = 0;        // rounds that ended in a kill
  int unstarted = 0;    // the writer never came up: the loop stopped there
  int endedAlone = 0;   // the writer ended before its kill (a fault of the writer)
};

// `maxPauseUs`: the longest while between the ready line and the kill.
KillLoopResult KillRepeatedly(const QString& program, const std::function<QStringList(int round)>& arguments,
                              int kills, unsigned seed, int maxPauseUs,
                              const std::function<void(int round)>& afterKill);

// Kills process `pid` with SIGKILL.
void KillHard(qint64 pid);

}  // namespace testsupport
