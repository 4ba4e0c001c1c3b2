// SQL functions of the tenant database, registered on every connection.
#pragma once
#include <QSqlDatabase>
#include <QString>

namespace database {

// func_GetSysCodeName(group, code), func_GetTaxCodeName(group, code),
// func_GetNewCode(code, mode, date, format) and getdate().
void RegisterSqlFunctions(QSqlDatabase& db);

// The next number of a series: the trailing digits of `code` raised by one,
// keeping the prefix and the width ("C000000009" -> "C000000010").
QString NextCode(const QString& code);

}  // namespace database
