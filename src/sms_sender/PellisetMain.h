// Start-up of the SMS sender: the one argument the main client hands over
// (eight fields joined by "■"), the program's lock, the session values and
// the account, then the main window.
#pragma once
#include <QString>
#include <QStringList>

// Checks the argument, takes the lock "Pelliset.lock" of the program folder,
// sets the session, loads the SMS account and shows frmSMSMain. False, after
// its message, when the program must end: a start that is not the main
// client's, a sender already running, or an unreachable SMS database.
bool PellisetMain(const QStringList& arguments);

// Lets go of the lock (the program ends, or a test is done with it).
void PellisetEnd();
// True while this process holds the lock.
bool PellisetHoldsLock();
