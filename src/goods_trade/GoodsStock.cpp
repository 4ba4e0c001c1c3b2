/*
 * Works out the total and VAT of a stock movement and builds the two queries behind the stock
 * list, one for its rows and one for its counters. The total rule exists twice, in SQL and in C++,
 * so the two forms must change together. Both queries take their conditions from one helper, which
 * keeps the counters in step with the rows shown. That helper reads the same column table that is
 * handed out for the grid.
 */
#include "goods_trade/GoodsStock.h"

#include "core/ModfuncModule.h"

namespace goodsstock {

// QString::arg fills every %1 with the alias. A NULL VatType falls to the ELSE branch, so its VAT
// is added. With SAmt 1000 and SVat 100 the result is 1000 under '2' and 1100 otherwise.
QString StockTotalSql(const QString& alias) {
  return QStringLiteral("(CASE WHEN %1VatType = '2' THEN COALESCE(%1SAmt, 0) "
                        "ELSE COALESCE(%1SAmt, 0) + COALESCE(%1SVat, 0) END)")
      .arg(alias);
}

qint64 StockTotal(qint64 amount, qint64 vat, int vatMode) {
  return vatMode == kStockVatIncluded ? amount : amount + vat;
}

qint64 StockVat(qint64 amount, int vatMode) {
  // On top, the VAT is worked out from the amount as a net price. When included, it is split back
  // out of the amount and the net part is dropped.
  if (vatMode == kStockVatOnTop) return VatOnTop(amount);
  if (vatMode == kStockVatIncluded) {
    qint64 net = 0, vat = 0;
    SplitVatIncluded(amount, net, vat);
    return vat;
  }
  // Any code other than the two above ends here, so an unknown mode carries no VAT.
  return 0;
}

}  // namespace goodsstock

#include "platform/grid/Spread.h"

