#include "repair/RepairLists.h"

#include "core/DBConnect.h"
#include "database/RentPeriod.h"
#include "platform/db/Dialect.h"

#include <QDate>
#include <QStringList>

namespace repair {

namespace {

// The names a case shows, each read by a left join on its key (one row at
// most) rather than a sub-query per row: on a year of cases the joins cost
// a fraction of it. No branch is the head office.
const char* const kRepairNameJoins =
    " LEFT JOIN BasicCode RB ON RB.BasicCd = A.S_ReceiptCd LEFT JOIN BasicCode EB ON EB.BasicCd = A.E_ResultCd"
    " LEFT JOIN Admin RS ON RS.AdminCd = A.S_SawonCd LEFT JOIN Admin ES ON ES.AdminCd = A.E_SawonCd"
    " LEFT JOIN Agent RG ON RG.AgentCd = A.S_AgentCd LEFT JOIN Agent EG ON EG.AgentCd = A.E_AgentCd"
    " LEFT JOIN Admin AR ON AR.AdminCd = A.AdminCd LEFT JOIN Admin AU ON AU.AdminCd = A.UpdateAdminCd";

void RepairContains(QStringList* conds, QVariantList* params, const QStringList& exprs, const QString& text) {
  QStringList any;
  for (const QString& e : exprs) {
    any << DBDialect().Like(e);
    *params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  *conds << (any.size() == 1 ? any.first() : u'(' + any.join(QStringLiteral(" OR ")) + u')');
}

}  // namespace

QString CaseListSql(const CaseFilter& f, QVariantList* params) {
  QString sql = QStringLiteral(
                    "SELECT A.ASKey, A.ASStatus, A.CustCd, A.ASNo, '' AS Badge, A.S_Dt, A.S_Time, C.CustNm, C.CorpNm, "
                    "C.HPhoneNo, G.GoodMNo, G.GoodNm, CASE WHEN A.S_ReceiptCd IS NULL THEN '' ELSE RB.Value1 END "
                    "AS S_ReceiptNm, A.S_Receipt, RS.AdminNm AS S_SawonNm, "
                    "CASE WHEN A.S_AgentCd IS NULL THEN '본사' ELSE RG.AgentNm END AS S_AgentNm, A.E_Dt, A.E_Time, "
                    "CASE WHEN A.E_ResultCd IS NULL THEN '' ELSE EB.Value1 END AS E_ResultNm, A.E_Result, "
                    "ES.AdminNm AS E_SawonNm, CASE WHEN A.E_AgentCd IS NULL THEN '본사' ELSE EG.AgentNm END AS E_AgentNm, "
                    "A.ResultAmt, A.PaidAmt, COALESCE(A.ResultAmt, 0) - COALESCE(A.PaidAmt, 0) AS DelayAmt, "
                    "COALESCE(C.Address1, '') || COALESCE(C.Address2, '') AS Address, A.Remark, AR.AdminNm AS AdminNm, "
                    "A.RegDt, AU.AdminNm AS UpdateAdminNm, A.EditDt, C.MailAddr "
                    "FROM Good_AS A LEFT JOIN Good_Sub G ON G.GoodCd = A.GoodCd LEFT JOIN Customer C ON C.CustCd = A.CustCd") +
                QLatin1String(kRepairNameJoins);
  QStringList conds;
  if (!f.text.isEmpty()) {
    switch (f.textField) {
      case 0: RepairContains(&conds, params, {QStringLiteral("C.CustNm")}, f.text); break;
      case 1: RepairContains(&conds, params, {QStringLiteral("C.CorpNm")}, f.text); break;
      case 2: RepairContains(&conds, params, {QStringLiteral("G.GoodNm")}, f.text); break;
      case 3: {
        // Phones are stored with or without hyphens; only hyphens are ignored,
        // and the customer's two are kept without them beside them.
        QString digits = f.text;
        digits.remove(u'-');
        if (digits.isEmpty())
          conds << QStringLiteral("(C.TelNo IS NOT NULL OR C.HPhoneNo IS NOT NULL)");  // hyphens alone: any number
        else
          RepairContains(&conds, params, {QStringLiteral("C.TelDigits"), QStringLiteral("C.HPhoneDigits")}, digits);
        break;
      }
      case 4: RepairContains(&conds, params, {QStringLiteral("C.Address1"), QStringLiteral("C.Address2")}, f.text); break;
      case 5: RepairContains(&conds, params, {QStringLiteral("A.ASNo")}, f.text); break;
      case 6: RepairContains(&conds, params, {QStringLiteral("A.S_Receipt")}, f.text); break;
      case 7: RepairContains(&conds, params, {QStringLiteral("A.E_Result")}, f.text); break;
      default: break;
    }
  }
  static const char* const kDayColumns[] = {"A.S_Dt", "A.E_Dt", "A.RegDt", "A.EditDt"};
  if (f.dayKind >= 1 && f.dayKind <= 4)
    rentperiod::AddDayRange(conds, *params, QLatin1String(kDayColumns[f.dayKind - 1]), f.first, f.last);
  if (f.tab >= 1 && f.tab <= 5) {
    conds << QStringLiteral("A.ASStatus = ?");
    *params << QString::number(f.tab - 1);
  }
  if (f.branch.isValid()) {
    conds << QStringLiteral("A.S_AgentCd = ?");
    *params << f.branch;
  }
  static const char* const kItemColumns[] = {"A.S_ReceiptCd", "A.E_ResultCd", "A.S_SawonCd", "A.E_SawonCd"};
  if (f.itemKind >= 1 && f.itemKind <= 4 && f.item.isValid()) {
    conds << QLatin1String(kItemColumns[f.itemKind - 1]) + QStringLiteral(" = ?");
    *params << f.item;
  }
  if (f.ownBranch != 0) {
    conds << QStringLiteral("A.S_AgentCd = ?");
    *params << f.ownBranch;
  }
  if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  // The newest receipt first; the key keeps cases of one minute in order.
  sql += QStringLiteral(" ORDER BY A.S_Dt DESC, A.S_Time DESC, A.ASKey DESC");
  return sql;
}

QString CaseCountersSql(const QString& today, qint64 ownBranch, QVariantList* params) {
  QString sql = QStringLiteral(
      "SELECT COUNT(*) AS TotalCnt, "
      "COALESCE(SUM(CASE WHEN substr(RegDt, 1, 7) = ? THEN 1 ELSE 0 END), 0) AS MonthCnt, "
      "COALESCE(SUM(CASE WHEN substr(RegDt, 1, 10) = ? THEN 1 ELSE 0 END), 0) AS ToDayCnt, "
      "COALESCE(SUM(CASE WHEN substr(S_Dt, 1, 10) = ? THEN 1 ELSE 0 END), 0) AS ToDayGoCnt, "
      "COALESCE(SUM(CASE WHEN ASStatus = '0' THEN 1 ELSE 0 END), 0) AS ASStatus0, "
      "COALESCE(SUM(CASE WHEN ASStatus = '1' THEN 1 ELSE 0 END), 0) AS ASStatus1, "
      "COALESCE(SUM(CASE WHEN ASStatus = '2' THEN 1 ELSE 0 END), 0) AS ASStatus2, "
      "COALESCE(SUM(CASE WHEN ASStatus = '3' THEN 1 ELSE 0 END), 0) AS ASStatus3, "
      "COALESCE(SUM(CASE WHEN ASStatus = '4' THEN 1 ELSE 0 END), 0) AS ASStatus4, "
      "COALESCE(SUM(CASE WHEN ASStatus = '0' AND substr(S_Dt, 1, 10) < ? THEN 1 ELSE 0 END), 0) AS ToDayNotCnt, "
      "COUNT(PaidAmt) AS TPaidCnt, COALESCE(SUM(PaidAmt), 0) AS TPaidAmt, "
      "COALESCE(SUM(CASE WHEN COALESCE(ResultAmt, 0) > COALESCE(PaidAmt, 0) THEN 1 ELSE 0 END), 0) AS TDelayCnt, "
      "COALESCE(SUM(CASE WHEN COALESCE(ResultAmt, 0) > COALESCE(PaidAmt, 0) "
      "THEN COALESCE(ResultAmt, 0) - COALESCE(PaidAmt, 0) ELSE 0 END), 0) AS TDelayAmt "
      "FROM Good_AS");
  *params << today.left(7) << today << today << today;
  if (ownBranch != 0) {
    sql += QStringLiteral(" WHERE S_AgentCd = ?");
    *params << ownBranch;
  }
  return sql;
}

QString RepairSummarySql(int grouping, bool receiptBasis, const QString& period, qint64 ownBranch,
                         QVariantList* params) {
  struct Variant {
    const char* key;
    const char* name;  // over the group key K
  };
  static const Variant kVariants[] = {
      {"E_AgentCd", "CASE WHEN S.K IS NULL THEN '본사' ELSE (SELECT AgentNm FROM Agent WHERE AgentCd = S.K) END"},
      {"E_SawonCd", "CASE WHEN S.K IS NULL THEN '' ELSE (SELECT AdminNm FROM Admin WHERE AdminCd = S.K) END"},
      {"S_ReceiptCd", "CASE WHEN S.K IS NULL THEN '' ELSE (SELECT Value1 FROM BasicCode WHERE BasicCd = S.K) END"},
      {"CustCd",
       "CASE WHEN S.K IS NULL THEN '' ELSE (SELECT COALESCE(CustNm, '') || CASE WHEN CorpNm IS NULL THEN '' "
       "ELSE ' (' || CorpNm || ')' END FROM Customer WHERE CustCd = S.K) END"},
      {"GoodCd", "CASE WHEN S.K IS NULL THEN '' ELSE (SELECT GoodNm FROM Good_Sub WHERE GoodCd = S.K) END"},
  };
  const Variant& v = kVariants[qBound(0, grouping, 4)];
  // The whole year or one month, as days, so that the date's index takes it.
  const int year = period.left(4).toInt();
  const int month = period.size() >= 7 ? period.mid(5, 2).toInt() : 0;
  const QDate first(year, month > 0 ? month : 1, 1);
  const QDate last = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
  QStringList conds{QStringLiteral("ASStatus NOT IN ('3', '4')")};
  rentperiod::AddDayRange(conds, *params, receiptBasis ? QStringLiteral("S_Dt") : QStringLiteral("E_Dt"),
                          first.toString(QStringLiteral("yyyy-MM-dd")), last.toString(QStringLiteral("yyyy-MM-dd")));
  if (ownBranch != 0) {
    conds << QStringLiteral("S_AgentCd = ?");
    *params << ownBranch;
  }
  // A name from the group's key: a missing record gives an empty name.
  return QStringLiteral(
             "SELECT S.K AS GroupKey, COALESCE(%2, '') AS GroupNm, S.TotalCnt, S.TotalAmt, S.TotalPayAmt, "
             "S.TotalAmt - S.TotalPayAmt AS DelayAmt FROM (SELECT %1 AS K, COUNT(*) AS TotalCnt, "
             "COALESCE(SUM(ResultAmt), 0) AS TotalAmt, COALESCE(SUM(PaidAmt), 0) AS TotalPayAmt FROM Good_AS "
             "WHERE %3 GROUP BY %1) S ORDER BY S.K IS NOT NULL, S.K")
      .arg(QLatin1String(v.key), QString::fromUtf8(v.name), conds.join(QStringLiteral(" AND ")));
}

}  // namespace repair
