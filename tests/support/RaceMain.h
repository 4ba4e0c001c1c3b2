// The main of a race program (one workstation that a test starts as a child
// process): the options every one takes, --engine, --conn and --seed, beside
// its own; its run; then the shared connection closed before the application
// and the SQL drivers go.
//
//   int main(int argc, char** argv) {
//     return testsupport::RaceMain(argc, argv, {{"worker", "one worker", "n"}}, Run);
//   }
#pragma once
#include "core/DBConnect.h"
#include "platform/db/Ado.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <functional>

namespace testsupport {

inline int RaceMain(int argc, char** argv, const QList<QCommandLineOption>& options,
                    const std::function<int(const QCommandLineParser&)>& run) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.addOptions({{"engine", "Qt SQL driver", "name"}, {"conn", "connection string", "text"}});
  p.addOptions(options);
  p.addOption(QCommandLineOption(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"), QStringLiteral("1")));
  p.process(app);
  const int rc = run(p);
  gAdoRs.reset();
  gAdoCmd.reset();
  gAdoConn.reset();
  adodb::ClosePool();
  return rc;
}

}  // namespace testsupport
