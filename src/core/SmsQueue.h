// The send queue of the hosted SMS database: the one way a message is queued,
// for Marrowby's automatic SMS and for the senders' send dialogs alike.
#pragma once
#include "platform/db/Ado.h"

#include <QString>

// How a failure is shown: DBErrorMessage (which also closes the program's
// shared connections) or DBErrorShow (the box alone).
using SmsErrorReport = void (*)(long number, const QString& description);

// Queues one message through the procedure sI_SMS on `conn`, which the caller
// has opened on the hosted SMS database (OpenSmsDb, or gAdoConn after
// DBOpenSmsGateway). The owner is gOwnRegNo; every text is trimmed and an
// empty send time, name, etc2 or unit value goes as NULL (an empty send time
// queues the message for now). `sendTime` is "YYYY-MM-DD HH:MM".
// True when queued; false after the failure was handed to `report`.
bool InsertSMS(adodb::Connection& conn, const QString& phone, const QString& callbackNo, const QString& message,
               const QString& sendTime, const QString& name, const QString& etc2, const QString& unitValue,
               SmsErrorReport report);
