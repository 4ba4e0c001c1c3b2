// Procedures of the customer master: the customer record, its totals and its
// rental and payment histories.
#include "database/procedures/customers.h"

#include "database/Passwords.h"
#include "database/ProcedureHost.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace database::customers {

// IX_RentOrder_Owed_Sums indexes this very expression for the arrears list: a
// change to it goes with a new index.
QString OrderOwedSql(const QString& a) {
  return QStringLiteral(
             "(CASE WHEN %1.RStatus = '4' THEN 0 WHEN %1.RType IN ('1', '2') THEN %1.BilledAmt "
             "ELSE COALESCE(%1.RentToTalAmt, 0) - %1.NetPaidAmt END)")
      .arg(a);
}

QString StoredSumsDisagreeSql(const QString& a) {
  return QStringLiteral(
             "(%1.NetPaidAmt <> %2 OR %1.BilledAmt <> COALESCE((SELECT SUM(P.PaidAmt) FROM OrderPayment P "
             "WHERE P.RentKey = %1.RentKey AND P.PayStatus = '1'), 0))")
      .arg(a, NetPaidSql(QStringLiteral("P.RentKey = %1.RentKey").arg(a)));
}

QString TotalsDisagreeSql(const QString& c) {
  return QStringLiteral(
             "(COALESCE(%1.RENT_CNT, 0) <> (SELECT COUNT(*) FROM RentOrder R WHERE R.CustCd = %1.CustCd "
             "AND R.RStatus <> '4') "
             "OR COALESCE(%1.RENT_AMT, 0) <> COALESCE((SELECT SUM(R.RentToTalAmt) FROM RentOrder R "
             "WHERE R.CustCd = %1.CustCd AND R.RStatus <> '4'), 0) "
             "OR COALESCE(%1.T_DelayAmt, 0) <> COALESCE((SELECT SUM(%2) FROM RentOrder R WHERE R.CustCd = %1.CustCd), 0))")
      .arg(c, OrderOwedSql(QStringLiteral("R")));
}

QString BillableForMonthSql(const QString& a) {
  // Dates are stored "YYYY-MM-DD": their month as "YYYYMM". The rental's
  // payments of the month are one search of IX_OrderPayment_RentKey_Cover;
  // their status is tested as an expression on its entries, since an IN on
  // the index would build a table of the two codes on every run of a bill.
  return QStringLiteral(
             "(%1.RType = '1' AND %1.RStatus = '1' AND COALESCE(%1.RentAmt, 0) > 0 "
             "AND substr(%1.S_Dt, 1, 4) || substr(%1.S_Dt, 6, 2) <= ? "
             "AND (COALESCE(%1.E_Dt, '') = '' OR substr(%1.E_Dt, 1, 4) || substr(%1.E_Dt, 6, 2) >= ?) "
             "AND NOT EXISTS (SELECT 1 FROM OrderPayment B WHERE B.RentKey = %1.RentKey AND B.ReqMonth = ? "
             "AND COALESCE(B.PayStatus, '') IN ('0', '1') AND B.PayType = %2))")
      .arg(a)
      .arg(kBilledFeeType);
}

QString MonthlyBillSql(const QString& a) { return QStringLiteral("COALESCE(%1.RentAmt, 0)").arg(a); }

QString NetPaidSql(const QString& where) {
  return QStringLiteral(
             "COALESCE((SELECT SUM(CASE P.PayStatus WHEN '0' THEN P.PaidAmt WHEN '2' THEN -P.PaidAmt ELSE 0 END) "
             "FROM OrderPayment P WHERE %1), 0)")
      .arg(where);
}

namespace {
// The three totals in one pass over the customer's orders.
QString TotalsSet() {
  return QStringLiteral(
             "(RENT_CNT, RENT_AMT, T_DelayAmt) = (SELECT COUNT(CASE WHEN R.RStatus <> '4' THEN 1 END), "
             "COALESCE(SUM(CASE WHEN R.RStatus <> '4' THEN R.RentToTalAmt END), 0), COALESCE(SUM(%1), 0) "
             "FROM RentOrder R WHERE R.CustCd = Customer.CustCd)")
      .arg(OrderOwedSql(QStringLiteral("R")));
}
}  // namespace

