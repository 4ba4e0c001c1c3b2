#include "statistics/SalesMeasures.h"

#include "core/DBConnect.h"
#include "core/ListWindow.h"
#include "core/ModfuncModule.h"
#include "database/procedures/customers.h"
#include "platform/db/Dialect.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace statistics {

namespace {

bool SalesByPayment(DateBasis b) { return b == DateBasis::Settlement || b == DateBasis::PaidDate; }
bool SalesIsBucket(RowKey k) { return k == RowKey::Month || k == RowKey::Day || k == RowKey::Year; }
int SalesBucketLength(RowKey k) { return k == RowKey::Day ? 10 : k == RowKey::Year ? 4 : 7; }

// The rows whose sums go to each payment's own row rather than its order's.
bool SalesPaymentOwnsRow(const MeasureQuery& q) {
  return q.key == RowKey::PaidMethod || q.key == RowKey::FeeType || (SalesIsBucket(q.key) && SalesByPayment(q.basis));
}

QString SalesIso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The period as bounds on the basis column: dates, or "YYYYMM" months for
// settlement months (the months that the period touches).
QVariantList SalesBounds(const MeasureQuery& q) {
  if (q.basis == DateBasis::Settlement) {
    const QDate first(q.from.year(), q.from.month(), 1);
    const QDate last = q.to.addDays(-1);
    const QDate after = QDate(last.year(), last.month(), 1).addMonths(1);
    return {first.toString(QStringLiteral("yyyyMM")), after.toString(QStringLiteral("yyyyMM"))};
  }
  return {SalesIso(q.from), SalesIso(q.to)};
}

QString SalesOrderDateColumn(DateBasis b) {
  switch (b) {
    case DateBasis::RentStart: return QStringLiteral("A.S_Dt");
    case DateBasis::Reservation: return QStringLiteral("A.OrderDt");
    default: return QStringLiteral("A.E_Dt");
  }
}

QString SalesPaymentColumn(DateBasis b, const QString& alias) {
  return alias + (b == DateBasis::Settlement ? QStringLiteral(".ReqMonth") : QStringLiteral(".PaidDt"));
}

// The period on a date column: the range, then the days and the weekday
// (settlement months have neither).
QString SalesPeriodOn(const MeasureQuery& q, const QString& col, QVariantList& params) {
  QString sql = QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(col);
  params << SalesBounds(q);
  if (q.basis == DateBasis::Settlement) return sql;
  const QString day = QStringLiteral("substr(%1, 1, 10)").arg(col);
  if (!q.days.isEmpty()) {
    QStringList marks;
    for (const QDate& d : q.days) {
      marks << QStringLiteral("?");
      params << SalesIso(d);
    }
    sql += QStringLiteral(" AND %1 IN (%2)").arg(day, marks.join(QStringLiteral(", ")));
  }
  if (q.weekday >= 1) {
    sql += QStringLiteral(" AND %1 = ?").arg(DBDialect().DayOfWeek(day));
    params << q.weekday;
  }
  return sql;
}

// The payment rows of the period, on alias `p` (nothing under the order-date
// bases, where every payment of a counted order counts).
QString SalesPaymentPeriod(const MeasureQuery& q, const QString& p, QVariantList& params) {
  if (!SalesByPayment(q.basis)) return QString();
  return SalesPeriodOn(q, SalesPaymentColumn(q.basis, p), params);
}

// The first payment row of the order within the period gives the home row of
// the payment keys and buckets: earliest month or paid date, then entry.
QString SalesFirstPayment(const MeasureQuery& q, const QString& column, QVariantList& params) {
  QString order;
  if (SalesByPayment(q.basis)) order = SalesPaymentColumn(q.basis, QStringLiteral("P1")) + QStringLiteral(", ");
  else order = QStringLiteral("CASE WHEN P1.PaidDt IS NULL THEN 1 ELSE 0 END, P1.PaidDt, ");
  QString sql = QStringLiteral("(SELECT %1 FROM OrderPayment P1 WHERE P1.RentKey = A.RentKey").arg(column);
  sql += SalesPaymentPeriod(q, QStringLiteral("P1"), params);
  sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral("P1.OrderPayID LIMIT 1)");
  return sql;
}

// The same for the payment's own date or month: its earliest in the period.
QString SalesFirstPaymentDate(const MeasureQuery& q, QVariantList& params) {
  const QString col = SalesPaymentColumn(q.basis, QStringLiteral("P1"));
  return QStringLiteral("(SELECT MIN(%1) FROM OrderPayment P1 WHERE P1.RentKey = A.RentKey").arg(col) +
         SalesPaymentPeriod(q, QStringLiteral("P1"), params) + u')';
}

// A settlement month "YYYYMM" is its own bucket (made "YYYY-MM" when read),
// and the first four characters its year's.
QString SalesBucketOf(const MeasureQuery& q, const QString& column) {
  if (q.basis == DateBasis::Settlement)
    return q.key == RowKey::Year ? QStringLiteral("substr(%1, 1, 4)").arg(column) : column;
  return QStringLiteral("substr(%1, 1, %2)").arg(column).arg(SalesBucketLength(q.key));
}

// The home key of an order (alias A, its leading item G, its customer CC).
QString SalesHomeKey(const MeasureQuery& q, QVariantList& params) {
  switch (q.key) {
    case RowKey::Branch: return QStringLiteral("NULLIF(A.RAgentCd, 0)");
    case RowKey::GoodsName: return QStringLiteral("G.GoodNm");
    case RowKey::Category: return QStringLiteral("G.MstCd_1");
    case RowKey::Staff:
      // Only the dispatch and the return name a member of staff of their own;
      // under the other bases the staff member is who took the order.
      return q.basis == DateBasis::RentStart ? QStringLiteral("A.InAdminCd")
             : q.basis == DateBasis::Return  ? QStringLiteral("A.OutAdminCd")
                                             : QStringLiteral("A.AdminCd");
    case RowKey::Customer: return QStringLiteral("A.CustCd");
    case RowKey::CustomerClass: return QStringLiteral("CC.CustLevel");
    case RowKey::PaidMethod: return SalesFirstPayment(q, QStringLiteral("P1.PaidType"), params);
    case RowKey::FeeType: return SalesFirstPayment(q, QStringLiteral("P1.PayType"), params);
    case RowKey::Serial: return QStringLiteral("A.RGoodCd");
    case RowKey::Guarantor: return QStringLiteral("A.B_CustNm");
    case RowKey::Hour:
      // Only the rental start and the return have an hour.
      return q.basis == DateBasis::RentStart ? QStringLiteral("A.S_Time") : QStringLiteral("A.E_Time");
    case RowKey::Month:
    case RowKey::Day:
    case RowKey::Year:
      if (SalesByPayment(q.basis))
        return SalesBucketOf(q, SalesFirstPaymentDate(q, params));
      return SalesBucketOf(q, SalesOrderDateColumn(q.basis));
  }
  return QStringLiteral("NULL");
}

// The member list's search and category on the key `key` of one part of the
// query; `itemCategory` is the category of the part's item (goods keys).
QString SalesMemberFilter(const MeasureQuery& q, const QString& key, const QString& itemCategory,
                          QVariantList& params) {
  QString sql;
  const QString text = q.search.trimmed();
  if (!text.isEmpty()) {
    const QString like = adodb::Dialect::LikeEscaped(text);
    auto in = [&](const QString& select, const QString& nameColumn) {
      params << QStringLiteral("%") + like + QStringLiteral("%");
      return QStringLiteral(" AND %1 IN (%2 AND %3)").arg(key, select, DBDialect().Like(nameColumn));
    };
    switch (q.key) {
      case RowKey::Branch:
        // The head office is listed whatever the search.
        params << QStringLiteral("%") + like + QStringLiteral("%");
        sql += QStringLiteral(" AND (%1 IS NULL OR %1 IN (SELECT AgentCd FROM Agent WHERE %2))")
                   .arg(key, DBDialect().Like(QStringLiteral("AgentNm")));
        break;
      case RowKey::GoodsName:
      case RowKey::Guarantor:
        params << QStringLiteral("%") + like + QStringLiteral("%");
        sql += QStringLiteral(" AND ") + DBDialect().Like(key);
        break;
      case RowKey::Category:
        sql += in(QStringLiteral("SELECT MstCd FROM Good_Mst WHERE MstLevel = 1"), QStringLiteral("MstNm"));
        break;
      case RowKey::Staff:
        sql += in(QStringLiteral("SELECT AdminCd FROM Admin WHERE 1 = 1"), QStringLiteral("AdminNm"));
        break;
      case RowKey::Customer:
        sql += in(QStringLiteral("SELECT CustCd FROM Customer WHERE 1 = 1"), QStringLiteral("CustNm"));
        break;
      case RowKey::CustomerClass:
        sql += in(QStringLiteral("SELECT BasicCd FROM BasicCode WHERE BasicType = '15'"), QStringLiteral("Value1"));
        break;
      case RowKey::PaidMethod:
        sql += in(QStringLiteral("SELECT BasicCd FROM BasicCode WHERE BasicType = '03'"), QStringLiteral("Value1"));
        break;
      case RowKey::Serial:
        sql += in(QStringLiteral("SELECT GoodCd FROM Good_Sub WHERE 1 = 1"), QStringLiteral("GoodNm"));
        break;
      default: break;  // fee types and buckets have no search
    }
  }
  if (!q.memberCategory.isEmpty()) {
    if (q.key == RowKey::Category) {
      sql += QStringLiteral(" AND %1 = ?").arg(key);
      params << q.memberCategory;
    } else if (q.key == RowKey::GoodsName || q.key == RowKey::Serial) {
      sql += QStringLiteral(" AND %1 = ?").arg(itemCategory);
      params << q.memberCategory;
    }
  }
  return sql;
}

// The branch tab on a branch column (0 and NULL the head office), in a form
// that the branch indexes serve.
QString SalesBranchTabOn(const MeasureQuery& q, const QString& col, QVariantList& params) {
  if (!q.branchTab) return QString();
  if (*q.branchTab == 0) return QStringLiteral(" AND (%1 IS NULL OR %1 = 0)").arg(col);
  params << *q.branchTab;
  return QStringLiteral(" AND %1 = ?").arg(col);
}

QString SalesStatusFilter(DateBasis b, const QString& col = QStringLiteral("A.RStatus")) {
  return col + (b == DateBasis::Reservation ? QStringLiteral(" IN ('0', '1', '2', '3')")
                                            : QStringLiteral(" IN ('1', '2', '3')"));
}

bool SalesOneBranch(const MeasureQuery& q) { return (q.branchTab && *q.branchTab != 0) || q.agentCd != 0; }

// Buckets by paid date for all branches: the period's payments lead, each
// order joined to them once through its first paid day, instead of every
// order looking up its own payments.
bool SalesPaymentsLead(const MeasureQuery& q) {
  return q.basis == DateBasis::PaidDate && SalesIsBucket(q.key) && !SalesOneBranch(q);
}

// The conditions on the orders: status, period, branch and category.
// `paymentScope` false leaves the period to payments that the query joins.
QString SalesOrderConditions(const MeasureQuery& q, QVariantList& params, bool paymentScope = true) {
  QString sql = SalesStatusFilter(q.basis);
  if (SalesByPayment(q.basis)) {
    // One branch's orders are fewer than the period's payments: each looks up
    // its own; for all branches, the period's payments list the orders.
    if (paymentScope) {
      sql += SalesOneBranch(q)
                 ? QStringLiteral(" AND EXISTS (SELECT 1 FROM OrderPayment P0 WHERE P0.RentKey = A.RentKey")
                 : QStringLiteral(" AND A.RentKey IN (SELECT P0.RentKey FROM OrderPayment P0 WHERE 1 = 1");
      sql += SalesPeriodOn(q, SalesPaymentColumn(q.basis, QStringLiteral("P0")), params) + u')';
    }
  } else {
    sql += SalesPeriodOn(q, SalesOrderDateColumn(q.basis), params);
    if (q.hour >= 0 && (q.basis == DateBasis::RentStart || q.basis == DateBasis::Return)) {
      sql += q.basis == DateBasis::RentStart ? QStringLiteral(" AND A.S_Time = ?") : QStringLiteral(" AND A.E_Time = ?");
      params << QStringLiteral("%1").arg(q.hour, 2, 10, QLatin1Char('0'));
    }
  }
  sql += SalesBranchTabOn(q, QStringLiteral("A.RAgentCd"), params);
  if (q.agentCd != 0) {
    sql += QStringLiteral(" AND A.RAgentCd = ?");
    params << q.agentCd;
  }
  if (!q.category.isEmpty()) {
    sql += QStringLiteral(
        " AND EXISTS (SELECT 1 FROM RentOrderSub S1 JOIN Good_Sub G1 ON G1.GoodCd = S1.GoodCd "
        "WHERE S1.RentKey = A.RentKey AND G1.MstCd_1 = ?)");
    params << q.category;
  }
  return sql;
}

QString SalesCoalesced(const QString& column) { return QStringLiteral("COALESCE(%1, 0)").arg(column); }

// The goods the rate is taken of: those in status "0", every branch.
const QString kSalesGoodCountSql = QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE GoodStatus = '0'");

// The measures that the goods-name key takes from each line rather than
// from the order: the amount, the VAT and the amounts by rental type.
bool SalesMeasureIsPerLine(int m) { return m == TotalAmt || m == TotalVatAmt || (m >= SgCheckAmt0 && m < AddAmt0); }

QString SalesSum(const QString& expr, int measure) {
  return QStringLiteral("CAST(SUM(%1) AS BIGINT) AS %2").arg(expr, MeasureAlias(measure));
}

// The buckets from the day sums (2892): the basis's rows and, under the
// payment bases, the payments by their own day or month. An order paid
// before the period and again within it is held at its first paid day (or
// month), before the period: it is added from its stored figures at its
// first one within the period.
QString SalesDaySumsSql(const MeasureQuery& q, QVariantList& params) {
  const bool settled = q.basis == DateBasis::Settlement;
  auto bucket = [&](const QString& col) { return SalesBucketOf(q, col); };
  auto scope = [&](const QString& alias) {
    QString s = QStringLiteral(" AND ") + SalesStatusFilter(q.basis, alias + QStringLiteral(".RStatus")) +
                SalesBranchTabOn(q, alias + QStringLiteral(".AgentCd"), params);
    if (q.agentCd != 0) {
      s += QStringLiteral(" AND %1.AgentCd = ?").arg(alias);
      params << q.agentCd;
    }
    return s;
  };
  auto sums = [&](const QString& alias, bool payments) {
    QString s;
    for (int m = 0; m < kMeasureCount; ++m) {
      const bool paid = m == TotalPayAmt || m == TotalBackAmt || m == TPaidAmt9 || m == TEtcAmt;
      s += paid && !payments ? QStringLiteral(", 0") : QStringLiteral(", SUM(%1.%2)").arg(alias, MeasureAlias(m));
      s += QStringLiteral(" AS M%1").arg(m);
    }
    return s;
  };
  const QString basis = q.basis == DateBasis::Return      ? QStringLiteral("'E'")
                        : q.basis == DateBasis::RentStart ? QStringLiteral("'S'")
                        : settled                         ? QStringLiteral("'M', 'R'")
                                                          : QStringLiteral("'P', 'Q'");
  const QVariantList bounds = SalesBounds(q);
  QString parts = QStringLiteral("SELECT ") + bucket(QStringLiteral("S.Dt")) + QStringLiteral(" AS K") +
                  sums(QStringLiteral("S"), true) +
                  QStringLiteral(" FROM SalesDaySums S WHERE S.Basis IN (%1) AND S.Dt >= ? AND S.Dt < ?").arg(basis);
  params << bounds;
  parts += scope(QStringLiteral("S")) + QStringLiteral(" GROUP BY ") + bucket(QStringLiteral("S.Dt"));
  if (SalesByPayment(q.basis)) {
    const QString payment = SalesPaymentColumn(q.basis, QStringLiteral("P"));
    const QString first = settled ? QStringLiteral("O.FirstReqMonth") : QStringLiteral("O.FirstPaidDt");
    const QString last = settled ? QStringLiteral("O.LastReqMonth") : QStringLiteral("O.LastPaidDt");
    QString figures;
    for (int m = 0; m < kMeasureCount; ++m) figures += QStringLiteral("O.%1, ").arg(MeasureAlias(m));
    parts += QStringLiteral(" UNION ALL SELECT ") + bucket(QStringLiteral("F.D")) + QStringLiteral(" AS K") +
             sums(QStringLiteral("F"), false) + QStringLiteral(" FROM (SELECT ") + figures +
             QStringLiteral("(SELECT MIN(%1) FROM OrderPayment P WHERE P.RentKey = O.RentKey AND %1 >= ? AND %1 < ?) "
                            "AS D FROM SalesOrderSums O WHERE %2 >= ? AND %3 < ?")
                 .arg(payment, last, first);
    params << bounds << bounds.first() << bounds.first();
    parts += scope(QStringLiteral("O")) + QStringLiteral(") F WHERE F.D IS NOT NULL GROUP BY ") +
             bucket(QStringLiteral("F.D"));
  }
  QString sql = QStringLiteral("SELECT Y.K");
  for (int m = 0; m < kMeasureCount; ++m) sql += QStringLiteral(", ") + SalesSum(QStringLiteral("Y.M%1").arg(m), m);
  return sql + QStringLiteral(", (") + kSalesGoodCountSql + QStringLiteral(") AS GoodCnt FROM (") + parts +
         QStringLiteral(") Y GROUP BY Y.K");
}

}  // namespace

