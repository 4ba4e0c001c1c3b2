// The goods sales list (sR_Sale) as a statement, for a reader that fills its
// grid as the rows come; the procedure runs the same statement.
#pragma once
#include "platform/db/Dialect.h"

#include <QString>
#include <QVariantList>

namespace database::goods_sales {

constexpr int kSaleListArgs = 18;

// The statement of the list's 18 arguments (as sR_Sale takes them), its
// values into `params`: the 26 columns of the list, newest first.
QString SaleListSql(const adodb::Dialect& sql, const QVariantList& args, QVariantList& params);

}  // namespace database::goods_sales