void UpdateCustomerTotals(adodb::Connection& conn, qint64 custCd) { UpdateCustomersTotals(conn, {custCd}); }

void UpdateCustomersTotals(adodb::Connection& conn, QList<qint64> customers) {
  std::sort(customers.begin(), customers.end());
  customers.erase(std::unique(customers.begin(), customers.end()), customers.end());
  customers.removeIf([](qint64 c) { return c <= 0; });
  // The rows are taken before the sums are read. An update that had to wait
  // for another workstation's lock on one would otherwise sum its orders as
  // they stood before that workstation's change, and lose its bill. A bill
  // run sums thousands: a thousand a statement, each customer once.
  constexpr qsizetype kTotalsAtOnce = 1000;
  for (qsizetype i = 0; i < customers.size(); i += kTotalsAtOnce) {
    QVariantList keys;
    for (qint64 c : customers.mid(i, kTotalsAtOnce)) keys << c;
    conn.LockRows(QStringLiteral("Customer"), QStringLiteral("CustCd"), keys);
    conn.Execute(QStringLiteral("UPDATE Customer SET ") + TotalsSet() + QStringLiteral(" WHERE CustCd IN (") +
                     QStringList(keys.size(), QStringLiteral("?")).join(u", ") + u')',
                 keys);
  }
}

void UpdateAllCustomerTotals(adodb::Connection& conn) {
  conn.Execute(QStringLiteral("UPDATE Customer SET ") + TotalsSet());
}

void StampCustomerChange(adodb::Connection& conn, qint64 custCd) {
  // EditDt keeps whole seconds; a stamp always moves it on, also within the
  // second of the one before, so an editor that loaded either sees the change.
  const adodb::ResultData r =
      conn.Query(QStringLiteral("SELECT COALESCE(EditDt, ''), getdate() FROM Customer WHERE CustCd = ?"), {custCd});
  if (r.rows.isEmpty()) return;
  const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  const QDateTime last = QDateTime::fromString(r.rows[0].value(0).toString().trimmed().left(19), format);
  QDateTime stamp = QDateTime::fromString(r.rows[0].value(1).toString().trimmed().left(19), format);
  if (last.isValid() && (!stamp.isValid() || last >= stamp)) stamp = last.addSecs(1);
  conn.Execute(QStringLiteral("UPDATE Customer SET EditDt = ? WHERE CustCd = ?"), {stamp.toString(format), custCd});
}

void GiveCouponBack(adodb::Connection& conn, qint64 custCd) {
  if (conn.Execute(QStringLiteral("UPDATE Customer SET CurCpCnt = CurCpCnt - 1 WHERE CustCd = ? AND CurCpCnt > 0"),
                   {custCd}) > 0)
    StampCustomerChange(conn, custCd);
}

bool FlatRateFeeGiven(const QVariant& payAmt) {
  bool ok = false;
  const qint64 fee = payAmt.toString().remove(u',').trimmed().toLongLong(&ok);
  return ok && fee > 0;
}

bool CouponGiven(const QVariant& coupon) { return !coupon.isNull() && !coupon.toString().trimmed().isEmpty(); }

bool FitsLevel(qint64 level, const QVariant& payAmt, const QVariant& coupon) {
  if (level == kFlatRateLevel) return FlatRateFeeGiven(payAmt);
  if (level == kCouponLevel) return CouponGiven(coupon);
  return true;
}

QString CustomerNumber(qint64 custCd) { return QStringLiteral("C%1").arg(custCd, 6, 10, QLatin1Char('0')); }

}  // namespace database::customers