namespace goodsstock {

namespace {

namespace lc = listcolumns;
// The date kinds of a receipt or an issue by its day, after the box's title.
constexpr int kStockDaysIn = 1;
constexpr int kStockDaysOut = 2;

// Entry order matters, because the first two DateKind entries are the day kinds 1 and 2 above.
// Both filter s.StockDt, so the date alone cannot tell receipts from issues. The two NoColumn
// entries take no place in the grid, so 19 entries give 17 columns.
const lc::Columns kStockListColumns = {
    {"번호", "SKey", 7, lc::Key | lc::Centred | lc::Hidden},
    {"구분", "Kind", 8, lc::Centred, nullptr, Spread::Rgb(255, 255, 214)},
    {"처리일시", "StockDt", 10, lc::Centred, nullptr, Spread::Rgb(247, 252, 241)},
    {"입고일시", nullptr, 0, lc::NoColumn | lc::DateKind, "s.StockDt"},
    {"출고일시", nullptr, 0, lc::NoColumn | lc::DateKind, "s.StockDt"},
    {"품목명", "SpNm", 20, lc::Search, "p.SpNm", Spread::Rgb(248, 240, 213)},
    {"", nullptr, 0, lc::Hidden},
    {"거래처", "CorpNm", 15, lc::Search, "c.CorpNm", Spread::Rgb(228, 234, 244)},
    {"단가", "SUnit", 9, lc::Number},
    {"수량", "SCnt", 9, lc::Number},
    {"금액", "SAmt", 10, lc::Number},
    {"부가세", "SVat", 10, lc::Number},
    {"총금액", "Total", 10, lc::Number, nullptr, Spread::Rgb(248, 240, 213)},
    {"영업소", "AgentNm", 10, lc::Centred},
    {"비고사항", "Remark", 40, lc::Search, "s.Remark"},
    {"등록자", "AdminNm", 8, lc::Centred},
    {"등록일시", "RegDt", 18, lc::Centred | lc::DateKind, "s.RegDt"},
    {"수정자", "UpdateAdminNm", 8},
    {"수정일시", "EditDt", 18, lc::DateKind, "s.EditDt"},
};

// The names that the search can match, joined to the movements s.
const QString kStockNameJoins = QStringLiteral(
    " LEFT JOIN Good_Supply p ON p.SupplyID = s.StockCd LEFT JOIN Company c ON c.CorpCd = s.S_CustCd");

void AddStockListConditions(const StockListFilter& f, listquery::Query& q) {
  listquery::AddSearchConditions(kStockListColumns, f.search, q);
  // The tab and the day kind can each ask for receipts, and one condition serves both.
  if (f.tab == 1 || f.search.dayKind == kStockDaysIn) q.Where(QStringLiteral("s.InOut = '0'"));
  if (f.tab == 2 || f.search.dayKind == kStockDaysOut) q.Where(QStringLiteral("s.InOut = '1'"));
  // The chosen branch and the user's own are separate conditions, so a choice cannot widen what
  // the user's own branch allows. A 0 adds no condition.
  for (qint64 agent : {f.agent, f.ownAgent})
    if (agent != 0) q.Where(QStringLiteral("s.AgentCd = ?"), {agent});
}

}  // namespace

const listcolumns::Columns& StockListColumns() { return kStockListColumns; }

listquery::Query StockListQuery(const StockListFilter& f) {
  // The arg call binds to the first literal alone, before the joins are appended. Left joins keep
  // a movement whose item, partner, branch or admin row is absent.
  listquery::Query q{
      QStringLiteral("SELECT s.SKey, CASE WHEN s.InOut = '0' THEN '입고' ELSE '출고' END AS Kind, s.StockDt, p.SpNm, "
                     "c.CorpNm, s.SUnit, s.SCnt, s.SAmt, s.SVat, %1 AS Total, "
                     "CASE WHEN s.AgentCd IS NULL THEN '본사' ELSE g.AgentNm END AS AgentNm, s.Remark, a.AdminNm, "
                     "s.RegDt, u.AdminNm AS UpdateAdminNm, s.EditDt FROM Good_Stock s")
          .arg(StockTotalSql(QStringLiteral("s."))) +
      kStockNameJoins +
      QStringLiteral(" LEFT JOIN Agent g ON g.AgentCd = s.AgentCd LEFT JOIN Admin a ON a.AdminCd = s.AdminCd "
                     "LEFT JOIN Admin u ON u.AdminCd = s.UpdateAdminCd")};
  AddStockListConditions(f, q);
  // SKey settles the order among movements of the same day.
  q.OrderBy(QStringLiteral("s.StockDt DESC, s.SKey DESC"));
  return q;
}

listquery::Query StockListCountsQuery(const StockListFilter& f) {
  // A row is a receipt or else an issue, as the list's kind column shows it.
  // The names are joined only for a text sought: the counters read every row.
  const QString total = StockTotalSql(QStringLiteral("s."));
  // COUNT skips NULL, so each CASE counts its own kind of row. SUM over no rows is NULL, hence the
  // COALESCE to 0. The joins may be left out only while a blank search text adds no condition on p
  // or c.
  listquery::Query q{QStringLiteral("SELECT COUNT(CASE WHEN s.InOut = '0' THEN 1 END) AS StockInCnt, "
                                    "COUNT(CASE WHEN s.InOut = '0' THEN NULL ELSE 1 END) AS StockOutCnt, "
                                    "COALESCE(SUM(CASE WHEN s.InOut = '0' THEN %1 END), 0) AS StockInAmt, "
                                    "COALESCE(SUM(CASE WHEN s.InOut = '0' THEN NULL ELSE %1 END), 0) AS StockOutAmt "
                                    "FROM Good_Stock s")
                         .arg(total) +
                     (f.search.text.trimmed().isEmpty() ? QString() : kStockNameJoins)};
  AddStockListConditions(f, q);
  return q;
}

}  // namespace goodsstock