bool ReadsDaySums(const MeasureQuery& q) {
  const bool basis = q.basis != DateBasis::Reservation;
  return !q.fromOrders && SalesIsBucket(q.key) && basis && q.category.isEmpty() && q.days.isEmpty() &&
         q.hour < 0 && q.weekday < 0;
}

QString MeasureAlias(int m) {
  if (m >= SgCheckCnt0 && m < SgCheckAmt0) return QStringLiteral("SgCheckCnt%1").arg(m - SgCheckCnt0);
  if (m >= SgCheckAmt0 && m < AddAmt0) return QStringLiteral("SgCheckAmt%1").arg(m - SgCheckAmt0);
  if (m >= AddAmt0 && m < TotalRentAmt) return QStringLiteral("AddAmt%1").arg(m - AddAmt0);
  switch (m) {
    case TotalCnt: return QStringLiteral("TotalCnt");
    case TotalAmt: return QStringLiteral("TotalAmt");
    case TotalPayAmt: return QStringLiteral("TotalPayAmt");
    case TotalDelayAmt: return QStringLiteral("TotalDelayAmt");
    case TotalVatAmt: return QStringLiteral("TotalVatAmt");
    case TotalRentAmt: return QStringLiteral("TotalRentAmt");
    case RateAmt: return QStringLiteral("RateAmt");
    case OverMoneyAmt: return QStringLiteral("OverMoneyAmt");
    case TotalBackAmt: return QStringLiteral("TotalBackAmt");
    case TPaidAmt9: return QStringLiteral("TPaidAmt9");
    case TEtcAmt: return QStringLiteral("TEtcAmt");
    default: return QString();
  }
}