namespace {

using database::ProcContext;

// "(...)": the search text as it stands in one of `asTyped`, or without its
// dashes in one of `dashless` (not for a text of dashes only, which would
// match every number); the texts are added to `args`.
QString SearchTextMatch(ProcContext& ctx, const QString& text, const QStringList& asTyped,
                        const QStringList& dashless, QVariantList& args) {
  const adodb::Dialect& sql = ctx.Connection().SqlDialect();
  QString digits = text;
  digits.remove(u'-');
  QStringList any;
  for (const QString& column : asTyped) {
    any << sql.Contains(column);
    args << text;
  }
  if (!digits.isEmpty())
    for (const QString& column : dashless) {
      any << sql.Contains(column);
      args << digits;
    }
  return u'(' + any.join(QStringLiteral(" OR ")) + u')';
}

// " AND `column` = ?" with the number `param` holds, unless it is NULL.
void AndEqualsUnlessNull(ProcContext& ctx, const char* param, const char* column, QString& where,
                         QVariantList& args) {
  if (ctx.IsNull(QString::fromLatin1(param))) return;
  where += QStringLiteral(" AND ") + QString::fromLatin1(column) + QStringLiteral(" = ?");
  args << ctx.Int(QString::fromLatin1(param));
}

// The 50 data columns of the editor, in the order of the parameters.
const char* const kDataColumns[] = {
    "CustStatus", "CustType",  "CorpType", "CustNm",     "JuminNo",     "CorpNm",      "RePreNm",  "TelNo",
    "HPhoneNo",   "FaxNo",     "CustLevel", "ZipCode",   "Address1",    "Address2",    "MailAddr", "UpTae",
    "JongMok",    "JoinPath",  "AgentCd",  "BirthDt",    "MarryDt",     "BCustNm",     "BJuminNo", "BTelNo",
    "BHPhoneNo",  "PayDt",     "TaxType",  "TPoint",     "OK_SMS",      "OK_Mail",     "OK_Point", "ConStartDt",
    "ConEndDt",   "Coupon",    "TCpCnt",   "CurCpCnt",   "PayAmt",      "PayHarCnt",   "CurHarCnt", "PayType",
    "BankCd",     "DepositNm", "PayJuminNo", "AccountNo", "C_Card_Year", "C_Card_Month", "LoginID", "LoginPwd",
    "Img_Path",   "Remark"};

const QSet<QString>& NumberColumns() {
  static const QSet<QString> set{"CustLevel", "JoinPath", "AgentCd", "PayDt",     "TPoint", "Coupon",
                                 "TCpCnt",    "CurCpCnt", "PayAmt",  "PayHarCnt", "CurHarCnt", "BankCd"};
  return set;
}

QString ParamName(const char* column) {
  // The postcode travels as @Zipcode.
  return QLatin1String(column) == QLatin1String("ZipCode") ? QStringLiteral("@Zipcode")
                                                           : u'@' + QLatin1String(column);
}

QStringList DataParams() {
  QStringList names;
  for (const char* c : kDataColumns) names << ParamName(c);
  return names;
}

// A number column's value: NULL, or the whole number the text holds.
QVariant NumberArg(ProcContext& ctx, const QString& param, const QString& column) {
  if (ctx.IsNull(param)) return QVariant();
  const QVariant v = ctx.Arg(param);
  bool ok = false;
  const qint64 n = v.toString().trimmed().toLongLong(&ok);
  if (!ok) ctx.Refuse(QStringLiteral("고객정보 저장 : ") + column + QStringLiteral("은(는) 숫자로 입력하여 주십시오."));
  return n;
}

QVariant TextArg(ProcContext& ctx, const QString& param) {
  if (ctx.IsNull(param)) return QVariant();
  return ctx.Arg(param).toString();
}

// The value of one data column as it is written.
QVariant ColumnValue(ProcContext& ctx, const char* column) {
  const QString name = QLatin1String(column);
  const QString param = ParamName(column);
  if (NumberColumns().contains(name)) return NumberArg(ctx, param, name);
  if (name == QLatin1String("LoginPwd")) {
    // A login password is kept only as its hash.
    if (ctx.IsNull(param)) return QVariant();
    return database::HashPassword(ctx.Text(param));
  }
  QVariant v = TextArg(ctx, param);
  // The three flags are never NULL.
  if (!v.isValid() && (name == QLatin1String("OK_SMS") || name == QLatin1String("OK_Mail") ||
                       name == QLatin1String("OK_Point") || name == QLatin1String("CustStatus") ||
                       name == QLatin1String("CustType")))
    v = QStringLiteral("0");
  return v;
}

QVariant StaffArg(ProcContext& ctx, const QString& param) {
  if (ctx.IsNull(param)) return QVariant();
  const qint64 n = ctx.Int(param);
  return n == 0 ? QVariant() : QVariant(n);
}

void RequireName(ProcContext& ctx) {
  if (ctx.Text(QStringLiteral("@CustNm")).trimmed().isEmpty())
    ctx.Refuse(QStringLiteral("고객정보 저장 : 고객성명은(는) 필수항목입니다."));
}

// What still refers to a customer: table, column and the name the refusal uses.
struct CustomerUse {
  const char* table;
  const char* column;
  const char* where;
};
const CustomerUse kCustomerUses[] = {
    {"RentOrder", "CustCd", "대여주문"},       {"OrderPayment", "CustCd", "결제내역"},
    {"TaxMst", "CustCd", "세금계산서"},        {"EstimateMst", "CustCd", "거래명세서"},
    {"QuotationMst", "CustCd", "견적서"},      {"Sale_Mst", "SaleCustCd", "상품판매내역"},
    {"Good_AS", "CustCd", "A/S 접수내역"},
};

}  // namespace

