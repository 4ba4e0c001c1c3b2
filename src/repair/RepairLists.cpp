/*
 * Builds the SQL for repair cases in Good_AS: a filtered case list, one row of counters, and
 * totals grouped by a chosen key. Nothing is executed here; the list comes back as a query object,
 * while the other two functions return text and append their bound values to the caller's list.
 * The column table serves the case list twice, describing the grid's columns and naming the SQL
 * expressions behind the search fields, so it depends on the table aliases A, C and G in that
 * query. A caller's own branch narrows all three results by S_AgentCd, and 0 leaves them
 * unrestricted.
 */
#include "repair/RepairLists.h"

#include "core/DBConnect.h"
#include "database/RentPeriod.h"
#include "platform/grid/Spread.h"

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

namespace lc = listcolumns;
constexpr auto Rgb = &Spread::Rgb;

// The rows up to MailAddr follow the SELECT list of CaseListQuery in order and name, so a column
// added, renamed or moved in one place needs the same change in the other. The NoColumn rows at
// the end have no counterpart in the SELECT.
const lc::Columns kCaseListColumns = {
    {"", "ASKey", 0, lc::Key | lc::Hidden},
    {"", "ASStatus", 0, lc::Hidden},
    {"", "CustCd", 0, lc::Hidden},
    {"접수번호", "ASNo", 12, lc::Centred},
    {"상태", "Badge", 7, lc::Centred},
    {"접수일시", "S_Dt", 10, lc::Centred | lc::DateKind, "A.S_Dt", Rgb(0xF3, 0xF5, 0xF6)},
    {"시간", "S_Time", 5, lc::Centred, nullptr, Rgb(0xF3, 0xF5, 0xF6)},
    {"고객성명", "CustNm", 12, 0, nullptr, Rgb(0xFF, 0xFF, 0xD6)},
    {"사업자명", "CorpNm", 13},
    {"휴대번호", "HPhoneNo", 11, 0, nullptr, Rgb(0xFF, 0xFF, 0xD6)},
    {"상품번호", "GoodMNo", 11, lc::Centred, nullptr, Rgb(0xE8, 0xEC, 0xF3)},
    {"상품명", "GoodNm", 13, 0, nullptr, Rgb(0xE8, 0xEC, 0xF3)},
    {"접수항목", "S_ReceiptNm", 20, 0, nullptr, Rgb(0xFF, 0xFF, 0xD6)},
    {"접수내용", "S_Receipt", 25, 0, nullptr, Rgb(0xFF, 0xFF, 0xD6)},
    {"접수자", "S_SawonNm", 8, lc::Centred},
    {"영업소", "S_AgentNm", 10, lc::Centred},
    {"처리일시", "E_Dt", 10, lc::Centred | lc::DateKind, "A.E_Dt", Rgb(0xF8, 0xF0, 0xD5)},
    {"시간", "E_Time", 5, lc::Centred, nullptr, Rgb(0xF8, 0xF0, 0xD5)},
    {"처리항목", "E_ResultNm", 25, 0, nullptr, Rgb(0xE8, 0xEC, 0xF3)},
    {"처리내용", "E_Result", 30, 0, nullptr, Rgb(0xE8, 0xEC, 0xF3)},
    {"처리자", "E_SawonNm", 8, lc::Centred},
    {"영업소", "E_AgentNm", 10, lc::Centred},
    {"수리비용", "ResultAmt", 9, lc::Number, nullptr, Rgb(0xF7, 0xFC, 0xF1)},
    {"입금금액", "PaidAmt", 9, lc::Number, nullptr, Rgb(0xE4, 0xEA, 0xF4), Rgb(0, 0, 0xFF)},
    {"미수금액", "DelayAmt", 9, lc::Number, nullptr, Rgb(0xFD, 0xF1, 0xE3), Rgb(0xFF, 0, 0)},
    {"고객주소", "Address", 30},
    {"비고사항", "Remark", 15},
    {"등록자", "AdminNm", 9, lc::Centred},
    {"등록일시", "RegDt", 18, lc::DateKind, "A.RegDt"},
    {"수정자", "UpdateAdminNm", 9, lc::Centred},
    {"수정일시", "EditDt", 18, lc::DateKind, "A.EditDt"},
    {"", "MailAddr", 0, lc::Hidden},
    // The search fields, in the box's order.
    {"고객성명", nullptr, 0, lc::Search | lc::NoColumn, "C.CustNm"},
    {"사업자명", nullptr, 0, lc::Search | lc::NoColumn, "C.CorpNm"},
    {"상품명", nullptr, 0, lc::Search | lc::NoColumn, "G.GoodNm"},
    // Phones are stored with or without hyphens; the customer's two are kept
    // without them beside them.
    {"전화번호", nullptr, 0, lc::Search | lc::NoColumn, "C.TelDigits,C.HPhoneDigits"},
    {"고객주소", nullptr, 0, lc::Search | lc::NoColumn, "C.Address1,C.Address2"},
    {"접수번호", nullptr, 0, lc::Search | lc::NoColumn, "A.ASNo"},
    {"접수내용", nullptr, 0, lc::Search | lc::NoColumn, "A.S_Receipt"},
    {"처리내용", nullptr, 0, lc::Search | lc::NoColumn, "A.E_Result"},
};
// Position of the phone entry among the Search rows alone, counted from 0: customer name 0,
// company name 1, goods name 2, phone 3. Reordering those rows means changing this too, or
// CaseListQuery would strip hyphens from another field's text.
constexpr int kPhoneField = 3;

}  // namespace

