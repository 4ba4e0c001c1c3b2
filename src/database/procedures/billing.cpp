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

PaymentFields CheckedPaymentFields(ProcContext& ctx, const QString& status, const QString& month, qint64 amount) {
  PaymentFields f;
  f.status = status.trimmed();
  if (f.status != QLatin1String("0") && f.status != QLatin1String("1") && f.status != QLatin1String("2"))
    ctx.Refuse(QStringLiteral("수납저장 : 수납구분이 올바르지 않습니다."));
  f.month = month.trimmed();
  bool monthOk = f.month.size() == 6;
  for (QChar c : f.month) monthOk = monthOk && c.isDigit();
  if (!monthOk || f.month.mid(4).toInt() < 1 || f.month.mid(4).toInt() > 12)
    ctx.Refuse(QStringLiteral("수납저장 : 정산월이 올바르지 않습니다."));
  f.amount = amount;
  if (f.amount <= 0) ctx.Refuse(QStringLiteral("수납저장 : 금액은 0보다 커야 합니다."));
  return f;
}

PaymentFields CheckedPaymentFields(ProcContext& ctx) {
  return CheckedPaymentFields(ctx, ctx.Text(QStringLiteral("@PayStatus")), ctx.Text(QStringLiteral("@PayMonth")),
                              ctx.Int(QStringLiteral("@PaidAmt")));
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

// An order has one unpaid bill a month at most (a unique key backs it): a
// second is refused here with a message. `except` is the row being changed.
void RefuseSecondBill(ProcContext& ctx, qint64 rentKey, const PaymentFields& f, qint64 except) {
  if (f.status != QLatin1String("1")) return;
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ? AND ReqMonth = ? "
                                "AND PayStatus = '1' AND OrderPayID <> ?"),
                 {rentKey, f.month, except})
          .toLongLong() > 0)
    ctx.Refuse(QStringLiteral("수납저장 : 해당 정산월의 미수(청구)내역이 이미 있습니다. 확인하여 주십시오."));
}

// One new row of OrderPayment; the fields are checked already.
struct PaymentRow {
  qint64 rentKey = 0;
  QVariant cust, cashCd, paidDt, payType, paidType, remark;
};