// Inserts a customer; the key comes from the database and is not returned.
PROCEDURE(sI_Customer, DataParams() + QStringList{QStringLiteral("@AdminCd")}) {
  RequireName(ctx);
  QStringList columns;
  QVariantList values;
  for (const char* c : kDataColumns) {
    columns << QLatin1String(c);
    values << ColumnValue(ctx, c);
  }
  columns << QStringLiteral("AdminCd");
  values << StaffArg(ctx, QStringLiteral("@AdminCd"));
  QStringList marks;
  for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  ctx.Exec(QStringLiteral("INSERT INTO Customer (") + columns.join(QStringLiteral(", ")) +
               QStringLiteral(", RegDt) VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(", getdate())"),
           values);
}

// Overwrites a customer. A key that matches no row is refused. The login pair
// is kept when NULL is sent (the editor always sends NULL). With
// @CheckEditDt '1' the row must still carry the @LoadedEditDt the editor read
// ('' for a row never edited): a row changed meanwhile (by another editor, or
// by an order or payment that moved its counters) is not overwritten.
PROCEDURE(sU_Customer, QStringList{QStringLiteral("@CustCd")} + DataParams() +
                           QStringList{QStringLiteral("@UpdateAdminCd"), QStringLiteral("@CheckEditDt"),
                                       QStringLiteral("@LoadedEditDt")}) {
  const qint64 key = ctx.Int(QStringLiteral("@CustCd"));
  const adodb::ResultData row =
      ctx.Query(QStringLiteral("SELECT COALESCE(EditDt, '') FROM Customer WHERE CustCd = ?"), {key});
  if (ctx.IsNull(QStringLiteral("@CustCd")) || row.rows.isEmpty())
    ctx.Refuse(QStringLiteral("고객정보 수정 : 해당 고객정보가 없습니다. 삭제된 고객인지 확인하여 주십시오."));
  if (ctx.Text(QStringLiteral("@CheckEditDt")) == QLatin1String("1") &&
      row.rows.first().value(0).toString().trimmed() != ctx.Text(QStringLiteral("@LoadedEditDt")).trimmed())
    ctx.Refuse(QStringLiteral("고객정보 수정 : 고객정보를 불러온 뒤에 다른 곳에서 고객정보가 변경되었습니다. "
                              "고객정보를 다시 불러온 후 수정하여 주십시오."));
  RequireName(ctx);
  QStringList sets;
  QVariantList values;
  for (const char* c : kDataColumns) {
    const QString name = QLatin1String(c);
    if ((name == QLatin1String("LoginID") || name == QLatin1String("LoginPwd")) && ctx.IsNull(ParamName(c))) continue;
    sets << name + QStringLiteral(" = ?");
    values << ColumnValue(ctx, c);
  }
  sets << QStringLiteral("UpdateAdminCd = ?") << QStringLiteral("EditDt = getdate()");
  values << StaffArg(ctx, QStringLiteral("@UpdateAdminCd")) << key;
  if (ctx.Exec(QStringLiteral("UPDATE Customer SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE CustCd = ?"),
               values) != 1)
    ctx.Refuse(QStringLiteral("고객정보 수정 : 해당 고객정보가 없습니다. 삭제된 고객인지 확인하여 주십시오."));
}