const listcolumns::Columns& CaseListColumns() { return kCaseListColumns; }

// Starts from the joined SELECT and adds conditions to it for each part of the filter that is set.
// The left joins keep a case whose customer, goods or code record is missing. A null branch key
// shows as the head office, whereas a key without an Agent record gives a null name.
listquery::Query CaseListQuery(const CaseFilter& f) {
  listquery::Query q{QStringLiteral(
                         "SELECT A.ASKey, A.ASStatus, A.CustCd, A.ASNo, '' AS Badge, A.S_Dt, A.S_Time, C.CustNm, "
                         "C.CorpNm, C.HPhoneNo, G.GoodMNo, G.GoodNm, CASE WHEN A.S_ReceiptCd IS NULL THEN '' ELSE "
                         "RB.Value1 END AS S_ReceiptNm, A.S_Receipt, RS.AdminNm AS S_SawonNm, "
                         "CASE WHEN A.S_AgentCd IS NULL THEN '본사' ELSE RG.AgentNm END AS S_AgentNm, A.E_Dt, A.E_Time, "
                         "CASE WHEN A.E_ResultCd IS NULL THEN '' ELSE EB.Value1 END AS E_ResultNm, A.E_Result, "
                         "ES.AdminNm AS E_SawonNm, CASE WHEN A.E_AgentCd IS NULL THEN '본사' ELSE EG.AgentNm END AS "
                         "E_AgentNm, A.ResultAmt, A.PaidAmt, COALESCE(A.ResultAmt, 0) - COALESCE(A.PaidAmt, 0) AS "
                         "DelayAmt, COALESCE(C.Address1, '') || COALESCE(C.Address2, '') AS Address, A.Remark, "
                         "AR.AdminNm AS AdminNm, A.RegDt, AU.AdminNm AS UpdateAdminNm, A.EditDt, C.MailAddr "
                         "FROM Good_AS A LEFT JOIN Good_Sub G ON G.GoodCd = A.GoodCd LEFT JOIN Customer C ON "
                         "C.CustCd = A.CustCd") +
                     QLatin1String(kRepairNameJoins)};
  // A copy, because the filter is const and the phone search rewrites its text.
  listquery::Search search = f.search;
  if (search.field == kPhoneField) {
    // Only hyphens are ignored; hyphens alone ask for any number.
    QString digits = search.text.trimmed();
    // The stored digit columns hold no hyphens, so the typed text must lose them to match:
    // 010-1234-5678 becomes 01012345678. Other characters inside the text stay.
    digits.remove(u'-');
    if (digits.isEmpty() && !search.text.trimmed().isEmpty())
      q.Where(QStringLiteral("(C.TelNo IS NOT NULL OR C.HPhoneNo IS NOT NULL)"));
    search.text = digits;
  }
  listquery::AddSearchConditions(kCaseListColumns, search, q);
  // Tabs 1 to 5 stand for statuses '0' to '4', so tab 3 selects '2'. Any other tab adds no status
  // condition.
  if (f.tab >= 1 && f.tab <= 5) q.Where(QStringLiteral("A.ASStatus = ?"), {QString::number(f.tab - 1)});
  if (f.branch.isValid()) q.Where(QStringLiteral("A.S_AgentCd = ?"), {f.branch});
  static const char* const kItemColumns[] = {"A.S_ReceiptCd", "A.E_ResultCd", "A.S_SawonCd", "A.E_SawonCd"};
  // The range check also guards the array index: kind 1 reads entry 0 and kind 4 entry 3. Only the
  // column name is joined into the SQL, and it comes from the fixed list; the chosen item is
  // bound.
  if (f.itemKind >= 1 && f.itemKind <= 4 && f.item.isValid())
    q.Where(QLatin1String(kItemColumns[f.itemKind - 1]) + QStringLiteral(" = ?"), {f.item});
  if (f.ownBranch != 0) q.Where(QStringLiteral("A.S_AgentCd = ?"), {f.ownBranch});
  // The newest receipt first; the key keeps cases of one minute in order.
  q.OrderBy(QStringLiteral("A.S_Dt DESC, A.S_Time DESC, A.ASKey DESC"));
  return q;
}

