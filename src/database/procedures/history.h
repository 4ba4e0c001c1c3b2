// The history picker's rental search (sR_Serch_Rent) as a statement, for a
// reader that fills its grid as the rows come; the procedure runs the same
// statement and makes the same texts of its rows.
#pragma once
#include "platform/db/Dialect.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariantList>

namespace database::history {

// The statement of the eight arguments of sR_Serch_Rent, its values into
// `params`. Its columns are the picker's 29, by position; two of them are
// made into texts after it (below).
QString RentSearchSql(const adodb::Dialect& sql, const QVariantList& args, QVariantList& params);

constexpr int kRentCountColumn = 6;  // the number of items, made ItemCountText
constexpr int kRentInColumn = 19, kRentOutColumn = 20;
constexpr int kRentDaysColumn = 21;  // made RentDaysOut of the two above

// "단품" for one item, else the number of items and "개".
QString ItemCountText(qint64 items);
// Whole days from the dispatch to the return (today while out), at least
// one, and "일"; empty without a dispatch day.
QString RentDaysOut(QStringView inDt, QStringView outDt, const QDate& today);

}  // namespace database::history