// One customer with the names of its codes and staff, its paid total and its
// remaining points. Never the login password.
PROCEDURE(sGet_Customer, "@CustCd") {
  const qint64 key = ctx.Int(QStringLiteral("@CustCd"));
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT C.CustCd, C.CustNm, C.JuminNo, C.CorpNm, C.RePreNm, C.TelNo, L.Value1 AS CustLevelNm, C.CustLevel, "
          "C.HPhoneNo, C.FaxNo, C.ZipCode, C.Address1, C.Address2, C.MailAddr, C.UpTae, C.JongMok, "
          "J.Value1 AS JoinPathNm, C.JoinPath, C.BirthDt, C.MarryDt, C.BCustNm, C.BJuminNo, C.BTelNo, C.BHPhoneNo, "
          "C.Remark, C.RENT_CNT, C.RENT_AMT, ") +
          database::customers::NetPaidSql(QStringLiteral("P.CustCd = C.CustCd")) +
          QStringLiteral(
              " AS T_PaidAmt, C.T_DelayAmt, C.TPoint, C.UsePoint, COALESCE(C.TPoint, 0) - C.UsePoint AS RePoint, "
              "C.ConStartDt, C.ConEndDt, K.CpNm AS CouponNm, C.Coupon, C.TCpCnt, C.CurCpCnt, C.PayAmt, C.PayHarCnt, "
              "C.CurHarCnt, B.Value1 AS BankNm, C.BankCd, C.DepositNm, C.PayJuminNo, C.AccountNo, C.C_Card_Year, "
              "C.C_Card_Month, C.AgentCd, C.Img_Path, C.CustStatus, C.CustType, C.CorpType, C.TaxType, C.PayDt, "
              "C.PayType, C.OK_SMS, C.OK_Mail, C.OK_Point, C.RegDt, A.AdminNm, C.EditDt, "
              "U.AdminNm AS UpdateAdminNm "
              "FROM Customer C "
              "LEFT JOIN BasicCode L ON L.BasicCd = C.CustLevel "
              "LEFT JOIN BasicCode J ON J.BasicCd = C.JoinPath "
              "LEFT JOIN BasicCode B ON B.BasicCd = C.BankCd "
              "LEFT JOIN BasicCoupon K ON K.CpCd = C.Coupon "
              "LEFT JOIN Admin A ON A.AdminCd = C.AdminCd "
              "LEFT JOIN Admin U ON U.AdminCd = C.UpdateAdminCd "
              "WHERE C.CustCd = ?"),
      {key});
  // The customer number is derived from the key.
  ctx.result.columns.prepend(QStringLiteral("CustNo"));
  for (QVariantList& r : ctx.result.rows) r.prepend(database::customers::CustomerNumber(r.value(0).toLongLong()));
}

