// The demo licensee's account on the hosted SMS database, so that the sender
// of the demo business starts with its name and callback number.
#pragma once
#include "platform/db/Ado.h"

#include <QString>

namespace database {

// Opens the SMS database (a Qt SQL driver and the data layer's connection
// string) and writes the account row in one transaction.
bool FillDemoSms(const QString& engine, const QString& connectionString, QString* error);

}  // namespace database