// Expects today as yyyy-MM-dd, since its first 7 characters are compared as the month and the
// whole as the day. An aggregate without GROUP BY gives one row even for no cases, and COALESCE
// turns the null sums into 0. TPaidCnt counts non-null payments, zero included. An overpaid case
// adds nothing to TDelayAmt: costs of 100 and 100 with 40 and 150 paid give 60.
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
  // The branch placeholder comes last in the text, so its value must follow the four dates.
  if (ownBranch != 0) {
    sql += QStringLiteral(" WHERE S_AgentCd = ?");
    *params << ownBranch;
  }
  return sql;
}

// Groups the cases in an inner query by key, then looks up one name per group, so records sharing
// a name stay separate rows. DelayAmt is the difference of the sums, so an overpaid case offsets
// an unpaid one, unlike in CaseCountersSql. The group with a null key sorts first.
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
  // An out-of-range grouping is clamped: -1 uses the first entry and 9 the last.
  const Variant& v = kVariants[qBound(0, grouping, 4)];
  // The whole year or one month, as days, so that the date's index takes it.
  const int year = period.left(4).toInt();
  // A period shorter than 7 characters, or one whose month part is not a number, gives 0 and so
  // the whole year.
  const int month = period.size() >= 7 ? period.mid(5, 2).toInt() : 0;
  const QDate first(year, month > 0 ? month : 1, 1);
  // Going to the next month and back one day finds the month's length: 2024-02 runs from
  // 2024-02-01 to 2024-02-29, and 2024 alone to 2024-12-31.
  const QDate last = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
  QStringList conds{QStringLiteral("ASStatus NOT IN ('3', '4')")};
  rentperiod::AddDayRange(conds, *params, receiptBasis ? QStringLiteral("S_Dt") : QStringLiteral("E_Dt"),
                          first.toString(QStringLiteral("yyyy-MM-dd")), last.toString(QStringLiteral("yyyy-MM-dd")));
  // Conditions and values must be added in the same order, the day range before the branch,
  // because the placeholders are matched by position.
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