// Deletes a customer with its sub-persons and point entries; refused while
// orders, payments or documents refer to it.
PROCEDURE(sD_Customer, "@CustCd") {
  const qint64 key = ctx.Int(QStringLiteral("@CustCd"));
  for (const CustomerUse& use : kCustomerUses) {
    const qint64 n = ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(use.table), QLatin1String(use.column)),
                                {key})
                         .toLongLong();
    if (n > 0)
      ctx.Refuse(QStringLiteral("고객 삭제 : 해당 고객의 ") + QString::fromUtf8(use.where) +
                 QStringLiteral("이(가) ") + QString::number(n) +
                 QStringLiteral("건 있습니다. 삭제 하실수 없습니다. 거래하지 않는 고객은 고객상태를 '탈퇴'로 "
                                "수정하시길 바랍니다."));
  }
  ctx.Exec(QStringLiteral("DELETE FROM CustomerSub WHERE CustCd = ?"), {key});
  ctx.Exec(QStringLiteral("DELETE FROM RentPoint WHERE CustCd = ?"), {key});
  ctx.Exec(QStringLiteral("DELETE FROM Customer WHERE CustCd = ?"), {key});
}

// The rental orders of one customer, the latest start first; an order whose
// item is gone is not listed; DelayAmt is what the order still owes.
PROCEDURE(sR_CustomerRentHistory, "@CustCd") {
  ctx.result = ctx.Query(
      QStringLiteral("SELECT R.RentKey, func_GetSysCodeName('11', R.RStatus) AS RStatus, "
                     "COALESCE(R.S_Dt, '') || '~' || COALESCE(R.E_Dt, '') AS RentDt, D.GoodNm, R.RentToTalAmt, ") +
          database::customers::OrderOwedSql(QStringLiteral("R")) +
          QStringLiteral(" AS DelayAmt FROM RentOrder R "
                         "INNER JOIN Customer B ON B.CustCd = R.CustCd "
                         "INNER JOIN Good_Sub D ON D.GoodCd = R.RGoodCd "
                         "WHERE R.CustCd = ? ORDER BY R.S_Dt DESC, R.S_Time DESC, R.S_Min DESC"),
      {ctx.Int(QStringLiteral("@CustCd"))});
}

// The bills, payments and refunds of one customer, the latest month first.
PROCEDURE(sR_CustomerPayHistory, "@CustCd") {
  ctx.result = ctx.Query(
      QStringLiteral("SELECT P.OrderPayID, substr(P.ReqMonth, 1, 4) || '/' || substr(P.ReqMonth, 5, 2) AS ReqMonthNm, "
                     "CASE P.PayStatus WHEN '0' THEN '입금' WHEN '1' THEN '미수' ELSE '환불' END AS PayStatusNm, "
                     "COALESCE(T.PayTypeNm, '') AS PayTypeNm, P.PaidDt, COALESCE(K.Value1, '') AS PaidTypeNm, "
                     "P.PaidAmt, P.Remark FROM OrderPayment P "
                     "LEFT JOIN BasicPayCode T ON T.PayType = P.PayType "
                     "LEFT JOIN BasicCode K ON K.BasicCd = P.PaidType "
                     "WHERE P.CustCd = ? ORDER BY P.ReqMonth DESC, P.OrderPayID DESC"),
      {ctx.Int(QStringLiteral("@CustCd"))});
}

