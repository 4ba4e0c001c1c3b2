// Procedures of the rental payments: bills, payments and refunds of orders
// (OrderPayment).
#include "database/procedures/billing.h"

#include "database/ProcedureHost.h"
#include "database/procedures/customers.h"

namespace database::billing {

qint64 PointsTaken(const QString& status, const QVariant& paidType, qint64 amount) {
  return status.trimmed() == QLatin1String("0") && !paidType.isNull() && paidType.toLongLong() == kPointsMeans ? amount
                                                                                                               : 0;
}

}  // namespace database::billing

namespace {

using database::ProcContext;
using database::billing::PointsTaken;

// The fields a bill, payment or refund is written with; anything else is
// refused, so a caller never writes a row that the lists cannot read.
struct PaymentFields {
  QString status, month;
  qint64 amount = 0;
};

PaymentFields CheckedPaymentFields(ProcContext& ctx) {
  PaymentFields f;
  f.status = ctx.Text(QStringLiteral("@PayStatus")).trimmed();
  if (f.status != QLatin1String("0") && f.status != QLatin1String("1") && f.status != QLatin1String("2"))
    ctx.Refuse(QStringLiteral("수납저장 : 수납구분이 올바르지 않습니다."));
  f.month = ctx.Text(QStringLiteral("@PayMonth")).trimmed();
  bool monthOk = f.month.size() == 6;
  for (QChar c : f.month) monthOk = monthOk && c.isDigit();
  if (!monthOk || f.month.mid(4).toInt() < 1 || f.month.mid(4).toInt() > 12)
    ctx.Refuse(QStringLiteral("수납저장 : 정산월이 올바르지 않습니다."));
  f.amount = ctx.Int(QStringLiteral("@PaidAmt"));
  if (f.amount <= 0) ctx.Refuse(QStringLiteral("수납저장 : 금액은 0보다 커야 합니다."));
  return f;
}

QVariant TextArgOrNull(ProcContext& ctx, const char* name) {
  const QVariant v = ctx.Arg(QString::fromLatin1(name));
  return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

QVariant IntArgOrNull(ProcContext& ctx, const char* name) {
  const QVariant v = TextArgOrNull(ctx, name);
  return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

// Takes `points` from the customer's balance (TPoint less UsePoint), or gives
// them back when negative; more than the balance is refused. The check is
// part of the update, so two payments at once cannot both spend the balance.
void BookPoints(ProcContext& ctx, qint64 custCd, qint64 points) {
  if (points == 0) return;
  if (points < 0) {
    ctx.Exec(QStringLiteral("UPDATE Customer SET UsePoint = COALESCE(UsePoint, 0) + ? WHERE CustCd = ?"),
             {points, custCd});
    return;
  }
  if (ctx.Exec(QStringLiteral("UPDATE Customer SET UsePoint = COALESCE(UsePoint, 0) + ? "
                              "WHERE CustCd = ? AND COALESCE(TPoint, 0) - COALESCE(UsePoint, 0) >= ?"),
               {points, custCd, points}) != 1)
    ctx.Refuse(QStringLiteral("포인트 부족 : 정산하실 금액이 포인트 잔액보다 많습니다. 확인하여 주십시오.!!!"));
}

}  // namespace

// Adds one bill, payment or refund of an order. The order must exist and the
// row must make sense (a status of "0", "1" or "2", a month "YYYYMM", an
// amount above 0). A payment by points takes them from the customer's
// balance, which must hold them. The customer's totals follow.
PROCEDURE(sI_OrderPayment, "@RentKey", "@CustCd", "@CashCd", "@PayStatus", "@PayMonth", "@PaidDt", "@PayType",
          "@PaidType", "@PaidAmt", "@Remark", "@AdminCd") {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  const adodb::ResultData order =
      ctx.Query(QStringLiteral("SELECT CustCd FROM RentOrder WHERE RentKey = ?"), {key});
  if (ctx.IsNull(QStringLiteral("@RentKey")) || order.rows.isEmpty())
    ctx.Refuse(QStringLiteral("수납저장 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."));
  const PaymentFields f = CheckedPaymentFields(ctx);

  // The order's customer when none is given.
  QVariant cust = IntArgOrNull(ctx, "@CustCd");
  if (cust.isNull() || cust.toLongLong() == 0) cust = order.rows[0][0];
  const QVariant paidType = IntArgOrNull(ctx, "@PaidType");
  ctx.Exec(QStringLiteral("INSERT INTO OrderPayment (RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, "
                          "PaidType, PaidAmt, Remark, AdminCd, RegDt) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
           {key, cust, IntArgOrNull(ctx, "@CashCd"), f.status, f.month, TextArgOrNull(ctx, "@PaidDt"),
            IntArgOrNull(ctx, "@PayType"), paidType, f.amount, TextArgOrNull(ctx, "@Remark"),
            ctx.Int(QStringLiteral("@AdminCd"))});
  if (!cust.isNull() && cust.toLongLong() != 0) {
    BookPoints(ctx, cust.toLongLong(), PointsTaken(f.status, paidType, f.amount));
    database::customers::UpdateCustomerTotals(ctx.Connection(), cust.toLongLong());
  }
}

// Changes one bill, payment or refund; its order, customer and cash-book
// link stay. A row that is gone is refused, and the fields are checked as a
// new row's are. The points the row took are given back and those it now
// takes are checked against the balance; the customer's totals follow.
PROCEDURE(sU_OrderPayment, "@OrderPayID", "@PayStatus", "@PayMonth", "@PaidDt", "@PayType", "@PaidType", "@PaidAmt",
          "@Remark", "@AdminCd") {
  const qint64 id = ctx.Int(QStringLiteral("@OrderPayID"));
  const adodb::ResultData row = ctx.Query(
      QStringLiteral("SELECT P.PayStatus, P.PaidType, P.PaidAmt, COALESCE(P.CustCd, R.CustCd) FROM OrderPayment P "
                     "LEFT JOIN RentOrder R ON R.RentKey = P.RentKey WHERE P.OrderPayID = ?"),
      {id});
  const QString gone = QStringLiteral("수납저장 : 해당 수납내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
  if (ctx.IsNull(QStringLiteral("@OrderPayID")) || row.rows.isEmpty()) ctx.Refuse(gone);
  const PaymentFields f = CheckedPaymentFields(ctx);
  const QVariantList& old = row.rows.first();
  const QVariant paidType = IntArgOrNull(ctx, "@PaidType");
  if (ctx.Exec(QStringLiteral("UPDATE OrderPayment SET PayStatus = ?, ReqMonth = ?, PaidDt = ?, PayType = ?, "
                              "PaidType = ?, PaidAmt = ?, Remark = ?, UpdateAdminCd = ?, EditDt = getdate() "
                              "WHERE OrderPayID = ?"),
               {f.status, f.month, TextArgOrNull(ctx, "@PaidDt"), IntArgOrNull(ctx, "@PayType"), paidType, f.amount,
                TextArgOrNull(ctx, "@Remark"), ctx.Int(QStringLiteral("@AdminCd")), id}) != 1)
    ctx.Refuse(gone);
  const QVariant cust = old.value(3);
  if (cust.isNull() || cust.toLongLong() == 0) return;
  const qint64 given = PointsTaken(old.value(0).toString().trimmed(), old.value(1), old.value(2).toLongLong());
  BookPoints(ctx, cust.toLongLong(), -given);
  BookPoints(ctx, cust.toLongLong(), PointsTaken(f.status, paidType, f.amount));
  database::customers::UpdateCustomerTotals(ctx.Connection(), cust.toLongLong());
}
