// Start-up of Quorrel, the SMS sender that sends through the web service:
// the one argument the main client hands over (seven fields joined by "■"),
// the program's lock, the database layer's policy, the session values and
// the account, then the shared main window with Quorrel's handlers.
#pragma once
#include <QString>
#include <QStringList>

// False, after its message, when the program must end: a start that is not
// the main client's, a sender already running, or an account row that
// could not be read.
bool QuorrelMain(const QStringList& arguments);
// Lets go of the lock and the handlers (the program ends, or a test is done).
void QuorrelEnd();
bool QuorrelHoldsLock();
