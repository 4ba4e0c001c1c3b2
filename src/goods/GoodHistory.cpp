/*
 * Builds the SQL text and the bound values for four kinds of history of one item, without running
 * anything. Each kind is a row of kKinds holding the pieces of its statement, and HistoryQuery
 * joins them in a fixed order: select, further conditions, optional period, sort order. The values
 * are added in the same order as their placeholders.
 */
#include "goods/GoodHistory.h"

namespace goodhistory {

namespace {

// The pieces are joined as they stand: `select` has to end in its WHERE test with the one
// placeholder for the item, and the pieces after it need their own leading space and, for
// conditions, "AND".
struct KindSql {
  const char* select;   // SELECT ... FROM ... up to the item's key test
  // Missing amounts count as 0 in the balances. In the last kind a total of 150 with 100 paid and
  // 20 refunded leaves 150 - (100 - 20) = 70.
  const char* dateCol;  // the column the period bounds
  const char* tail;     // further conditions
  const char* order;
};

// Unknown names and branches read as empty text; a NULL branch is the head office.
const KindSql kKinds[] = {
    {"SELECT A.ASKey, func_GetSysCodeName('25', A.ASStatus) AS ASStatusNm, A.S_Dt, C.CustNm, "
     "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = A.S_ReceiptCd), '') AS S_ReceiptNm, A.E_Dt, "
     "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = A.E_ResultCd), '') AS E_ResultNm, "
     "CASE WHEN A.E_AgentCd IS NULL THEN '본사' "
     "ELSE COALESCE((SELECT AgentNm FROM Agent WHERE AgentCd = A.E_AgentCd), '') END AS E_AgentNm, "
     "A.ResultAmt, A.PaidAmt, COALESCE(A.ResultAmt, 0) - COALESCE(A.PaidAmt, 0) AS DelayAmt "
     "FROM Good_AS AS A LEFT JOIN Customer AS C ON C.CustCd = A.CustCd WHERE A.GoodCd = ?",
     "A.S_Dt", "", " ORDER BY A.S_Dt DESC, A.ASKey DESC"},
    {"SELECT S.RpID, S.RpSDt, (SELECT SpNm FROM Good_Supply WHERE SupplyID = S.SupplyID) AS SupplyNm, S.RpCycle, "
     "S.RpEDt, S.RpAmt, S.Remark FROM Good_Service AS S WHERE S.GoodCd = ?",
     "S.RpSDt", "", " ORDER BY S.RSeq, S.RpSDt DESC, S.RpID DESC"},
    {"SELECT H.HarSubCd, H.PaidDt, (SELECT CorpNm FROM Company WHERE CorpCd = M.HarCorpCd) AS CorpNm, "
     "(SELECT Value1 FROM BasicCode WHERE BasicCd = H.PaidCd) AS PaidNm, H.PaidCount, H.PaidAmt, "
     "CASE WHEN M.AgentCd IS NULL THEN '본사' "
     "ELSE COALESCE((SELECT AgentNm FROM Agent WHERE AgentCd = M.AgentCd), '') END AS AgentNm, "
     "H.Remark, H.HarMstCd FROM Good_HarSub AS H INNER JOIN Good_HarMst AS M ON M.HarMstCd = H.HarMstCd "
     "WHERE M.GoodCd = ?",
     "H.PaidDt", "", " ORDER BY H.PaidDt DESC, H.HarSubCd DESC"},
    // Paid counts payments ('0') less refunds ('2'); unpaid bills ('1') count for nothing.
    {"SELECT R.RentKey, func_GetSysCodeName('11', R.RStatus) AS RStatusNm, "
     "COALESCE(R.S_Dt, '') || '~' || COALESCE(R.E_Dt, '') AS RentDt, C.CustNm, R.RentToTalAmt, "
     "COALESCE(R.RentToTalAmt, 0) - COALESCE((SELECT SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt "
     "WHEN P.PayStatus = '2' THEN -P.PaidAmt ELSE 0 END) FROM OrderPayment AS P WHERE P.RentKey = R.RentKey), 0) "
     "AS DelayAmt FROM RentOrderSub AS S INNER JOIN RentOrder AS R ON R.RentKey = S.RentKey "
     "INNER JOIN Customer AS C ON C.CustCd = R.CustCd WHERE S.GoodCd = ?",
     "R.S_Dt", " AND COALESCE(R.RStatus, '') <> '4'",
     " ORDER BY R.S_Dt DESC, R.S_Time DESC, R.S_Min DESC, R.RentKey DESC, S.RSeq"},
};

}  // namespace

// The bounds match the four rows of kKinds, where kind 1 is row 0. A new kind needs both a row and
// a higher bound, or HistoryQuery would refuse it or read past the table.
bool IsKind(int kind) { return kind >= 1 && kind <= 4; }

Query HistoryQuery(int kind, qint64 goodCd, const QDate& from, const QDate& to) {
  Query q;
  // An unknown kind gives a Query with no SQL, which the caller has to expect.
  if (!IsKind(kind)) return q;
  const KindSql& k = kKinds[kind - 1];
  q.sql = QString::fromUtf8(k.select) + QString::fromUtf8(k.tail);
  q.params << goodCd;
  // The period needs both dates; with only one of them valid the whole history is returned.
  if (from.isValid() && to.isValid()) {
    // Before the day after To: a stamp on the To day with a time is still in.
    const QString day = QStringLiteral("substr(%1, 1, 10)").arg(QLatin1String(k.dateCol));
    // The first ten characters are compared as text, which sorts like the date for yyyy-MM-dd.
    // With To on the 31st the bound is the 1st of the next month. A row whose date is NULL passes
    // neither test and drops out once a period is given.
    q.sql += QStringLiteral(" AND ") + day + QStringLiteral(" >= ? AND ") + day + QStringLiteral(" < ?");
    q.params << from.toString(QStringLiteral("yyyy-MM-dd")) << to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
  }
  q.sql += QString::fromUtf8(k.order);
  return q;
}

}  // namespace goodhistory
