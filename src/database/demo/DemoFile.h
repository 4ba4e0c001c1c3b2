// Writes demo rows into a database in one transaction: the fill runs on the
// opened connection; an error rolls everything back and is handed back.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <functional>

namespace database {

// `conn` names the database (engine and connection string), not yet open.
bool FillDatabase(adodb::Connection& conn, const std::function<void(adodb::Connection&)>& fill, QString* error);
// The same on a database file.
bool FillDatabaseFile(const QString& path, const std::function<void(adodb::Connection&)>& fill, QString* error);

}  // namespace database