// Writes the row; the points a payment by points takes are booked and the
// customer's totals follow.
void InsertPayment(ProcContext& ctx, const PaymentRow& row, const PaymentFields& f) {
  ctx.Exec(QStringLiteral("INSERT INTO OrderPayment (RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, "
                          "PaidType, PaidAmt, Remark, AdminCd, RegDt) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
           {row.rentKey, row.cust, row.cashCd, f.status, f.month, row.paidDt, row.payType, row.paidType, f.amount,
            row.remark, ctx.Int(QStringLiteral("@AdminCd"))});
  if (!row.cust.isNull() && row.cust.toLongLong() != 0) {
    BookPoints(ctx, row.cust.toLongLong(), PointsTaken(f.status, row.paidType, f.amount));
    database::customers::UpdateCustomerTotals(ctx.Connection(), row.cust.toLongLong());
  }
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

  RefuseSecondBill(ctx, key, f, 0);
  PaymentRow row;
  row.rentKey = key;
  row.cust = IntArgOrNull(ctx, "@CustCd");
  if (row.cust.isNull() || row.cust.toLongLong() == 0) row.cust = order.rows[0][0];
  row.cashCd = IntArgOrNull(ctx, "@CashCd");
  row.paidDt = TextArgOrNull(ctx, "@PaidDt");
  row.payType = IntArgOrNull(ctx, "@PayType");
  row.paidType = IntArgOrNull(ctx, "@PaidType");
  row.remark = TextArgOrNull(ctx, "@Remark");
  InsertPayment(ctx, row, f);
}

// Changes one bill, payment or refund; its order, customer and cash-book
// link stay. A row that is gone is refused, and the fields are checked as a
// new row's are. The points the row took are given back and those it now
// takes are checked against the balance; the customer's totals follow.
PROCEDURE(sU_OrderPayment, "@OrderPayID", "@PayStatus", "@PayMonth", "@PaidDt", "@PayType", "@PaidType", "@PaidAmt",
          "@Remark", "@AdminCd") {
  const qint64 id = ctx.Int(QStringLiteral("@OrderPayID"));
  // The row is taken first: a second workstation changing it at once waits,
  // then reads what the first wrote, and gives back the points that the
  // first took rather than those of the row as it was before.
  ctx.Query(QStringLiteral("SELECT OrderPayID FROM OrderPayment WHERE OrderPayID = ?") +
                ctx.Connection().SqlDialect().ForUpdate(),
            {id});
  const adodb::ResultData row = ctx.Query(
      QStringLiteral("SELECT P.PayStatus, P.PaidType, P.PaidAmt, COALESCE(P.CustCd, R.CustCd), P.RentKey FROM OrderPayment P "
                     "LEFT JOIN RentOrder R ON R.RentKey = P.RentKey WHERE P.OrderPayID = ?"),
      {id});
  const QString gone = QStringLiteral("수납저장 : 해당 수납내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
  if (ctx.IsNull(QStringLiteral("@OrderPayID")) || row.rows.isEmpty()) ctx.Refuse(gone);
  const PaymentFields f = CheckedPaymentFields(ctx);
  const QVariantList& old = row.rows.first();
  RefuseSecondBill(ctx, old.value(4).toLongLong(), f, id);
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

// The monthly rentals to bill for a month ("YYYYMM"), with the amount of each
// bill: those the billing rule takes and that are not billed for it yet.
PROCEDURE(sGet_ChareTarget, "@PayMonth") {
  const QString month = ctx.Text(QStringLiteral("@PayMonth")).trimmed();
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT R.RentKey, '1' AS Chk, substr(?, 1, 4) || '년 ' || substr(?, 5, 2) || '월' AS ReqMonth, "
          "R.CustCd, C.CustNm, C.JuminNo, C.PayDt, %1 AS PaidAmt, func_GetSysCodeName('19', C.PayType) AS PayType, "
          "COALESCE((SELECT B.Value1 FROM BasicCode B WHERE B.BasicCd = C.BankCd), '') AS BankNm, C.DepositNm, "
          "C.PayJuminNo, C.AccountNo, R.CustCd AS CustKey "
          "FROM RentOrder R LEFT JOIN Customer C ON C.CustCd = R.CustCd WHERE %2 ORDER BY C.CustNm, R.RentKey")
          .arg(database::customers::MonthlyBillSql(QStringLiteral("R")),
               database::customers::BillableForMonthSql(QStringLiteral("R"))),
      {month, month, month, month, month});
}

// Writes the bill of one monthly rental for a month: an unpaid bill ("1")
// without a cash-book entry. A rental that the billing rule does not take, or
// that is billed for the month already, is refused; the order row is locked
// first, so that a second workstation billing it waits and is then refused.
PROCEDURE(sI_Charge, "@RentKey", "@CustCd", "@PayMonth", "@PaidAmt", "@AdminCd") {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  const PaymentFields f =
      CheckedPaymentFields(ctx, QStringLiteral("1"), ctx.Text(QStringLiteral("@PayMonth")), ctx.Int(QStringLiteral("@PaidAmt")));
  const adodb::ResultData order =
      ctx.Query(QStringLiteral("SELECT RentCd, CustCd FROM RentOrder WHERE RentKey = ?") +
                    ctx.Connection().SqlDialect().ForUpdate(),
                {key});
  if (order.rows.isEmpty())
    ctx.Refuse(QStringLiteral("청구작성 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."));
  const QString contract = order.rows[0][0].toString();
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM RentOrder R WHERE R.RentKey = ? AND ") +
                     database::customers::BillableForMonthSql(QStringLiteral("R")),
                 {key, f.month, f.month, f.month})
          .toLongLong() != 1)
    ctx.Refuse(QStringLiteral("청구작성 : 계약번호 %1은(는) 해당 월의 청구대상이 아니거나 이미 청구되었습니다.")
                   .arg(contract));
  PaymentRow row;
  row.rentKey = key;
  row.cust = IntArgOrNull(ctx, "@CustCd");
  if (row.cust.isNull() || row.cust.toLongLong() == 0) row.cust = order.rows[0][1];
  // A bill is for the rent.
  row.payType = qint64(2);
  InsertPayment(ctx, row, f);
}