QString OrderConditionSql(const OrderCondition& c, QVariantList& params) {
  const MeasureQuery& q = c.scope;
  QString sql = SalesOrderConditions(q, params);
  if (!c.goodCd.isEmpty()) {
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM RentOrderSub S2 WHERE S2.RentKey = A.RentKey AND S2.GoodCd = ?)");
    params << c.goodCd.toLongLong();
  }
  if (c.member == OrderCondition::Member::Any) return sql;
  // The home key as the grid's key text, as the measures read it: trimmed,
  // "" for none, the guarantor's with its customer.
  auto keyText = [&]() {
    const QString k = SalesHomeKey(q, params);
    switch (q.key) {
      case RowKey::GoodsName:
      case RowKey::Category: return QStringLiteral("TRIM(COALESCE(%1, ''))").arg(k);
      case RowKey::Guarantor:
        params << QStringLiteral("\t");
        return QStringLiteral("CASE WHEN %1 IS NULL THEN '' ELSE COALESCE(CAST(A.CustCd AS VARCHAR(20)), '') || ? || "
                              "TRIM(%1) END")
            .arg(k);
      default: return QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(40)), '')").arg(k);
    }
  };
  // An empty key is bound as text, never as NULL.
  auto text = [](const QString& k) { return k.isNull() ? QStringLiteral("") : k; };
  if (c.member == OrderCondition::Member::Key) {
    sql += QStringLiteral(" AND ") + keyText() + QStringLiteral(" = ?");
    params << text(c.memberKey);
    // A branch's own orders, also on the column alone, so they are found
    // through the branch's index rather than among every branch's.
    bool number = false;
    const qint64 branch = c.memberKey.toLongLong(&number);
    if (q.key == RowKey::Branch && number && branch != 0) {
      sql += QStringLiteral(" AND A.RAgentCd = ?");
      params << branch;
    }
  } else if (!c.listedKeys.isEmpty()) {
    sql += QStringLiteral(" AND ") + keyText() + QStringLiteral(" NOT IN (") +
           listwindow::ParamMarks(int(c.listedKeys.size())) + u')';
    for (const QString& k : c.listedKeys) params << text(k);
  }
  // The member list's search and category, as the figures had them.
  sql += SalesMemberFilter(q, SalesHomeKey(q, params), QStringLiteral("G.MstCd_1"), params);
  return sql;
}

