// The trade partners' rules that several screens read: what a trade leaves
// open. The partner list, the trade ledger and the partner editor's trade
// list all show this one figure.
#pragma once
#include <QString>

namespace database::partners {

// What trade `alias` of CompanyTrade leaves open, as an SQL expression: its
// amount with its VAT less what was paid on it, an empty amount counting as 0.
QString TradeOpenSql(const QString& alias);

}  // namespace database::partners
