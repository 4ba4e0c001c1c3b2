// The demo licensee's account on the hosted SMS database, so that the sender
// of the demo business starts with its name and callback number.
#pragma once
#include "platform/db/Ado.h"

#include <QString>

namespace database {

// Writes the account row in one transaction on an open connection to an SMS database.
bool FillDemoSms(adodb::Connection& conn, QString* error);

}  // namespace database