QString OrderScopeSql(const MeasureQuery& q, QVariantList& params) {
  return QStringLiteral("FROM RentOrder A WHERE ") + SalesOrderConditions(q, params);
}

QString SalesMeasuresSql(const MeasureQuery& q, QVariantList& params) {
  if (ReadsDaySums(q)) return SalesDaySumsSql(q, params);
  const bool goods = q.key == RowKey::GoodsName || q.key == RowKey::Category || q.key == RowKey::Serial;
  const bool perLine = q.key == RowKey::GoodsName;
  const bool guarantor = q.key == RowKey::Guarantor;
  const QString amt = SalesCoalesced(QStringLiteral("A.RentToTalAmt"));
  const bool lead = SalesPaymentsLead(q);
  // Buckets of an order date are grouped by status and date, in the order of
  // the status-and-date index, so that no sort of every order is needed; the
  // final grouping adds the dates into buckets.
  const bool byDate = SalesIsBucket(q.key) && (q.basis == DateBasis::RentStart || q.basis == DateBasis::Return);
  const QString homeKey = byDate ? QStringLiteral("MIN(X.K)") : QStringLiteral("X.K");
  const QString homeGroup = byDate ? QStringLiteral("X.KS, X.KD") : QStringLiteral("X.K");
  // Under the order-date bases every payment of a counted order counts at
  // the order's row: its figures and payment sums are read as the sales sums
  // keep them (SalesOrderSums), unless the row is a payment's own.
  const bool stored = !q.fromOrders && !SalesByPayment(q.basis) && q.key != RowKey::PaidMethod &&
                      q.key != RowKey::FeeType;

  // The orders counted, one row each (alias X), with their home key K and,
  // when `figures`, their own figures: owed by the one rule, VAT by the core
  // helpers' rule. Each part reads them afresh: a shared table of them
  // would be written out first.
  auto orders = [&](bool withKey, bool figures) {
    QString o = QStringLiteral("(SELECT A.RentKey");
    if (withKey)
      o += QStringLiteral(", ") + (lead ? SalesBucketOf(q, QStringLiteral("F.D")) : SalesHomeKey(q, params)) +
           QStringLiteral(" AS K");
    if (guarantor) o += QStringLiteral(", A.CustCd AS K2");
    if (byDate && withKey) o += QStringLiteral(", A.RStatus AS KS, %1 AS KD").arg(SalesOrderDateColumn(q.basis));
    if (goods) o += QStringLiteral(", G.MstCd_1 AS KCat");
    if (figures && stored) {
      for (int m = 0; m < kMeasureCount; ++m) o += QStringLiteral(", O.%1 AS S%2").arg(MeasureAlias(m)).arg(m);
    } else if (figures) {
      o += QStringLiteral(", A.RType, %1 AS Amt, ").arg(amt);
      o += QStringLiteral("CASE A.RTaxType WHEN '1' THEN %1 WHEN '2' THEN %2 ELSE 0 END AS Vat, ")
               .arg(VatOnTopSql(amt), VatIncludedSql(amt));
      o += database::customers::OrderOwedSql(QStringLiteral("A")) + QStringLiteral(" AS Owed, ");
      for (int i = 0; i < 6; ++i)
        o += QStringLiteral("CASE WHEN A.OrderAddChk%1 = '1' THEN COALESCE(A.OrderAddAmt%1, 0) ELSE 0 END AS Add%1, ")
                 .arg(i);
      o += QStringLiteral("COALESCE(A.RentAmt, 0) AS Rent, COALESCE(A.RateAmt, 0) AS Rate, "
                          "COALESCE(A.OverMoney, 0) AS Over");
    }
    QString where = QStringLiteral(" WHERE ");
    if (lead && withKey) {
      // Each order at its first paid day of the period.
      o += QStringLiteral(" FROM (SELECT P0.RentKey, MIN(P0.PaidDt) AS D FROM OrderPayment P0 WHERE 1 = 1") +
           SalesPeriodOn(q, QStringLiteral("P0.PaidDt"), params) +
           QStringLiteral(" GROUP BY P0.RentKey) F CROSS JOIN RentOrder A");
      where += QStringLiteral("A.RentKey = F.RentKey AND ");
    } else {
      o += QStringLiteral(" FROM RentOrder A");
      if (figures && stored) o += QStringLiteral(" JOIN SalesOrderSums O ON O.RentKey = A.RentKey");
    }
    if (goods) o += QStringLiteral(" LEFT JOIN Good_Sub G ON G.GoodCd = A.RGoodCd");
    if (q.key == RowKey::CustomerClass && withKey)
      o += QStringLiteral(" LEFT JOIN Customer CC ON CC.CustCd = A.CustCd");
    o += where + SalesOrderConditions(q, params, !lead) + QStringLiteral(") X");
    return o;
  };

  const QString keys = guarantor ? QStringLiteral("K, K2") : QStringLiteral("K");
  // Each part is summed by its own key first, so that the final grouping
  // adds a few rows per member, not every order, payment and line.
  auto columns = [&](const QString& key, const QString& key2, const std::array<QString, kMeasureCount>& v) {
    QString s = QStringLiteral("SELECT ") + key + QStringLiteral(" AS K");
    if (guarantor) s += QStringLiteral(", ") + key2 + QStringLiteral(" AS K2");
    for (int m = 0; m < kMeasureCount; ++m)
      s += (v[m].isEmpty() ? QStringLiteral(", 0") : QStringLiteral(", SUM(") + v[m] + u')') +
           QStringLiteral(" AS M%1").arg(m);
    return s;
  };
  auto groupBy = [&](const QString& key) {
    return QStringLiteral(" GROUP BY ") + key + (guarantor ? QStringLiteral(", X.K2") : QString());
  };

  // The orders' own measures, at their home rows.
  std::array<QString, kMeasureCount> own;
  own[TotalCnt] = QStringLiteral("1");
  own[TotalDelayAmt] = QStringLiteral("X.Owed");
  if (!perLine) {
    own[TotalAmt] = QStringLiteral("X.Amt");
    own[TotalVatAmt] = QStringLiteral("X.Vat");
  }
  for (int t = 0; t < 5; ++t) {
    own[SgCheckCnt0 + t] = QStringLiteral("CASE WHEN X.RType = '%1' THEN 1 ELSE 0 END").arg(t);
    if (!perLine) own[SgCheckAmt0 + t] = QStringLiteral("CASE WHEN X.RType = '%1' THEN X.Amt ELSE 0 END").arg(t);
  }
  for (int i = 0; i < 6; ++i) own[AddAmt0 + i] = QStringLiteral("X.Add%1").arg(i);
  own[TotalRentAmt] = QStringLiteral("X.Rent - X.Rate");
  own[RateAmt] = QStringLiteral("X.Rate");
  own[OverMoneyAmt] = QStringLiteral("X.Over");
  if (stored)
    for (int m = 0; m < kMeasureCount; ++m)
      own[m] = perLine && SalesMeasureIsPerLine(m)
                   ? QString()
                   : QStringLiteral("X.S%1").arg(m);
  // The payments: at their order's home row, summed by order and joined to
  // it once; or each at its own row.
  std::array<QString, kMeasureCount> paid;
  paid[TotalPayAmt] = QStringLiteral("CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END");
  paid[TotalBackAmt] = QStringLiteral("CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END");
  paid[TPaidAmt9] = QStringLiteral("CASE WHEN P.PayStatus = '0' AND P.PayType = 9 THEN P.PaidAmt ELSE 0 END");
  paid[TEtcAmt] = QStringLiteral("CASE WHEN P.PayStatus = '0' AND P.PayType BETWEEN 3 AND 7 THEN P.PaidAmt ELSE 0 END");
  QString payKey = QStringLiteral("X.K");
  if (q.key == RowKey::PaidMethod) payKey = QStringLiteral("P.PaidType");
  else if (q.key == RowKey::FeeType) payKey = QStringLiteral("P.PayType");
  else if (SalesPaymentOwnsRow(q)) payKey = SalesBucketOf(q, SalesPaymentColumn(q.basis, QStringLiteral("P")));
  const bool atHome = payKey == QLatin1String("X.K");
  // Periods by an order date: each order's payments joined to it through the
  // key index and summed at its row, rather than grouped by order first.
  const bool joinedAtHome = !stored && atHome && (SalesIsBucket(q.key) || q.key == RowKey::Hour);
  const bool grouped = !stored && atHome && !joinedAtHome;
  if (grouped)
    for (int m : {TotalPayAmt, TotalBackAmt, TPaidAmt9, TEtcAmt}) own[m] = QStringLiteral("COALESCE(B.M%1, 0)").arg(m);

  QString parts = columns(homeKey, QStringLiteral("X.K2"), own);
  parts += QStringLiteral(" FROM ") + orders(true, true);
  if (grouped) {
    parts += QStringLiteral(" LEFT JOIN (SELECT P.RentKey");
    for (int m : {TotalPayAmt, TotalBackAmt, TPaidAmt9, TEtcAmt})
      parts += QStringLiteral(", SUM(%1) AS M%2").arg(paid[m]).arg(m);
    parts += QStringLiteral(" FROM OrderPayment P WHERE P.PayStatus IN ('0', '2') AND P.RentKey IN (SELECT A.RentKey "
                            "FROM RentOrder A WHERE ") +
             SalesOrderConditions(q, params) + u')';
    parts += SalesPaymentPeriod(q, QStringLiteral("P"), params);
    parts += QStringLiteral(" GROUP BY P.RentKey) B ON B.RentKey = X.RentKey");
  }
  parts += QStringLiteral(" WHERE 1 = 1") + SalesMemberFilter(q, QStringLiteral("X.K"), QStringLiteral("X.KCat"), params) +
           groupBy(homeGroup);
  if (!grouped && !stored) {
    // When the period's payments lead, they are grouped by paid date, in the
    // order of the paid-date index, and the bucket is taken from the date.
    const QString key = atHome ? homeKey : lead ? QStringLiteral("MIN(%1)").arg(payKey) : payKey;
    const QString group = atHome ? homeGroup : lead ? QStringLiteral("P.PaidDt") : payKey;
    parts += QStringLiteral(" UNION ALL ") + columns(key, QStringLiteral("X.K2"), paid);
    parts += lead ? QStringLiteral(" FROM OrderPayment P CROSS JOIN ") + orders(false, false) +
                        QStringLiteral(" WHERE X.RentKey = P.RentKey AND P.PayStatus IN ('0', '2')")
                  : QStringLiteral(" FROM ") + orders(joinedAtHome, false) +
                        QStringLiteral(" JOIN OrderPayment P ON P.RentKey = X.RentKey WHERE P.PayStatus IN ('0', '2')");
    parts += SalesPaymentPeriod(q, QStringLiteral("P"), params);
    parts += SalesMemberFilter(q, payKey, QStringLiteral("X.KCat"), params) + groupBy(group);
  }

  // The goods-name key: each line's amount and VAT at its own goods name,
  // summed by item first.
  if (perLine) {
    std::array<QString, kMeasureCount> line;
    line[TotalAmt] = QStringLiteral("L.Amt");
    line[TotalVatAmt] = QStringLiteral("L.Vat");
    QString byItem = QStringLiteral(
        "(SELECT AA.GoodCd, SUM(COALESCE(AA.GoodAmt, 0)) AS Amt, SUM(COALESCE(AA.GoodVat, 0)) AS Vat");
    for (int t = 0; t < 5; ++t) {
      line[SgCheckAmt0 + t] = QStringLiteral("L.Amt%1").arg(t);
      byItem += QStringLiteral(", SUM(CASE WHEN A.RType = '%1' THEN COALESCE(AA.GoodAmt, 0) ELSE 0 END) AS Amt%1")
                    .arg(t);
    }
    byItem += QStringLiteral(" FROM RentOrder A JOIN RentOrderSub AA ON AA.RentKey = A.RentKey WHERE ") +
              SalesOrderConditions(q, params) + QStringLiteral(" GROUP BY AA.GoodCd) L");
    parts += QStringLiteral(" UNION ALL ") + columns(QStringLiteral("G2.GoodNm"), QString(), line) +
             QStringLiteral(" FROM ") + byItem +
             QStringLiteral(" LEFT JOIN Good_Sub G2 ON G2.GoodCd = L.GoodCd WHERE 1 = 1") +
             SalesMemberFilter(q, QStringLiteral("G2.GoodNm"), QStringLiteral("G2.MstCd_1"), params) +
             QStringLiteral(" GROUP BY G2.GoodNm");
  }

  QString sql = QStringLiteral("SELECT Y.") + keys.split(QStringLiteral(", ")).join(QStringLiteral(", Y."));
  for (int m = 0; m < kMeasureCount; ++m) sql += QStringLiteral(", ") + SalesSum(QStringLiteral("Y.M%1").arg(m), m);
  sql += QStringLiteral(", (") + kSalesGoodCountSql + QStringLiteral(") AS GoodCnt FROM (") + parts +
         QStringLiteral(") Y GROUP BY Y.") + keys.split(QStringLiteral(", ")).join(QStringLiteral(", Y."));
  return sql;
}

