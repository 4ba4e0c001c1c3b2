// Procedures of the rental payments: bills, payments and refunds of orders
// (OrderPayment), each with its cash-book row, its points and its customer's
// totals. These are the one writer of a payment: the payment editor, the
// lists, the order form and the bill generation all call them.
//
// A payment ("0") or refund ("2") has exactly one CashPayment row, written
// here in the same transaction (a refund is an expense); a bill ("1") has
// none. The totals written are those of the order's customer as stored, and
// of the customer the row named before where that differs.
#include "database/procedures/billing.h"

#include "database/ProcedureHost.h"
#include "database/procedures/cash_rows.h"
#include "database/procedures/customers.h"
#include "platform/db/SqliteStatement.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace database::billing {

qint64 PointsTaken(const QString& status, const QVariant& paidType, qint64 amount) {
  return status.trimmed() == QLatin1String("0") && !paidType.isNull() && paidType.toLongLong() == kPointsMeans ? amount
                                                                                                               : 0;
}

const QString kOverOpenAmountMessage =
    QStringLiteral("미수금액 초과 : 등록하실 금액이 미수금액보다 초과 되었습니다. 확인하여 주십시오.");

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

qint64 KeyOf(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }
QVariant KeyOrNullOf(qint64 key) { return key == 0 ? QVariant() : QVariant(key); }

// Takes `points` from the customer's balance (TPoint less UsePoint), or gives
// them back when negative; more than the balance is refused. The check is
// part of the update, so two payments at once cannot both spend the balance.
void BookPoints(ProcContext& ctx, qint64 custCd, qint64 points) {
  if (points == 0 || custCd == 0) return;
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

// An order has one unpaid rent bill a month at most (a unique key backs it):
// a second is refused here with a message. `except` is the row being changed.
// Bills of other fee types (an extra charge) may stand beside it.
void RefuseSecondBill(ProcContext& ctx, qint64 rentKey, const PaymentFields& f, const QVariant& payType, qint64 except) {
  if (f.status != QLatin1String("1") || KeyOf(payType) != database::billing::kRentFeeType) return;
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ? AND ReqMonth = ? "
                                "AND PayStatus = '1' AND PayType = ? AND OrderPayID <> ?"),
                 {rentKey, f.month, database::billing::kRentFeeType, except})
          .toLongLong() > 0)
    ctx.Refuse(QStringLiteral("수납저장 : 해당 정산월의 미수(청구)내역이 이미 있습니다. 확인하여 주십시오."));
}

// The order a payment belongs to, as stored: its contract number, its
// customer and the customer's name (the cash-book row's counterpart).
struct PaymentOrder {
  QString rentCd;
  qint64 custCd = 0;
  QString custNm;
};

std::optional<PaymentOrder> ReadPaymentOrder(ProcContext& ctx, qint64 rentKey) {
  const adodb::ResultData d =
      ctx.Query(QStringLiteral("SELECT R.RentCd, R.CustCd, C.CustNm FROM RentOrder R "
                               "LEFT JOIN Customer C ON C.CustCd = R.CustCd WHERE R.RentKey = ?"),
                {rentKey});
  if (d.rows.isEmpty()) return std::nullopt;
  return PaymentOrder{d.rows[0].value(0).toString(), KeyOf(d.rows[0].value(1)), d.rows[0].value(2).toString()};
}

// The fields of one row of OrderPayment besides its status, month and amount.
struct PaymentRow {
  qint64 rentKey = 0;
  QVariant paidDt, payType, paidType, remark;
};

PaymentRow RowFromArgs(ProcContext& ctx, qint64 rentKey) {
  PaymentRow row;
  row.rentKey = rentKey;
  row.paidDt = TextArgOrNull(ctx, "@PaidDt");
  row.payType = IntArgOrNull(ctx, "@PayType");
  row.paidType = IntArgOrNull(ctx, "@PaidType");
  row.remark = TextArgOrNull(ctx, "@Remark");
  return row;
}

