// The updater as a process of its own, for the tests that kill it in the
// middle of a swap:
//   update-swap-worker <program-folder> <server-address> <kill-step>
// updates the folder from the server (remote folder "MARROWBY/", no login)
// and, when the swap reaches step <kill-step> (-1: never), kills itself with
// SIGKILL. Prints the last event's kind; exits 0 when the update was done.
#include "platform/update/Swap.h"
#include "platform/update/UpdateServer.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: update-swap-worker <program-folder> <server-address> <kill-step>\n");
    return 2;
  }
  const int killAt = args.at(2).toInt();
  update::SetUpdateFolder(args.at(0));
  update::SetSwapStepHook([killAt](int step) {
    if (step == killAt) std::raise(SIGKILL);
  });
  int last = 0;
  auto callback = [&last](int kind, const update::UpdateEvent&) {
    if (kind == update::kEventDone || kind == update::kEventFailed || kind == update::kEventCancelled) {
      last = kind;
      QCoreApplication::quit();
    }
  };
  if (!update::ConnectUpdateServer(args.at(1), QString(), QString(), QStringLiteral("MARROWBY/"), callback)) {
    std::printf("no connection\n");
    return 1;
  }
  const quintptr list = update::CreateUpdateList(QStringLiteral("SOFTWARE\\Vintrel\\Vintrel Norvo렌탈관리"), 0);
  if (list == 0) {
    std::printf("no list %d\n", update::UpdateLastError());
    return 1;
  }
  update::StartUpdate(list);
  app.exec();
  update::CloseUpdateList(list);
  update::DisconnectUpdateServer();
  std::printf("event %d\n", last);
  return last == update::kEventDone ? 0 : 1;
}
