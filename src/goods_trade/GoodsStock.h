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

#include <QVariantList>

namespace goodsstock {

// The stock list's conditions: the search field (0 consumable, 1 partner,
// 2 remark) and its text, the tab (0 all, 1 receipts, 2 issues), the date
// criterion (0 none, 1 receipts by day, 2 issues by day, 3 registered,
// 4 edited) with its days "YYYYMMDD", the chosen branch and the user's own
// (0: none).
struct StockListFilter {
  int field = 0;
  QString text;
  int tab = 0;
  int days = 0;
  QString first, last;
  qint64 agent = 0;
  qint64 ownAgent = 0;
};
// The 17 columns of the list, every row, newest day first, with their bound
// values.
QString StockListSql(const StockListFilter& filter, QVariantList* params);
// The four counters over the same rows, in one row: the receipts, the issues,
// the receipts' totals and the issues' totals (StockInCnt, StockOutCnt,
// StockInAmt, StockOutAmt).
QString StockListCountsSql(const StockListFilter& filter, QVariantList* params);

}  // namespace goodsstock
