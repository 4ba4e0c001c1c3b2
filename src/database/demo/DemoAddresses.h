// Demo rows of the hosted address database: the postcodes around the demo
// business's head office and branches, enough to try the postcode search.
#pragma once
#include "platform/db/Ado.h"

#include <QString>

namespace database {

// Writes the rows on an open connection to an address database.
void FillDemoAddresses(adodb::Connection& conn);
// Opens the address database file, writes the rows in one transaction.
bool FillDemoAddressFile(const QString& path, QString* error);

}  // namespace database
