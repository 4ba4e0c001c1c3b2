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

// The next number of a day series: a number of the given day raises its
// sequence by one; a number of any other day restarts at the day with
// sequence 1 ("2026121600007" -> "2026121600008", "1900010100000" ->
// "2026121600001"). `format` is the date part's pattern, as "yyyymmdd".
QString NextDailyCode(const QString& code, const QString& dateTime, const QString& format);

}  // namespace database