namespace {

// The row of a key, appended the first time the key comes.
MeasureValues& RowOfKey(SalesFigures& out, QHash<QString, int>& at, const QString& key) {
  auto it = at.constFind(key);
  if (it == at.cend()) {
    it = at.insert(key, int(out.rows.size()));
    out.rows.append(MeasureRow{key, {}});
  }
  return out.rows[*it].v;
}

// The goods names from the orders' stored figures and their lines, summed
// here rather than grouped by the engine, where grouping sorts: a year's
// orders and lines are 380,000 rows at twice today's data, and their two
// sorts were half of the statement. The same figures as the statement's:
// each order at its leading item's name, each line's amount and VAT at its
// own item's, an item the member filter leaves out counted nowhere, and an
// unknown item (or none) under "" when there is no filter.
bool SumGoodsNames(const MeasureQuery& q, SalesFigures& out) {
  // Summed by item first and named after: a month uses a fifth of the goods,
  // and their names were most of its time when every item's was taken.
  QHash<qint64, int> itemAt;
  std::vector<MeasureValues> itemSums;
  MeasureValues noItem{};
  bool anyNoItem = false;
  auto valuesOf = [&](const adodb::Cursor& r) -> MeasureValues& {
    if (r.IsNull(0)) {
      anyNoItem = true;
      return noItem;
    }
    const qint64 code = r.Int(0);
    auto it = itemAt.constFind(code);
    if (it == itemAt.cend()) {
      it = itemAt.insert(code, int(itemSums.size()));
      itemSums.emplace_back();
    }
    return itemSums[*it];
  };

  // The orders' own measures; their amounts and VAT are the lines'.
  QList<int> own;
  for (int m = 0; m < kMeasureCount; ++m)
    if (!SalesMeasureIsPerLine(m)) own << m;
  QString sql = QStringLiteral("SELECT A.RGoodCd");
  for (int m : own) sql += QStringLiteral(", O.") + MeasureAlias(m);
  QVariantList params;
  sql += QStringLiteral(" FROM RentOrder A JOIN SalesOrderSums O ON O.RentKey = A.RentKey WHERE ") +
         SalesOrderConditions(q, params);
  if (!DBReadRows(sql, params, [&](const adodb::Cursor& r) {
        MeasureValues& v = valuesOf(r);
        for (int i = 0; i < own.size(); ++i) v[own[i]] += r.Int(i + 1);
      }))
    return false;

  params.clear();
  sql = QStringLiteral("SELECT AA.GoodCd, AA.GoodAmt, AA.GoodVat, A.RType FROM RentOrder A "
                       "JOIN RentOrderSub AA ON AA.RentKey = A.RentKey WHERE ") +
        SalesOrderConditions(q, params);
  QString type;
  if (!DBReadRows(sql, params, [&](const adodb::Cursor& r) {
        MeasureValues& v = valuesOf(r);
        const qint64 amount = r.Int(1);
        v[TotalAmt] += amount;
        v[TotalVatAmt] += r.Int(2);
        const QStringView t = r.TextView(3, type);
        if (t.size() == 1 && t[0] >= u'0' && t[0] <= u'4') v[SgCheckAmt0 + (t[0].unicode() - u'0')] += amount;
      }))
    return false;

  // Rows by their trimmed name, as the statement's rows are taken; the
  // statement's own rows were one per name as stored.
  QHash<QString, int> at;
  QSet<QString> storedNames;
  bool storedNone = false;
  auto addTo = [&](const QString& name, const MeasureValues& v) {
    if (name.isNull()) storedNone = true;
    else storedNames.insert(name);
    AddMeasures(RowOfKey(out, at, name.trimmed()), v);
  };
  params.clear();
  const QString filter = SalesMemberFilter(q, QStringLiteral("G.GoodNm"), QStringLiteral("G.MstCd_1"), params);
  if (!itemAt.isEmpty() &&
      !DBReadRows(QStringLiteral("SELECT G.GoodCd, G.GoodNm FROM Good_Sub G WHERE 1 = 1") + filter, params,
                  [&](const adodb::Cursor& r) {
                    const auto it = itemAt.constFind(r.Int(0));
                    if (it == itemAt.cend()) return;
                    addTo(r.IsNull(1) ? QString() : r.Text(1), itemSums[*it]);
                    itemAt.erase(it);
                  }))
    return false;
  // What is left is an unknown item or one the filter leaves out.
  if (filter.isEmpty()) {
    MeasureValues unknown = noItem;
    for (const int i : std::as_const(itemAt)) AddMeasures(unknown, itemSums[i]);
    if (anyNoItem || !itemAt.isEmpty()) addTo(QString(), unknown);
  }

  adodb::Recordset count;
  if (!DBOpenRecordsetInto(count, kSalesGoodCountSql)) return false;
  out.goodCnt = count.Value(0).toLongLong();
  out.queryRows = int(storedNames.size()) + (storedNone ? 1 : 0);
  // The statement's rows came in the order of their names.
  std::sort(out.rows.begin(), out.rows.end(), [](const MeasureRow& a, const MeasureRow& b) { return a.key < b.key; });
  return true;
}

}  // namespace

