// The one total rule of a consumables movement (Good_Stock): the amount under
// "포함" (VatType "2"), whose VAT it already holds; amount + VAT otherwise,
// NULLs counting 0. The editor, the stock list and the stock summary use it.
#pragma once
#include <QString>
#include <QtGlobal>

namespace goodsstock {

// The VAT modes of the stock rows; a stored code outside them loads as none.
constexpr int kStockVatNone = 0;   // "없음"
constexpr int kStockVatOnTop = 1;  // "별도"
constexpr int kStockVatIncluded = 2;  // "포함"

// The total as an SQL expression over the row's columns, qualified by `alias`
// ("s." or empty).
QString StockTotalSql(const QString& alias = QString());
// The same rule for the editor's figures.
qint64 StockTotal(qint64 amount, qint64 vat, int vatMode);
// The VAT of an amount under a mode: 0 for none.
qint64 StockVat(qint64 amount, int vatMode);

}  // namespace goodsstock

#include "core/ListQuery.h"

namespace goodsstock {

// The stock list's conditions: the search bar (the fields consumable,
// partner and remark; the date kinds receipts by day, issues by day,
// registered, edited), the tab (0 all, 1 receipts, 2 issues), the chosen
// branch and the user's own (0: none).
struct StockListFilter {
  listquery::Search search;
  int tab = 0;
  qint64 agent = 0;
  qint64 ownAgent = 0;
};
// The list's 17 grid columns, its search fields and its date kinds.
const listcolumns::Columns& StockListColumns();
// Every row of the list, newest day first.
listquery::Query StockListQuery(const StockListFilter& filter);
// The four counters over the same rows, in one row: the receipts, the issues,
// the receipts' totals and the issues' totals (StockInCnt, StockOutCnt,
// StockInAmt, StockOutAmt).
listquery::Query StockListCountsQuery(const StockListFilter& filter);

}  // namespace goodsstock
