// The transfer state that the progress routine keeps, process-wide, and the
// check and start of the transfer that the pages run.
#pragma once
#include "platform/update/UpdateServer.h"

#include <QPointer>

namespace sallowin {

class ProgressPage;

// The bars count thousandths of the bytes, whatever the sizes.
inline constexpr int kBarSteps = 1000;

struct SallowinState {
  quintptr list = 0;
  QPointer<ProgressPage> page;
  int fileNo = 0;
  update::UpdateListInfo info;
  qint64 received = 0;      // of the whole list
  qint64 fileSize = 0;
  qint64 fileReceived = 0;
  bool broken = false;      // a swap that could be neither finished nor undone
  QString failure;          // why the last check installs nothing; empty when it found updates
};
SallowinState& State();

// Connects and makes the list (page null: the silent check, flag 0). True
// when there is something to install; the connection then stays open.
bool CheckForUpdates(ProgressPage* page, int flag);
void StartTransfer(ProgressPage* page);

}  // namespace sallowin