bool LoadSalesMeasures(const MeasureQuery& q, SalesFigures& out) {
  out = SalesFigures();
  if (q.key == RowKey::GoodsName && !q.fromOrders && !SalesByPayment(q.basis) && DBDialect().GroupsBySorting()) {
    // Its reads see the file as one, as the one statement did.
    DBReadSnapshot snapshot;
    if (!snapshot.Ok()) return false;
    const bool ok = SumGoodsNames(q, out);
    return snapshot.End() && ok;
  }
  QVariantList params;
  const QString sql = SalesMeasuresSql(q, params);
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, sql, params)) return false;
  {
    // Good_Sub is read the same for every row; an empty result still has goods.
    adodb::Recordset goods;
    if (rs.Eof() && DBOpenRecordsetInto(goods, kSalesGoodCountSql))
      out.goodCnt = goods.Value(0).toLongLong();
  }
  QHash<QString, int> at;
  const bool month = q.basis == DateBasis::Settlement && SalesIsBucket(q.key);
  // Read by position: the key (and the guarantor's customer), the measures
  // in their order, GoodCnt.
  const int first = q.key == RowKey::Guarantor ? 2 : 1;
  for (; !rs.Eof(); rs.MoveNext()) {
    ++out.queryRows;
    out.goodCnt = rs.Value(first + kMeasureCount).toLongLong();
    QString key = rs.Text(0).trimmed();
    if (q.key == RowKey::Guarantor && !rs.Value(0).isNull()) key = GuarantorKey(key, rs.Text(1).trimmed());
    if (month && key.size() == 6) key.insert(4, u'-');
    // Keys equal once trimmed are one row.
    MeasureValues& v = RowOfKey(out, at, key);
    for (int m = 0; m < kMeasureCount; ++m) v[m] += rs.Value(first + m).toLongLong();
  }
  return true;
}

