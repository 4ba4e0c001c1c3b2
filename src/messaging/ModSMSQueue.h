// The automatic SMS of the order forms: the licensee's SMS account and the
// queueing of one message, on a connection of their own to the hosted SMS
// database, so that the caller's tenant connection (gAdoConn) stays open and
// untouched between two notices.
#pragma once
#include <QString>

// The licensee's SMS account: the callback number of every automatic SMS and
// the unit value sent with it. Both keep their values when no account row exists.
extern QString gCallBackNo;
extern int gSUnit;

// Reads the account of gOwnRegNo (sGet_SetupStatus) into gCallBackNo and
// gSUnit. A failure is shown once and closes none of the caller's connections.
void GetSMSAccount();

// Queues `message` to `phone` when the switch of `kind` ("1" to "8") is on and
// the phone is a mobile number of at least 10 characters; otherwise nothing.
// The first failure (the SMS database unreachable after a retry, the account
// lookup or the insert) is shown once and ends the notice; the caller's save
// and connections are left as they were.
void SendAutoSMS(const QString& phone, const QString& name, const QString& message, const QString& kind);
