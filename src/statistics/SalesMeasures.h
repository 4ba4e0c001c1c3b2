// The sales measures that every statistics window shows: one query over the
// rental orders and their payments, per group member or time bucket, with
// each order counted once; beside it the goods-sale and repair revenue, the
// rate, the totals formulas and the summary panels.
//
// Counting once: an order has one home row, which takes its own measures
// (count, amounts, owed, VAT, rental types, other charges) and its payments,
// unless the row is a payment's own (method, fee type, or a month or day of
// the settlement and paid-date bases): then each payment's sums go to its
// row. The home row is the leading item's member for the goods keys, the
// first payment row within the period for the payment keys and buckets, and
// the order's own key otherwise. The goods-name key keeps the amount and the
// VAT per line.
#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

namespace statistics {

// The row column: the ten group keys in gType order, then the time buckets.
enum class RowKey {
  Branch = 0,
  GoodsName,
  Category,
  Staff,
  Customer,
  CustomerClass,
  PaidMethod,
  FeeType,
  Serial,
  Guarantor,
  Month,
  Day,
  Hour,  // the hour of the rental start or return, "00" to "23", within the period
  Year,
};

enum class DateBasis { RentStart, Return, Settlement, PaidDate, Reservation };

struct MeasureQuery {
  RowKey key = RowKey::Branch;
  DateBasis basis = DateBasis::Return;
  QDate from, to;        // the period, half-open: [from, to)
  qint64 agentCd = 0;    // the user's branch; 0 all branches
  QString category;      // "G" and nine digits: orders with a line in it; empty for all
  QString search;        // the member list's search text, literal
  QString memberCategory;  // the member list's category (goods keys)
  // Narrower periods of the period windows, within [from, to):
  QList<QDate> days;     // only these days of the basis date (none: every day)
  int hour = -1;         // 0-23: only this hour of the rental start or return
  int weekday = -1;      // 1 Sunday .. 7 Saturday: only this weekday of the basis date
  std::optional<qint64> branchTab;  // the window's branch tab; 0 the head office
  // Read every order and payment even where the sales sums would serve (the
  // sums' own check).
  bool fromOrders = false;
};

// The orders behind one figure: the figure's scope and, for a group row, its
// member. The member is the order's home row (the leading item's for the
// goods keys, the serial by its GoodCd, the staff member of the basis), so
// the orders listed are exactly the ones the row counts.
struct OrderCondition {
  MeasureQuery scope;
  enum class Member { Any, Key, Unassigned } member = Member::Any;
  QString memberKey;       // Key: the grid's key of the row
  QStringList listedKeys;  // Unassigned: the keys of every listed row
  QString goodCd;          // orders with a line of this item (the goods editor)
};

// "A.RStatus ... AND ...": the condition on RentOrder A, with its leading
// item as G (Good_Sub on A.RGoodCd) and its customer as CC joined, every
// value bound. The statistics query builds its own conditions with it.
QString OrderConditionSql(const OrderCondition& c, QVariantList& params);

// The measures in the order of the query's columns after the row column.
enum Measure {
  TotalCnt,
  TotalAmt,
  TotalPayAmt,
  TotalDelayAmt,
  TotalVatAmt,
  SgCheckCnt0,
  SgCheckAmt0 = SgCheckCnt0 + 5,
  AddAmt0 = SgCheckAmt0 + 5,
  TotalRentAmt = AddAmt0 + 6,
  RateAmt,
  OverMoneyAmt,
  TotalBackAmt,
  TPaidAmt9,
  TEtcAmt,
  kMeasureCount
};
QString MeasureAlias(int measure);

using MeasureValues = std::array<qint64, kMeasureCount>;

inline void AddMeasures(MeasureValues& to, const MeasureValues& v) {
  for (int m = 0; m < kMeasureCount; ++m) to[m] += v[m];
}

struct MeasureRow {
  QString key;  // the member's key as the grid keeps it; "" for no member
  MeasureValues v{};
};

struct SalesFigures {
  QList<MeasureRow> rows;  // one per key, in the order the query gave them
  qint64 goodCnt = 0;      // goods in status "0", all branches
  int queryRows = 0;       // rows of the statistics query
};

// Whether the query reads the day sums (SalesDaySums) rather than every
// order: the time buckets under every basis but the reservation date, with
// no narrower filter than the period and the branch.
bool ReadsDaySums(const MeasureQuery& q);
// The statistics query and its values.
QString SalesMeasuresSql(const MeasureQuery& q, QVariantList& params);
// Runs it on the open tenant connection; false when it failed (reported).
bool LoadSalesMeasures(const MeasureQuery& q, SalesFigures& out);

// "FROM RentOrder A ... WHERE ...": the orders the query counts, for member
// lists made of the members with figures.
QString OrderScopeSql(const MeasureQuery& q, QVariantList& params);

struct Revenue {
  qint64 saleCnt = 0, saleAmt = 0, repairCnt = 0, repairAmt = 0;
};
// Goods-sale and repair revenue of the period (its days and weekday too) in
// the branch tab and the user's branch scope,
// by branch key ("" the head office) under the branch key, by bucket under
// the time keys, else all under "". A cancelled repair case is none. False
// when a query failed (reported); what was read stays in `out`.
bool LoadRevenue(const MeasureQuery& q, QHash<QString, Revenue>& out);

// The grid's key of a guarantor row: the name and the customer.
QString GuarantorKey(const QString& name, const QString& custCd);
// The rate "출고율": TotalCnt of GoodCnt in per cent, to one decimal, shown
// "33.30%"; empty when there are no goods.
QString RateText(qint64 totalCnt, qint64 goodCnt);
// "A" for column 1 ... "AI" for 35.
QString ColumnLetter(int col);
// "SUM(D1:D9)": column `col` over data rows 1 to `lastDataRow`.
QString TotalsFormula(int col, int lastDataRow);
// The five panels from the totals row's texts of count, amount, paid, owed
// and VAT.
QStringList PanelTexts(const QString& count, const QString& amount, const QString& paid, const QString& owed,
                       const QString& vat);

}  // namespace statistics
