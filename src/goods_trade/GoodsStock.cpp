#include "goods_trade/GoodsStock.h"

#include "core/ModfuncModule.h"

namespace goodsstock {

QString StockTotalSql(const QString& alias) {
  return QStringLiteral("(CASE WHEN %1VatType = '2' THEN COALESCE(%1SAmt, 0) "
                        "ELSE COALESCE(%1SAmt, 0) + COALESCE(%1SVat, 0) END)")
      .arg(alias);
}

qint64 StockTotal(qint64 amount, qint64 vat, int vatMode) {
  return vatMode == kStockVatIncluded ? amount : amount + vat;
}

qint64 StockVat(qint64 amount, int vatMode) {
  if (vatMode == kStockVatOnTop) return VatOnTop(amount);
  if (vatMode == kStockVatIncluded) {
    qint64 net = 0, vat = 0;
    SplitVatIncluded(amount, net, vat);
    return vat;
  }
  return 0;
}

}  // namespace goodsstock

#include "core/DBConnect.h"
#include "database/RentPeriod.h"

#include <QStringList>

namespace goodsstock {

namespace {

// The names that the search can match, joined to the movements s.
const char* const kStockSearchColumns[] = {"p.SpNm", "c.CorpNm", "s.Remark"};
const char* const kStockSearchJoins[] = {" LEFT JOIN Good_Supply p ON p.SupplyID = s.StockCd",
                                         " LEFT JOIN Company c ON c.CorpCd = s.S_CustCd", ""};

// The search field of the filter, -1 when it searches nothing.
int StockSearchField(const StockListFilter& f) {
  return !f.text.trimmed().isEmpty() && f.field >= 0 && f.field <= 2 ? f.field : -1;
}

// " WHERE ..." of the filter (empty when it sets none), its values added to `params`.
QString StockListWhere(const StockListFilter& f, QVariantList* params) {
  QStringList conds;
  const QString text = f.text.trimmed();
  if (StockSearchField(f) >= 0) {
    conds << DBDialect().Like(QString::fromLatin1(kStockSearchColumns[f.field]));
    *params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  if (f.tab == 1) conds << QStringLiteral("s.InOut = '0'");
  else if (f.tab == 2) conds << QStringLiteral("s.InOut = '1'");
  switch (f.days) {
    case 1:
    case 2:
      conds << (f.days == 1 ? QStringLiteral("s.InOut = '0'") : QStringLiteral("s.InOut = '1'"));
      rentperiod::AddDayRange(conds, *params, QStringLiteral("s.StockDt"), f.first, f.last);
      break;
    case 3: rentperiod::AddDayRange(conds, *params, QStringLiteral("s.RegDt"), f.first, f.last); break;
    case 4: rentperiod::AddDayRange(conds, *params, QStringLiteral("s.EditDt"), f.first, f.last); break;
    default: break;
  }
  for (qint64 agent : {f.agent, f.ownAgent})
    if (agent != 0) {
      conds << QStringLiteral("s.AgentCd = ?");
      *params << agent;
    }
  return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

}  // namespace

QString StockListSql(const StockListFilter& f, QVariantList* params) {
  return QStringLiteral(
                    "SELECT s.SKey, CASE WHEN s.InOut = '0' THEN '입고' ELSE '출고' END AS Kind, s.StockDt, p.SpNm, "
                    "NULL AS Blank, c.CorpNm, s.SUnit, s.SCnt, s.SAmt, s.SVat, %1 AS Total, "
                    "CASE WHEN s.AgentCd IS NULL THEN '본사' ELSE g.AgentNm END AS AgentNm, s.Remark, a.AdminNm, "
                    "s.RegDt, u.AdminNm AS UpdateAdminNm, s.EditDt")
                    .arg(StockTotalSql(QStringLiteral("s."))) +
                QStringLiteral(" FROM Good_Stock s") + QLatin1String(kStockSearchJoins[0]) +
                QLatin1String(kStockSearchJoins[1]) +
                QStringLiteral(" LEFT JOIN Agent g ON g.AgentCd = s.AgentCd LEFT JOIN Admin a ON a.AdminCd = s.AdminCd "
                               "LEFT JOIN Admin u ON u.AdminCd = s.UpdateAdminCd") +
                StockListWhere(f, params) + QStringLiteral(" ORDER BY s.StockDt DESC, s.SKey DESC");
}

QString StockListCountsSql(const StockListFilter& f, QVariantList* params) {
  // A row is a receipt or else an issue, as the list's kind column shows it.
  // A name is joined only for a search in it: the counters read every row.
  const int field = StockSearchField(f);
  const QString total = StockTotalSql(QStringLiteral("s."));
  return QStringLiteral(
             "SELECT COUNT(CASE WHEN s.InOut = '0' THEN 1 END) AS StockInCnt, "
             "COUNT(CASE WHEN s.InOut = '0' THEN NULL ELSE 1 END) AS StockOutCnt, "
             "COALESCE(SUM(CASE WHEN s.InOut = '0' THEN %1 END), 0) AS StockInAmt, "
             "COALESCE(SUM(CASE WHEN s.InOut = '0' THEN NULL ELSE %1 END), 0) AS StockOutAmt")
             .arg(total) +
         QStringLiteral(" FROM Good_Stock s") + QLatin1String(field >= 0 ? kStockSearchJoins[field] : "") +
         StockListWhere(f, params);
}

}  // namespace goodsstock