// The customer search. The text is found as it stands (no wildcards) in the
// name, the business name, the address, or, with or without its dashes, in
// the registration number and the three phone numbers. Withdrawn customers
// are left out; every branch's customers are listed. By name, then key.
// The 33 columns are read by position.
PROCEDURE(sR_Serch_Customer, "@SerchText", "@CustType") {
  const QString text = ctx.Text(QStringLiteral("@SerchText")).trimmed();
  if (text.isEmpty()) {
    ctx.result = ctx.Query(QStringLiteral("SELECT CustCd FROM Customer WHERE 1 = 0"));
    return;
  }
  const QString dashless = QStringLiteral("REPLACE(COALESCE(%1, ''), '-', '')");
  QVariantList args;
  // The two phones are kept without their dashes beside them; the other
  // numbers lose theirs here.
  QString where =
      SearchTextMatch(ctx, text,
                      {QStringLiteral("C.CustNm"), QStringLiteral("COALESCE(C.CorpNm, '')"),
                       QStringLiteral("COALESCE(C.Address1, '') || ' ' || COALESCE(C.Address2, '')")},
                      {dashless.arg(QStringLiteral("C.JuminNo")), QStringLiteral("C.TelDigits"),
                       QStringLiteral("C.HPhoneDigits"), dashless.arg(QStringLiteral("C.FaxNo"))},
                      args) +
      QStringLiteral(" AND C.CustStatus <> '1'");
  AndEqualsUnlessNull(ctx, "@CustType", "C.CustLevel", where, args);
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT C.CustCd, C.CustNm, C.JuminNo, C.CorpNm, C.HPhoneNo, "
          "TRIM(COALESCE(C.Address1, '') || ' ' || COALESCE(C.Address2, '')) AS Addr, L.Value1 AS CustLevelNm, "
          "COALESCE(C.TPoint, 0) - C.UsePoint AS RePoint, C.RENT_CNT, func_GetSysCodeName('14', C.TaxType) AS TaxNm, "
          "K.CpNm, CASE WHEN C.Coupon IS NULL THEN '' ELSE COALESCE(CAST(C.CurCpCnt AS VARCHAR(10)), '0') || '/' || "
          "COALESCE(CAST(C.TCpCnt AS VARCHAR(10)), '0') END AS CpState, "
          "C.CustType, C.CustLevel, C.ZipCode, C.Address1, C.Address2, C.MailAddr, C.BCustNm, C.BTelNo, C.BHPhoneNo, "
          "C.TaxType, C.FaxNo, C.TCpCnt, C.CurCpCnt, K.CpAmt, C.PayAmt, C.RePreNm, C.UpTae, C.JongMok, C.CorpNm AS "
          "CompanyNm, C.Remark, C.TelNo "
          "FROM Customer C LEFT JOIN BasicCode L ON L.BasicCd = C.CustLevel "
          "LEFT JOIN BasicCoupon K ON K.CpCd = C.Coupon WHERE ") +
          where + QStringLiteral(" ORDER BY C.CustNm, C.CustCd"),
      args);
}

// The partner search: the text as it stands in the name, or, with or without
// its dashes, in the business registration number. Stopped partners are left
// out. By name, then key. The 24 columns are read by position.
PROCEDURE(sR_Serch_Company, "@SerchText", "@CorpType") {
  const QString text = ctx.Text(QStringLiteral("@SerchText")).trimmed();
  QVariantList args;
  QString where = SearchTextMatch(ctx, text, {QStringLiteral("C.CorpNm")},
                                  {QStringLiteral("REPLACE(COALESCE(C.OwnRegNo, ''), '-', '')")}, args) +
                  QStringLiteral(" AND C.CorpStatus <> '0'");
  if (text.isEmpty()) where += QStringLiteral(" AND 1 = 0");
  AndEqualsUnlessNull(ctx, "@CorpType", "C.CorpType", where, args);
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT C.CorpCd, C.CorpType, T.Value1 AS CorpTypeNm, C.CorpNm, C.OwnRegNo, C.RepreNm, C.TelNo1, C.TelNo2, "
          "G1.MstNm AS GoodNm1, G2.MstNm AS GoodNm2, "
          "TRIM(COALESCE(C.Address1, '') || ' ' || COALESCE(C.Address2, '')) AS Addr, C.UpTae, C.JongMok, C.staffNm, "
          "C.staffTelNo, C.EMail, C.HomePage, C.Remark, C.ZipCode, C.Address1, C.Address2, C.HPhoneNo, C.FaxNo, "
          "C.AgentCd "
          "FROM Company C LEFT JOIN BasicCode T ON T.BasicCd = C.CorpType "
          "LEFT JOIN Good_Mst G1 ON G1.MstCd = C.GoodCd1 LEFT JOIN Good_Mst G2 ON G2.MstCd = C.GoodCd2 WHERE ") +
          where + QStringLiteral(" ORDER BY C.CorpNm, C.CorpCd"),
      args);
}
