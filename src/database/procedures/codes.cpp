// Procedures of the code lists and coupon kinds.
#include "database/ProcedureHost.h"


namespace {

// Every column that stores a code of a group, with the name under which the
// refusal tells the user where the code is still used. Codes are unique over
// the whole table, so a column is asked only for the codes of its own group.
struct CodeUse {
  const char* group;
  const char* table;
  const char* column;
  const char* where;
};

const CodeUse kCodeUses[] = {
    {"01", "Company", "CorpType", "거래처"},
    {"02", "CompanyTrade", "TradeCd", "거래처 거래내역"},
    {"03", "OrderPayment", "PaidType", "입금타입"},
    {"03", "CashPayment", "CashPayType", "출납내역"},
    {"03", "CompanyTrade", "TradePayType", "거래처 거래내역"},
    {"03", "Good_HarSub", "PaidCd", "할부 입금내역"},
    {"03", "Good_AS", "PayType", "A/S 접수내역"},
    {"03", "Sale_Mst", "PaidType", "상품판매내역"},
    {"04", "Good_Sub", "MakeCorp", "상품"},
    {"05", "Good_Sub", "OrigCorp", "상품"},
    {"12", "Good_Sub", "GoodType", "상품"},
    {"13", "Good_Sub", "GoodLevel", "상품"},
    {"14", "Good_Sub", "GoodUnit", "상품"},
    {"15", "Customer", "CustLevel", "고객"},
    {"15", "RentCharge_CustLevel", "CustLevel", "고객등급 할인율"},
    {"16", "Good_Sub", "GoodEtc1", "상품"},
    {"17", "Good_Sub", "GoodEtc2", "상품"},
    {"18", "Customer", "JoinPath", "고객"},
    {"18", "Counsel", "JoinPath", "상담내역"},
    {"20", "Good_Supply", "SpCategory", "소모품"},
    {"20", "Good_Service", "SpCategory", "소모품 교체내역"},
    {"21", "RentOrder", "SendCoprCd", "대여주문"},
    {"21", "Sale_Mst", "SendCorp", "상품판매내역"},
    {"56", "Counsel", "CounCd", "상담내역"},
    {"57", "Counsel", "ResultCd", "상담내역"},
    {"58", "Good_AS", "S_ReceiptCd", "A/S 접수내역"},
    {"59", "Good_AS", "E_ResultCd", "A/S 접수내역"},
    {"60", "Company", "staffLevel", "거래처"},
    {"61", "Company", "staffPart", "거래처"},
    {"62", "Company", "BankCd", "거래처"},
    {"62", "Customer", "BankCd", "고객"},
    {"63", "Customer", "BankCd", "고객"},
    {"64", "Agent", "AreaCd", "영업소"},
};

// The places that still store the code: one row per column in use, with the
// number of records (table and column names come from the list above only).
adodb::ResultData CodeUsage(database::ProcContext& ctx, qint64 basicCd) {
  adodb::ResultData out;
  out.columns = {QStringLiteral("UseNm"), QStringLiteral("TableNm"), QStringLiteral("UseCnt")};
  const QString group = ctx.Scalar(QStringLiteral("SELECT BasicType FROM BasicCode WHERE BasicCd = ?"), {basicCd})
                            .toString()
                            .trimmed();
  if (group.isEmpty()) return out;
  for (const CodeUse& use : kCodeUses) {
    if (group != QLatin1String(use.group)) continue;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                            .arg(QLatin1String(use.table), QLatin1String(use.column));
    const qint64 n = ctx.Scalar(sql, {basicCd}).toLongLong();
    if (n > 0) out.rows.append({QString::fromUtf8(use.where), QLatin1String(use.table), n});
  }
  return out;
}

}  // namespace

// The picker's list of one group: codes of one use state, narrowed by a text
// found anywhere in the name or the remark.
PROCEDURE(sR_BasicCode, "@BasicType", "@IsUse", "@SerchText") {
  QString sql = QStringLiteral(
      "SELECT BasicCd, Value1, Value2, IsUse, OrderKey FROM BasicCode WHERE BasicType = ? AND IsUse = ?");
  QVariantList args{ctx.Text("@BasicType").trimmed(), ctx.Text("@IsUse").trimmed()};
  const QString text = ctx.Text("@SerchText").trimmed();
  if (!text.isEmpty()) {
    const adodb::Dialect& d = ctx.Connection().SqlDialect();
    sql += QStringLiteral(" AND (") + d.Contains(QStringLiteral("Value1")) + QStringLiteral(" OR ") +
           d.Contains(QStringLiteral("COALESCE(Value2, '')")) + u')';
    args << text << text;
  }
  sql += QStringLiteral(" ORDER BY CASE WHEN OrderKey IS NULL THEN 0 ELSE 1 END, OrderKey, BasicCd");
  ctx.result = ctx.Query(sql, args);
}

// Where a code is still stored (UseNm, TableNm, UseCnt); no rows when nowhere.
PROCEDURE(sR_BasicCodeUse, "@BasicCd") { ctx.result = CodeUsage(ctx, ctx.Int("@BasicCd")); }

// Deletes a code that no record stores; a code in use is refused, naming the
// first place that still holds it.
PROCEDURE(sD_BasicCode, "@BasicCd") {
  const qint64 key = ctx.Int("@BasicCd");
  const adodb::ResultData use = CodeUsage(ctx, key);
  if (!use.rows.isEmpty()) {
    const QString name =
        ctx.Scalar(QStringLiteral("SELECT Value1 FROM BasicCode WHERE BasicCd = ?"), {key}).toString().trimmed();
    ctx.Refuse(QStringLiteral("기초코드 삭제 : ") + name + QStringLiteral("(으)로 등록된 ") +
               use.rows.first().at(0).toString() +
               QStringLiteral("이(가) 있습니다. 삭제 하실수 없습니다. 비사용시 '사용안함'으로 수정하시길 바랍니다."));
  }
  ctx.Exec(QStringLiteral("DELETE FROM BasicCode WHERE BasicCd = ?"), {key});
}

// Deletes a coupon kind that no customer holds.
PROCEDURE(sD_BasicCoupon, "@CpCd") {
  const qint64 key = ctx.Int("@CpCd");
  const qint64 held = ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Customer WHERE Coupon = ?"), {key}).toLongLong();
  if (held > 0)
    ctx.Refuse(QStringLiteral("쿠폰 삭제 : 해당 쿠폰이 등록된 고객이 ") + QString::number(held) +
               QStringLiteral("명 있습니다. 삭제 하실수 없습니다. 비사용시 '사용안함'으로 수정하시길 바랍니다."));
  ctx.Exec(QStringLiteral("DELETE FROM BasicCoupon WHERE CpCd = ?"), {key});
}
