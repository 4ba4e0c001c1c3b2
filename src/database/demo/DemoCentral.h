// Demo rows of the vendor's central database: a few bad customers, some
// registered by the demo licensee (123-45-67890), one by another licensee,
// one by another trade and one older row that names no licensee.
#pragma once
#include "platform/db/Ado.h"

#include <QString>

namespace database {

// Writes the rows on an open connection to a central database.
void FillDemoCentral(adodb::Connection& conn);
// Opens the central database file, writes the rows in one transaction.
bool FillDemoCentralFile(const QString& path, QString* error);

}  // namespace database