// Writes, rewrites or removes the cash-book row of a payment: a payment or
// refund keeps (or gains) one with its amount, a bill loses the one it had.
// Gives the CashCd the payment keeps, 0 for a bill.
qint64 PostCashRow(ProcContext& ctx, const PaymentFields& f, const PaymentRow& row, const PaymentOrder& order,
                   qint64 linkedCashCd) {
  if (f.status == QLatin1String("1")) {
    if (linkedCashCd != 0) ctx.Exec(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ?"), {linkedCashCd});
    return 0;
  }
  database::cash::CashRow cash;
  cash.cashDt = row.paidDt.toString();
  // A refund gives money back: it lowers the balance as an expense.
  cash.cashType = f.status == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("0");
  cash.cashTypeCd = KeyOf(row.payType);
  cash.amount = f.amount;
  cash.taxAmt = 0;
  if (!row.paidType.isNull()) cash.payType = row.paidType.toLongLong();
  cash.targetNm = order.custNm;
  cash.remark = row.remark.toString();
  cash.rentKey = row.rentKey;
  const qint64 admin = ctx.Int(QStringLiteral("@AdminCd"));
  const qint64 agent =
      admin == 0 ? 0 : KeyOf(ctx.Scalar(QStringLiteral("SELECT AgentCd FROM Admin WHERE AdminCd = ?"), {admin}));
  // The row stays where the money was taken unless the edit moves the money.
  if (linkedCashCd != 0 && database::cash::UpdateRow(ctx.Connection(), cash, linkedCashCd, agent, admin,
                                                     database::cash::EditBranch::WithMoney) == 1)
    return linkedCashCd;
  // A payment without its row (or whose row is gone) gets one.
  const qint64 key = database::cash::InsertRow(ctx.Connection(), cash, agent, admin);
  if (key <= 0) ctx.Refuse(QStringLiteral("현금출납 : 등록된 현금출납 내역의 번호를 읽지 못했습니다."));
  return key;
}

// Inserts a row of the order's customer with its cash-book row and points.
void InsertPayment(ProcContext& ctx, const PaymentRow& row, const PaymentOrder& order, const PaymentFields& f) {
  const qint64 cashCd = PostCashRow(ctx, f, row, order, 0);
  ctx.Exec(QStringLiteral("INSERT INTO OrderPayment (RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, "
                          "PaidType, PaidAmt, Remark, AdminCd, RegDt) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
           {row.rentKey, KeyOrNullOf(order.custCd), KeyOrNullOf(cashCd), f.status, f.month, row.paidDt, row.payType,
            row.paidType, f.amount, row.remark, ctx.Int(QStringLiteral("@AdminCd"))});
  BookPoints(ctx, order.custCd, PointsTaken(f.status, row.paidType, f.amount));
}

void RefreshTotals(ProcContext& ctx, QList<qint64> customers) {
  database::customers::UpdateCustomersTotals(ctx.Connection(), std::move(customers));
}

const QString kPaymentGone =
    QStringLiteral("수납저장 : 해당 수납내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
const QString kPaymentOrderGone =
    QStringLiteral("수납저장 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");

// The stored row that an edit or a delete changes, taken first (FOR UPDATE
// on a server; SQLite's write transaction holds the file already): a second
// workstation changing or deleting it at once waits, then reads what the
// first wrote, and gives back the points that the first took rather than
// those of the row as it was before.
struct StoredPayment {
  QString status, month;
  QVariant paidType, payType;
  qint64 amount = 0, custCd = 0, rentKey = 0, cashCd = 0;
};

std::optional<StoredPayment> LockPayment(ProcContext& ctx, qint64 id) {
  ctx.Query(QStringLiteral("SELECT OrderPayID FROM OrderPayment WHERE OrderPayID = ?") +
                ctx.Connection().SqlDialect().ForUpdate(),
            {id});
  const adodb::ResultData d =
      ctx.Query(QStringLiteral("SELECT PayStatus, ReqMonth, PaidType, PayType, PaidAmt, CustCd, RentKey, CashCd "
                               "FROM OrderPayment WHERE OrderPayID = ?"),
                {id});
  if (d.rows.isEmpty()) return std::nullopt;
  const QVariantList& v = d.rows.first();
  StoredPayment p;
  p.status = v.value(0).toString().trimmed();
  p.month = v.value(1).toString().trimmed();
  p.paidType = v.value(2);
  p.payType = v.value(3);
  p.amount = v.value(4).toLongLong();
  p.custCd = KeyOf(v.value(5));
  p.rentKey = KeyOf(v.value(6));
  p.cashCd = KeyOf(v.value(7));
  return p;
}

}  // namespace

// Adds one bill, payment or refund of an order. The order must exist and the
// row must make sense (a status of "0", "1" or "2", a month "YYYYMM", an
// amount above 0). The row is the order's customer's, whichever @CustCd is
// sent. A payment or refund gets its cash-book row here; a caller's own
// (@CashCd) is refused, since a row posted elsewhere would have two owners.
// A payment by points takes them from the customer's balance, which must
// hold them. The customer's totals follow.
PROCEDURE(sI_OrderPayment, "@RentKey", "@CustCd", "@CashCd", "@PayStatus", "@PayMonth", "@PaidDt", "@PayType",
          "@PaidType", "@PaidAmt", "@Remark", "@AdminCd") {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  const std::optional<PaymentOrder> order = ReadPaymentOrder(ctx, key);
  if (ctx.IsNull(QStringLiteral("@RentKey")) || !order) ctx.Refuse(kPaymentOrderGone);
  const PaymentFields f = CheckedPaymentFields(ctx);
  if (!IntArgOrNull(ctx, "@CashCd").isNull())
    ctx.Refuse(QStringLiteral("수납저장 : 수납내역의 현금출납은 수납내역과 함께 등록됩니다."));
  const PaymentRow row = RowFromArgs(ctx, key);
  RefuseSecondBill(ctx, key, f, row.payType, 0);
  InsertPayment(ctx, row, *order, f);
  RefreshTotals(ctx, {order->custCd});
}

// Changes one bill, payment or refund; its order stays, and it follows the
// order's customer. A row that is gone is refused, and the fields are checked
// as a new row's are. The cash-book row follows the status: kept and
// rewritten for a payment or refund, made for one that had none, deleted for
// a bill. Collecting a bill ("1" to "0") for less than it holds keeps the
// bill with the rest and writes the collection as a payment row of its own;
// for more, it is refused. The points the row took are given back and those
// it now takes are checked against the balance; the totals follow.
PROCEDURE(sU_OrderPayment, "@OrderPayID", "@PayStatus", "@PayMonth", "@PaidDt", "@PayType", "@PaidType", "@PaidAmt",
          "@Remark", "@AdminCd") {
  const qint64 id = ctx.Int(QStringLiteral("@OrderPayID"));
  const std::optional<StoredPayment> old =
      ctx.IsNull(QStringLiteral("@OrderPayID")) ? std::nullopt : LockPayment(ctx, id);
  if (!old) ctx.Refuse(kPaymentGone);
  const PaymentFields f = CheckedPaymentFields(ctx);
  const std::optional<PaymentOrder> order = ReadPaymentOrder(ctx, old->rentKey);
  if (!order) ctx.Refuse(kPaymentOrderGone);
  const PaymentRow row = RowFromArgs(ctx, old->rentKey);
  const bool collecting = old->status == QLatin1String("1") && f.status == QLatin1String("0");
  if (collecting && f.amount > old->amount) ctx.Refuse(database::billing::kOverOpenAmountMessage);
  const qint64 admin = ctx.Int(QStringLiteral("@AdminCd"));
  if (collecting && f.amount < old->amount) {
    // Part of the bill: the rest stays owed on the bill.
    if (ctx.Exec(QStringLiteral("UPDATE OrderPayment SET PaidAmt = ?, CustCd = ?, UpdateAdminCd = ?, "
                                "EditDt = getdate() WHERE OrderPayID = ?"),
                 {old->amount - f.amount, KeyOrNullOf(order->custCd), admin, id}) != 1)
      ctx.Refuse(kPaymentGone);
    InsertPayment(ctx, row, *order, f);
  } else {
    RefuseSecondBill(ctx, old->rentKey, f, row.payType, id);
    const qint64 cashCd = PostCashRow(ctx, f, row, *order, old->cashCd);
    if (ctx.Exec(QStringLiteral("UPDATE OrderPayment SET CustCd = ?, CashCd = ?, PayStatus = ?, ReqMonth = ?, "
                                "PaidDt = ?, PayType = ?, PaidType = ?, PaidAmt = ?, Remark = ?, UpdateAdminCd = ?, "
                                "EditDt = getdate() WHERE OrderPayID = ?"),
                 {KeyOrNullOf(order->custCd), KeyOrNullOf(cashCd), f.status, f.month, row.paidDt, row.payType,
                  row.paidType, f.amount, row.remark, admin, id}) != 1)
      ctx.Refuse(kPaymentGone);
    BookPoints(ctx, old->custCd, -PointsTaken(old->status, old->paidType, old->amount));
    BookPoints(ctx, order->custCd, PointsTaken(f.status, row.paidType, f.amount));
  }
  RefreshTotals(ctx, {order->custCd, old->custCd});
}

// Deletes a bill, payment or refund with the cash-book row posted for it; the
// points it took go back to the customer it took them from, and the totals
// follow. The row is taken first, as an edit takes it, so a delete racing an
// edit runs after it and sees what it wrote. A row that is not stored is
// refused.
PROCEDURE(sD_OrderPayment, "@OrderPayID") {
  const qint64 id = ctx.Int(QStringLiteral("@OrderPayID"));
  const QString gone = QStringLiteral("삭제 : 삭제할 수납내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
  const std::optional<StoredPayment> old =
      ctx.IsNull(QStringLiteral("@OrderPayID")) ? std::nullopt : LockPayment(ctx, id);
  if (!old) ctx.Refuse(gone);
  const std::optional<PaymentOrder> order = ReadPaymentOrder(ctx, old->rentKey);
  if (ctx.Exec(QStringLiteral("DELETE FROM OrderPayment WHERE OrderPayID = ?"), {id}) != 1) ctx.Refuse(gone);
  if (old->cashCd != 0) ctx.Exec(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ?"), {old->cashCd});
  BookPoints(ctx, old->custCd, -PointsTaken(old->status, old->paidType, old->amount));
  RefreshTotals(ctx, {order ? order->custCd : 0, old->custCd});
}

// The monthly rentals to bill for a month ("YYYYMM"), with the amount of each
// bill: those the billing rule takes and that are not billed for it yet. The
// payment type's name and the bank's are joined (both looked up by their
// keys) rather than asked for row by row.
PROCEDURE(sGet_ChareTarget, "@PayMonth") {
  const QString month = ctx.Text(QStringLiteral("@PayMonth")).trimmed();
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT R.RentKey, '1' AS Chk, substr(?, 1, 4) || '년 ' || substr(?, 5, 2) || '월' AS ReqMonth, "
          "R.CustCd, C.CustNm, C.JuminNo, C.PayDt, %1 AS PaidAmt, W.CodeNm AS PayType, "
          "COALESCE(K.Value1, '') AS BankNm, C.DepositNm, C.PayJuminNo, C.AccountNo, R.CustCd AS CustKey "
          "FROM RentOrder R LEFT JOIN Customer C ON C.CustCd = R.CustCd "
          "LEFT JOIN SysCode W ON W.CodeGroup = '19' AND W.Code = C.PayType "
          "LEFT JOIN BasicCode K ON K.BasicCd = C.BankCd WHERE %2 ORDER BY C.CustNm, R.RentKey")
          .arg(database::customers::MonthlyBillSql(QStringLiteral("R")),
               database::customers::BillableForMonthSql(QStringLiteral("R"))),
      {month, month, month, month, month});
}

// Writes the rent bill of one monthly rental for a month: an unpaid bill
// ("1", fee type 2) without a cash-book entry, for the order's customer and
// for the rent the order holds now, as the bill run writes it. A rental that
// the billing rule does not take, or that is billed for the month already,
// is refused, and so is an @PaidAmt other than that rent (read before the
// rent changed); the order row is locked first, so that a second workstation
// billing it waits and is then refused.
PROCEDURE(sI_Charge, "@RentKey", "@CustCd", "@PayMonth", "@PaidAmt", "@AdminCd") {
  database::billing::WriteMonthCharges(ctx.Connection(), ctx.Text(QStringLiteral("@PayMonth")),
                                       {{ctx.Int(QStringLiteral("@RentKey")), ctx.Int(QStringLiteral("@PaidAmt"))}},
                                       ctx.Int(QStringLiteral("@AdminCd")));
}

namespace database::billing {

namespace {

// The bills of one statement: a hundred, the steps the progress shows.
constexpr int kChargesAtOnce = 100;
// Keys locked, summed or recounted by one statement.
constexpr int kChargeKeysAtOnce = 1000;

QString ChargeMarks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u", "); }

// The run cut into statements of at most a hundred bills, none holding one
// rental twice: a rental that comes again starts the next, whose check then
// finds it billed.
QList<QList<MonthCharge>> ChargeSteps(const QList<MonthCharge>& charges) {
  QList<QList<MonthCharge>> steps(1);
  QSet<qint64> inStep;
  for (const MonthCharge& c : charges) {
    if (steps.last().size() == kChargesAtOnce || inStep.contains(c.rentKey)) {
      steps.append(QList<MonthCharge>());
      inStep.clear();
    }
    steps.last().append(c);
    inStep.insert(c.rentKey);
  }
  return steps;
}

// Takes the run's row of PaymentSumsHeld out, so the payment insert trigger
// keeps the sums again for what the transaction writes next.
void ReleaseSums(ProcContext& ctx) { ctx.Exec(QStringLiteral("DELETE FROM PaymentSumsHeld")); }

// A day row's key: its basis, day, status and branch.
struct DayKey {
  QString basis, dt, status;
  qint64 agent = 0;
  void AppendTo(QVariantList& params) const { params << basis << dt << status << agent; }
};

// The changes a recount makes to the day sums, added up per day row before
// they are kept: a month's bills take some 45,000 order day rows out of the
// day sums and put them back changed, onto a quarter as many day rows, and
// the day sums then add up a row per day row rather than two per order's.
// The rows are SalesOrderDayRows' (the order, the day row's key of basis,
// day, status and branch, then its figures), as SalesDayChange keeps them.
class DayChanges {
 public:
  explicit DayChanges(ProcContext& ctx) : ctx_(ctx) {}

  // Adds `sign` times the day rows of the orders `keys` as they stand. The
  // keys are bound as a list: a subquery of keys would not reach into the
  // view's unions, which would then be read whole.
  void Add(const QVariantList& keys, int sign) {
    Figures();
    const QString sql = QStringLiteral(
                            "SELECT * FROM SalesOrderDayRows R WHERE R.RentKey IN (%1) "
                            "AND R.Basis IN ('E', 'S', 'P', 'M')")
                            .arg(ChargeMarks(keys.size()));
    QByteArray key;
    const bool read = ctx_.Connection().ForEachRow(sql, keys, [&](const adodb::SqliteRow& r) {
      key.clear();
      for (int c = 1; c <= 4; ++c) key.append(r.Utf8(c)).append('\x1f');
      qint64* sums = Row(key, [&] {
        return DayKey{QString::fromUtf8(r.Utf8(1)), QString::fromUtf8(r.Utf8(2)), QString::fromUtf8(r.Utf8(3)),
                      r.Int(4)};
      });
      for (int f = 0; f < figures_; ++f) sums[f] += sign * r.Int(5 + f);
    });
    if (read) return;
    for (const QVariantList& r : ctx_.Query(sql, keys).rows) {
      key.clear();
      for (int c = 1; c <= 4; ++c) key.append(r.value(c).toString().toUtf8()).append('\x1f');
      qint64* sums = Row(key, [&] {
        return DayKey{r.value(1).toString(), r.value(2).toString(), r.value(3).toString(), r.value(4).toLongLong()};
      });
      for (int f = 0; f < figures_; ++f) sums[f] += sign * r.value(5 + f).toLongLong();
    }
  }

  // Adds `amount` to the figure `column` of one day row (basis, day, status
  // and branch).
  void AddTo(const QString& basis, const QString& dt, const QString& status, qint64 agent, int figure,
             qint64 amount) {
    Figures();
    const QByteArray key = basis.toUtf8() + '\x1f' + dt.toUtf8() + '\x1f' + status.toUtf8() + '\x1f' +
                           QByteArray::number(agent) + '\x1f';
    Row(key, [&] { return DayKey{basis, dt, status, agent}; })[figure] += amount;
  }

  // The place of a column of SalesDayChange among its figures.
  int Figure(const QString& column) {
    Figures();
    for (int i = 7; i < int(names_.size()); ++i)
      if (names_[i].compare(column, Qt::CaseInsensitive) == 0) return i - 7;
    throw adodb::ProcedureError(QStringLiteral("SalesDayChange: ") + column);
  }

  // Keeps what was added in SalesDayChange, a row for each day row that
  // changes, for ApplySalesChanges; and starts again. On a file, where one
  // writer at a time holds it all, the rows that change only by `straight`
  // (the owed amount of orders that stay in them) are added to the day sums
  // at once, by update in key order, rather than kept and grouped again.
  void Keep(int straight = -1) {
    // The rows that change, by their one changed figure (most change only
    // the owed amount: their other figures go as zeros), -1 for more.
    QMap<int, QList<int>> changed;
    for (int i = 0; i < int(dayKeys_.size()); ++i) {
      const qint64* sums = sums_.constData() + qsizetype(i) * figures_;
      const auto n = std::count_if(sums, sums + figures_, [](qint64 v) { return v != 0; });
      if (n == 1) changed[int(std::find_if(sums, sums + figures_, [](qint64 v) { return v != 0; }) - sums)] << i;
      else if (n > 1) changed[-1] << i;
    }
    if (changed.isEmpty()) return Clear();
    if (straight >= 0 && changed.contains(straight) && !ctx_.Connection().SqlDialect().IsServer()) {
      AddStraight(straight, changed.take(straight));
      if (changed.isEmpty()) return Clear();
    }
    const QVariant txid = ctx_.Scalar(QStringLiteral("SELECT Txid FROM SalesChangeTxid"));
    for (auto group = changed.cbegin(); group != changed.cend(); ++group) {
      const int only = group.key();
      QStringList figures;
      for (int f = 0; f < figures_; ++f) figures << (only < 0 || f == only ? QStringLiteral("?") : QStringLiteral("0"));
      const QString one = QStringLiteral("(?, 1, 0, ?, ?, ?, ?, ") + figures.join(u", ") + u')';
      constexpr int kRowsAtOnce = 500;
      for (qsizetype from = 0; from < group->size(); from += kRowsAtOnce) {
        const QList<int> some = group->mid(from, kRowsAtOnce);
        QVariantList params;
        params.reserve(some.size() * (5 + (only < 0 ? figures_ : 1)));
        for (int i : some) {
          params << txid;
          dayKeys_[i].AppendTo(params);
          const qint64* sums = sums_.constData() + qsizetype(i) * figures_;
          if (only >= 0) params << sums[only];
          else
            for (int f = 0; f < figures_; ++f) params << sums[f];
        }
        ctx_.Exec(QStringLiteral("INSERT INTO SalesDayChange VALUES ") + QStringList(some.size(), one).join(u", "),
                  params);
      }
    }
    Clear();
  }

 private:
  // Adds figure `figure` of the rows `rows` to their day rows, which hold
  // the orders already; a day row that is missing means sums out of step.
  void AddStraight(int figure, QList<int> rows) {
    std::sort(rows.begin(), rows.end(), [this](int a, int b) {
      const DayKey &x = dayKeys_[a], &y = dayKeys_[b];
      return std::tie(x.basis, x.dt, x.status, x.agent) < std::tie(y.basis, y.dt, y.status, y.agent);
    });
    const QString column = names_[7 + figure];
    constexpr int kRowsAtOnce = 500;
    for (qsizetype from = 0; from < rows.size(); from += kRowsAtOnce) {
      const QList<int> some = rows.mid(from, kRowsAtOnce);
      QVariantList params;
      params.reserve(some.size() * 5);
      for (int i : some) {
        dayKeys_[i].AppendTo(params);
        params << sums_[qsizetype(i) * figures_ + figure];
      }
      // Both engines name the columns of VALUES column1, column2 ...
      const int n = ctx_.Exec(
          QStringLiteral("WITH D AS (VALUES %1) UPDATE SalesDaySums SET %2 = SalesDaySums.%2 + D.column5 FROM D "
                         "WHERE SalesDaySums.Basis = D.column1 AND SalesDaySums.Dt = D.column2 "
                         "AND SalesDaySums.RStatus = D.column3 AND SalesDaySums.AgentCd = D.column4")
              .arg(QStringList(some.size(), QStringLiteral("(?, ?, ?, CAST(? AS BIGINT), CAST(? AS BIGINT))"))
                       .join(u", "),
                   column),
          params);
      if (n != some.size())
        throw adodb::ProcedureError(QStringLiteral("SalesDaySums: %1 day rows of %2 found").arg(n).arg(some.size()));
    }
  }

  void Clear() {
    rowOf_.clear();
    dayKeys_.clear();
    sums_.clear();
  }

  void Figures() {
    if (figures_ >= 0) return;
    names_ = ctx_.Query(QStringLiteral("SELECT * FROM SalesDayChange WHERE 1 = 0")).columns;
    figures_ = int(names_.size()) - 7;
  }

  template <class MakeKey>
  qint64* Row(const QByteArray& key, MakeKey makeKey) {
    auto it = rowOf_.constFind(key);
    if (it == rowOf_.constEnd()) {
      it = rowOf_.insert(key, int(dayKeys_.size()));
      dayKeys_ << makeKey();
      sums_.resize(sums_.size() + figures_, 0);
    }
    return sums_.data() + qsizetype(*it) * figures_;
  }

  ProcContext& ctx_;
  int figures_ = -1;
  QStringList names_;
  QHash<QByteArray, int> rowOf_;
  QList<DayKey> dayKeys_;
  QList<qint64> sums_;  // figures_ a day row
};

// The sales sums of some orders counted afresh at once, as the per-row
// recount counts one order, for what a bill changes: the order's own row of
// SalesOrderSums (its billed amount, its settlement months) and the day rows
// taken from it. Its paid days stay as they are: an unpaid bill has none,
// and the run changes no order's status or branch. The old day rows are
// taken out of `changes` and the new put in.
void RecountSalesOrderRows(ProcContext& ctx, DayChanges& changes, const QVariantList& keys) {
  const QString in = ChargeMarks(keys.size());
  changes.Add(keys, -1);
  ctx.Exec(QStringLiteral("DELETE FROM SalesOrderSums WHERE RentKey IN (%1)").arg(in), keys);
  ctx.Exec(QStringLiteral("INSERT INTO SalesOrderSums SELECT * FROM SalesOrderSumsSource WHERE RentKey IN (%1)").arg(in),
           keys);
  changes.Add(keys, 1);
}

// A bill the run wrote, with what its order's sales sums held before it
// (SalesOrderSums, read by the run's check): the status, branch and days of
// the order's own day rows (by return, start, first paid day, first
// settlement month), and whether the bill comes in or after its first
// settlement month.
struct WrittenBill {
  qint64 rentKey = 0, custCd = 0, amount = 0;
  bool straight = false;
  qint64 agent = 0;
  QString status, days[4];
};

// The stored order of a bill, as the check reads it, with its bill.
struct ChargedOrder {
  QString rentCd;
  qint64 custCd = 0, rent = 0;
  bool billable = false;
  WrittenBill written;
};

// The sales sums of some billed orders brought up to date with their bills
// (their billed amounts summed already). The run bills only orders the
// billing rule takes (monthly, out), whose owed amount (customers::
// OrderOwedSql, which the source view counts by) is their billed amount: a
// bill adds exactly its amount to it. So an unpaid bill changes two figures
// of its order's row of SalesOrderSums, the owed amount and the last
// settlement month, and on each of the order's own day rows the owed amount
// by as much; those are written from the bills, without reading the
// orders' sums again. An order whose bill comes before its first settlement
// month (its first bill, mostly) moves a day row: it is counted afresh.
void SumBilledSales(ProcContext& ctx, DayChanges& changes, const QList<WrittenBill>& bills, const QString& month) {
  static const QString kBases[4] = {QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("M")};
  QVariantList afresh, straight;
  const int owedFigure = changes.Figure(QStringLiteral("TotalDelayAmt"));
  for (const WrittenBill& b : bills) {
    if (!b.straight) {
      afresh << b.rentKey;
      continue;
    }
    straight << b.rentKey << b.amount;
    for (int i = 0; i < 4; ++i)
      if (!b.days[i].isNull()) changes.AddTo(kBases[i], b.days[i], b.status, b.agent, owedFigure, b.amount);
  }
  if (!afresh.isEmpty()) RecountSalesOrderRows(ctx, changes, afresh);
  if (straight.isEmpty()) return;
  // Both engines name the columns of VALUES column1, column2.
  ctx.Exec(QStringLiteral("WITH D AS (VALUES %1) UPDATE SalesOrderSums "
                          "SET TotalDelayAmt = SalesOrderSums.TotalDelayAmt + D.column2, "
                          "LastReqMonth = CASE WHEN SalesOrderSums.LastReqMonth < ? THEN ? "
                          "ELSE SalesOrderSums.LastReqMonth END FROM D WHERE SalesOrderSums.RentKey = D.column1")
               .arg(QStringList(straight.size() / 2, QStringLiteral("(CAST(? AS BIGINT), CAST(? AS BIGINT))"))
                        .join(u", ")),
           straight + QVariantList{month, month});
}

// Adds what the run changed of each customer's owed orders to its total
// (Customer.T_DelayAmt, the sum of its orders' owed amounts), the customers
// taken first; a few hundred customers a statement.
void AddOwedToCustomers(ProcContext& ctx, const QHash<qint64, qint64>& owedChange) {
  QList<qint64> customers;
  for (auto it = owedChange.cbegin(); it != owedChange.cend(); ++it)
    if (it.key() > 0 && it.value() != 0) customers << it.key();
  std::sort(customers.begin(), customers.end());
  constexpr qsizetype kAtOnce = 500;
  for (qsizetype i = 0; i < customers.size(); i += kAtOnce) {
    const QList<qint64> some = customers.mid(i, kAtOnce);
    QVariantList keys, params;
    for (qint64 c : some) {
      keys << c;
      params << c << owedChange.value(c);
    }
    ctx.Connection().LockRows(QStringLiteral("Customer"), QStringLiteral("CustCd"), keys);
    // Both engines name the columns of VALUES column1, column2.
    ctx.Exec(QStringLiteral("WITH D AS (VALUES %1) UPDATE Customer "
                            "SET T_DelayAmt = COALESCE(Customer.T_DelayAmt, 0) + D.column2 FROM D "
                            "WHERE Customer.CustCd = D.column1")
                 .arg(QStringList(some.size(), QStringLiteral("(CAST(? AS BIGINT), CAST(? AS BIGINT))")).join(u", ")),
             params);
  }
}

// Adds the kept changes to the day sums, once for the run: at once, or at
// the commit where the engine keeps them till then.
void ApplySalesChanges(ProcContext& ctx) { ctx.Exec(QStringLiteral("INSERT INTO SalesDayApply (Txid) VALUES (0)")); }

}  // namespace

void WriteMonthCharges(adodb::Connection& conn, const QString& month, const QList<MonthCharge>& charges,
                       qint64 adminCd, const std::function<void(int)>& progress) {
  QList<adodb::Parameter> noArgs;
  ProcContext ctx(conn, noArgs);
  const QString gone = QStringLiteral("청구작성 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
  const QString billMonth = month.trimmed();
  QList<qint64> rentals;
  for (const MonthCharge& c : charges) rentals << c.rentKey;
  std::sort(rentals.begin(), rentals.end());
  rentals.erase(std::unique(rentals.begin(), rentals.end()), rentals.end());
  const QVariantList keys(rentals.begin(), rentals.end());
  // Every save takes a rental's row before its customer's, and two runs
  // take their rentals in key order, all before the first bill: neither
  // waits for the other while holding what the other needs.
  for (qsizetype i = 0; i < keys.size(); i += kChargeKeysAtOnce)
    conn.LockRows(QStringLiteral("RentOrder"), QStringLiteral("RentKey"), keys.mid(i, kChargeKeysAtOnce));
  const QString bill = database::customers::MonthlyBillSql(QStringLiteral("R"));
  // With what the order's sales sums hold before its bill, for the run's
  // own sums of it (SumBilledSales).
  const QString check =
      QStringLiteral("SELECT R.RentKey, R.RentCd, R.CustCd, %1, CASE WHEN %2 THEN 1 ELSE 0 END, "
                     "S.FirstReqMonth, S.RStatus, S.AgentCd, S.E_Dt, S.S_Dt, S.FirstPaidDt "
                     "FROM RentOrder R LEFT JOIN SalesOrderSums S ON S.RentKey = R.RentKey WHERE R.RentKey IN (%3)")
          .arg(bill, database::customers::BillableForMonthSql(QStringLiteral("R")));
  const QString insert = QStringLiteral(
      "INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PayType, PaidAmt, AdminCd, RegDt) "
      "SELECT R.RentKey, NULLIF(R.CustCd, 0), '1', ?, ?, %1, ?, getdate() FROM RentOrder R WHERE R.RentKey IN (%2)")
                             .arg(bill);
  // A run of many bills holds the payment insert trigger and adds the bills
  // to their orders' sums itself, a thousand orders a statement, as the
  // trigger would add them (a bill's amount to BilledAmt; the orders are
  // held, so the rent is the one the insert read). The hold also keeps the
  // sales sums from recounting an order per bill and again per billed
  // amount: the orders are recounted a thousand together after their bills,
  // and the changes added to the day sums once at the end. A single bill goes by the
  // triggers, and so does a run outside a transaction, where the hold
  // would be committed on its own.
  const bool holdSums = charges.size() > 1 && conn.InTransaction();
  const QString sums = QStringLiteral("UPDATE RentOrder SET BilledAmt = BilledAmt + %1 WHERE RentKey IN (%2)")
                           .arg(database::customers::MonthlyBillSql(QStringLiteral("RentOrder")));
  if (holdSums) ctx.Exec(QStringLiteral("INSERT INTO PaymentSumsHeld (Held) VALUES (1)"));
  QList<qint64> customers;
  // The orders whose bills are written and not yet added to their sums: a
  // thousand at once, fewer and larger statements than the hundreds of the
  // progress. None comes twice (a second bill of a rental is refused).
  QList<WrittenBill> unsummed;
  DayChanges changes(ctx);
  // What the summed bills changed of each customer's owed total: a bill
  // adds its amount to its order's owed amount (see SumBilledSales).
  QHash<qint64, qint64> owedChange;
  const auto sumBilled = [&] {
    while (!unsummed.isEmpty()) {
      const QList<WrittenBill> some = unsummed.mid(0, kChargeKeysAtOnce);
      QVariantList keys;
      for (const WrittenBill& b : some) keys << b.rentKey;
      ctx.Exec(sums.arg(ChargeMarks(keys.size())), keys);
      // Summed: a failure after this point must not add them again.
      unsummed.remove(0, some.size());
      for (const WrittenBill& b : some) owedChange[b.custCd] += b.amount;
      SumBilledSales(ctx, changes, some, billMonth);
    }
  };
  int written = 0;
  try {
    for (const QList<MonthCharge>& step : ChargeSteps(charges)) {
      if (step.isEmpty()) continue;
      QVariantList params{billMonth, billMonth, billMonth}, stepKeys;
      for (const MonthCharge& c : step) stepKeys << c.rentKey;
      QHash<qint64, ChargedOrder> stored;
      for (const QVariantList& r : ctx.Query(check.arg(ChargeMarks(step.size())), params + stepKeys).rows) {
        ChargedOrder& o = stored[r.value(0).toLongLong()];
        o.rentCd = r.value(1).toString();
        o.custCd = KeyOf(r.value(2));
        o.rent = r.value(3).toLongLong();
        o.billable = r.value(4).toInt() == 1;
        WrittenBill& b = o.written;
        b.rentKey = r.value(0).toLongLong();
        b.custCd = o.custCd;
        b.amount = o.rent;
        const QString first = r.value(5).toString().trimmed();
        b.straight = !first.isEmpty() && first <= billMonth;
        b.status = r.value(6).toString();
        b.agent = r.value(7).toLongLong();
        for (int i = 0; i < 3; ++i) b.days[i] = r.value(8 + i).isNull() ? QString() : r.value(8 + i).toString();
        b.days[3] = r.value(5).isNull() ? QString() : r.value(5).toString();
      }
      // The first bill at fault, in the run's order, refuses the run.
      for (const MonthCharge& c : step) {
        const PaymentFields f = CheckedPaymentFields(ctx, QStringLiteral("1"), billMonth, c.amount);
        const auto order = stored.constFind(c.rentKey);
        if (order == stored.constEnd()) ctx.Refuse(gone);
        if (!order->billable)
          ctx.Refuse(QStringLiteral("청구작성 : 계약번호 %1은(는) 해당 월의 청구대상이 아니거나 이미 청구되었습니다.")
                         .arg(order->rentCd));
        if (order->rent != f.amount)
          ctx.Refuse(QStringLiteral("청구작성 : 계약번호 %1의 월 대여료가 조회 후 %2원으로 변경되었습니다. 다시 조회하여 주십시오.")
                         .arg(order->rentCd, QLocale(QLocale::English).toString(order->rent)));
        customers << order->custCd;
      }
      // The rentals are held since the check: every one gets its bill.
      ctx.Exec(insert.arg(ChargeMarks(step.size())), QVariantList{billMonth, kRentFeeType, adminCd} + stepKeys);
      if (holdSums) {
        for (const MonthCharge& c : step) unsummed << stored.value(c.rentKey).written;
        if (unsummed.size() >= kChargeKeysAtOnce) sumBilled();
      }
      written += int(step.size());
      if (progress) progress(written);
    }
  } catch (...) {
    // A refusal can be caught and the transaction go on: the trigger must
    // not stay held for the payments it writes next. (After a failed
    // statement on the server the transaction is lost, and the row with it.)
    if (holdSums) {
      try {
        // Bills written but not summed yet are counted before the
        // triggers take over again.
        sumBilled();
        changes.Keep(changes.Figure(QStringLiteral("TotalDelayAmt")));
        ApplySalesChanges(ctx);
        AddOwedToCustomers(ctx, owedChange);
      } catch (...) {
      }
      try {
        ReleaseSums(ctx);
      } catch (...) {
      }
    }
    throw;
  }
  if (holdSums) {
    sumBilled();
    changes.Keep(changes.Figure(QStringLiteral("TotalDelayAmt")));
    ApplySalesChanges(ctx);
    ReleaseSums(ctx);
    AddOwedToCustomers(ctx, owedChange);
  } else {
    RefreshTotals(ctx, customers);
  }
}

}  // namespace database::billing
