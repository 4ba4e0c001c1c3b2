// Writes demo rows into a database file in one transaction: the fill runs on
// an open connection; an error rolls everything back and is handed back.
#pragma once
#include "platform/db/Ado.h"

#include <QString>
#include <functional>

namespace database {

bool FillDatabaseFile(const QString& path, const std::function<void(adodb::Connection&)>& fill, QString* error);

}  // namespace database