bool LoadRevenue(const MeasureQuery& q, QHash<QString, Revenue>& out) {
  out.clear();
  // Sales and repairs have dates, never settlement months.
  MeasureQuery dated = q;
  dated.basis = DateBasis::RentStart;
  auto keyOf = [&](const QString& date, const QString& branch) {
    if (q.key == RowKey::Branch) return QStringLiteral("NULLIF(%1, 0)").arg(branch);
    if (SalesIsBucket(q.key)) return QStringLiteral("substr(%1, 1, %2)").arg(date).arg(SalesBucketLength(q.key));
    return QStringLiteral("''");
  };
  auto read = [&](const QString& table, const QString& date, const QString& branch, const QString& amount,
                  const QString& extra, bool sale) {
    QVariantList params;
    const QString key = keyOf(date, branch);
    QString sql = QStringLiteral("SELECT %1 AS K, COUNT(*) AS TCnt, CAST(COALESCE(SUM(%2), 0) AS BIGINT) AS TAmt "
                                 "FROM %3 WHERE 1 = 1")
                      .arg(key, amount, table) +
                  SalesPeriodOn(dated, date, params) + extra;
    sql += SalesBranchTabOn(q, branch, params);
    if (q.agentCd != 0) {
      sql += QStringLiteral(" AND %1 = ?").arg(branch);
      params << q.agentCd;
    }
    if (key != QLatin1String("''")) sql += QStringLiteral(" GROUP BY ") + key;
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, sql, params)) return false;
    for (; !rs.Eof(); rs.MoveNext()) {
      Revenue& r = out[rs.Text(0).trimmed()];
      (sale ? r.saleCnt : r.repairCnt) += rs.Int(QStringLiteral("TCnt"));
      (sale ? r.saleAmt : r.repairAmt) += rs.Int(QStringLiteral("TAmt"));
    }
    return true;
  };
  const bool sales = read(QStringLiteral("Sale_Mst S"), QStringLiteral("S.SaleDt"), QStringLiteral("S.AgentCd"),
                          QStringLiteral("S.sTotalAmt"), QString(), true);
  const bool repairs = read(QStringLiteral("Good_AS R"), QStringLiteral("R.E_Dt"), QStringLiteral("R.E_AgentCd"),
                            QStringLiteral("R.ResultAmt"), QStringLiteral(" AND R.ASStatus <> '4'"), false);
  return sales && repairs;
}

QString GuarantorKey(const QString& name, const QString& custCd) { return custCd + u'\t' + name; }

QString RateText(qint64 totalCnt, qint64 goodCnt) {
  if (goodCnt == 0) return QString();
  return QString::number(Round1(double(totalCnt) * 100.0 / double(goodCnt)), 'f', 2) + u'%';
}

QString ColumnLetter(int col) {
  QString s;
  for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

QString TotalsFormula(int col, int lastDataRow) {
  const QString c = ColumnLetter(col);
  return QStringLiteral("SUM(%1%2:%1%3)").arg(c).arg(1).arg(lastDataRow);
}

QStringList PanelTexts(const QString& count, const QString& amount, const QString& paid, const QString& owed,
                       const QString& vat) {
  return {QStringLiteral("매출건수 : ") + count + QStringLiteral("건"),
          QStringLiteral("매출금액 : ") + amount + QStringLiteral("원"),
          QStringLiteral("입금금액 : ") + paid + QStringLiteral("원"),
          QStringLiteral("미수금액 : ") + owed + QStringLiteral("원"),
          QStringLiteral("부 가 세 : ") + vat + QStringLiteral("원")};
}

}  // namespace statistics
