// Procedures of the rental payments: bills, payments and refunds of orders
// (OrderPayment).
#include "database/ProcedureHost.h"
#include "database/procedures/customers.h"

// Adds one bill, payment or refund of an order. The order must exist and the
// row must make sense (a status of "0", "1" or "2", a month "YYYYMM", an
// amount that is not negative); anything else is refused, so a caller never
// writes a row that the lists cannot read. The customer's totals follow.
PROCEDURE(sI_OrderPayment, "@RentKey", "@CustCd", "@CashCd", "@PayStatus", "@PayMonth", "@PaidDt", "@PayType",
          "@PaidType", "@PaidAmt", "@Remark", "@AdminCd") {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  const adodb::ResultData order =
      ctx.Query(QStringLiteral("SELECT CustCd FROM RentOrder WHERE RentKey = ?"), {key});
  if (ctx.IsNull(QStringLiteral("@RentKey")) || order.rows.isEmpty())
    ctx.Refuse(QStringLiteral("수납저장 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."));
  const QString status = ctx.Text(QStringLiteral("@PayStatus")).trimmed();
  if (status != QLatin1String("0") && status != QLatin1String("1") && status != QLatin1String("2"))
    ctx.Refuse(QStringLiteral("수납저장 : 수납구분이 올바르지 않습니다."));
  const QString month = ctx.Text(QStringLiteral("@PayMonth")).trimmed();
  bool monthOk = month.size() == 6;
  for (QChar c : month) monthOk = monthOk && c.isDigit();
  if (!monthOk || month.mid(4).toInt() < 1 || month.mid(4).toInt() > 12)
    ctx.Refuse(QStringLiteral("수납저장 : 정산월이 올바르지 않습니다."));
  const qint64 amount = ctx.Int(QStringLiteral("@PaidAmt"));
  if (amount < 0) ctx.Refuse(QStringLiteral("수납저장 : 금액은 0보다 작을 수 없습니다."));

  auto orNull = [&](const char* name) {
    const QVariant v = ctx.Arg(QString::fromLatin1(name));
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
  };
  auto intOrNull = [&](const char* name) {
    const QVariant v = orNull(name);
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
  };
  // The order's customer when none is given.
  QVariant cust = intOrNull("@CustCd");
  if (cust.isNull() || cust.toLongLong() == 0) cust = order.rows[0][0];
  ctx.Exec(QStringLiteral("INSERT INTO OrderPayment (RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, "
                          "PaidType, PaidAmt, Remark, AdminCd, RegDt) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
           {key, cust, intOrNull("@CashCd"), status, month, orNull("@PaidDt"), intOrNull("@PayType"),
            intOrNull("@PaidType"), amount, orNull("@Remark"), ctx.Int(QStringLiteral("@AdminCd"))});
  if (!cust.isNull() && cust.toLongLong() != 0)
    database::customers::UpdateCustomerTotals(ctx.Connection(), cust.toLongLong());
}
