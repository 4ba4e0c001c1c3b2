// Procedures of the instalment purchases: the one writer of a payment
// (Good_HarSub) with its cash-book row and its contract's status, and the
// delete of a contract with everything it holds. The payment editor, the
// payment list, the contract list and the goods editor's instalment tab all
// call them.
//
// A payment is an expense of the shop: one CashPayment row of account item
// 상품구매, its amount in CashOAmt, its means the payment's method, its day the
// payment's day, its counterpart the finance company and its remark the
// goods name with the instalment ("n회차"). The row is written here in the
// payment's transaction and belongs to the payment (cash owner Instalment).
#include "database/procedures/instalments.h"

#include "database/ProcedureHost.h"
#include "database/procedures/cash_rows.h"

namespace database::instalments {

const QString kContractGoneMessage =
    QStringLiteral("할부금 납입 : 해당 할부정보가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
const QString kPaymentGoneMessage =
    QStringLiteral("납입내역 : 해당 납입내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");

}  // namespace database::instalments

namespace {

using database::ProcContext;
using database::instalments::kContractGoneMessage;
using database::instalments::kPaymentGoneMessage;

QVariant HarKeyOrNull(qint64 key) { return key == 0 ? QVariant() : QVariant(key); }

// The contract a payment is written on, taken first (FOR UPDATE on a server;
// SQLite's write transaction holds the file), so that its status and its
// count of payments are read as they stand.
struct HarContract {
  qint64 harCnt = 0;
  QString status, goodNm, corpNm;
};

std::optional<HarContract> LockHarContract(ProcContext& ctx, qint64 harMstCd) {
  ctx.Query(QStringLiteral("SELECT HarMstCd FROM Good_HarMst WHERE HarMstCd = ?") +
                ctx.Connection().SqlDialect().ForUpdate(),
            {harMstCd});
  const adodb::ResultData d = ctx.Query(
      QStringLiteral("SELECT M.HarCnt, M.HarStatus, G.GoodNm, C.CorpNm FROM Good_HarMst M "
                     "LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd "
                     "WHERE M.HarMstCd = ?"),
      {harMstCd});
  if (d.rows.isEmpty()) return std::nullopt;
  const QVariantList& v = d.rows.first();
  return HarContract{v.value(0).toLongLong(), v.value(1).toString().trimmed(), v.value(2).toString().trimmed(),
                     v.value(3).toString().trimmed()};
}

// A stored payment, taken first as its contract is.
struct HarPayment {
  qint64 harMstCd = 0, cashCd = 0;
};

std::optional<HarPayment> LockHarPayment(ProcContext& ctx, qint64 harSubCd) {
  ctx.Query(QStringLiteral("SELECT HarSubCd FROM Good_HarSub WHERE HarSubCd = ?") +
                ctx.Connection().SqlDialect().ForUpdate(),
            {harSubCd});
  const adodb::ResultData d =
      ctx.Query(QStringLiteral("SELECT HarMstCd, CashCd FROM Good_HarSub WHERE HarSubCd = ?"), {harSubCd});
  if (d.rows.isEmpty()) return std::nullopt;
  return HarPayment{d.rows[0].value(0).toLongLong(), d.rows[0].value(1).toLongLong()};
}

// The fields of a payment as the caller sends them, checked: a day, an
// instalment from 1, a method and an amount above 0.
struct HarPayFields {
  QString paidDt;
  qint64 paidCount = 0, paidCd = 0, paidAmt = 0;
  QVariant remark;
};

HarPayFields CheckedHarPayFields(ProcContext& ctx) {
  HarPayFields f;
  f.paidDt = ctx.Text(QStringLiteral("@PaidDt")).trimmed();
  if (f.paidDt.size() != 10) ctx.Refuse(QStringLiteral("납입일시 : 납입일시가 올바르지 않습니다."));
  f.paidCount = ctx.Int(QStringLiteral("@PaidCount"));
  if (f.paidCount < 1) ctx.Refuse(QStringLiteral("납입회차 : 납입회차가 올바르지 않습니다."));
  f.paidCd = ctx.Int(QStringLiteral("@PaidCd"));
  if (f.paidCd == 0) ctx.Refuse(QStringLiteral("납입방식은(는) 필수항목입니다. 반드시 입력하여 주십시오."));
  f.paidAmt = ctx.Int(QStringLiteral("@PaidAmt"));
  if (f.paidAmt <= 0) ctx.Refuse(QStringLiteral("납입금액 : 납입금액은 0보다 커야 합니다."));
  const QString remark = ctx.Text(QStringLiteral("@Remark")).trimmed();
  if (!remark.isEmpty()) f.remark = remark;
  return f;
}

// Writes the payment's cash-book row: rewrites `cashCd` when it is stored,
// else inserts one. Gives the row's CashCd.
qint64 PostHarCashRow(ProcContext& ctx, const HarPayFields& f, const HarContract& contract, qint64 cashCd) {
  database::cash::CashRow cash;
  cash.cashDt = f.paidDt;
  cash.cashType = QStringLiteral("1");
  cash.cashTypeCd = database::instalments::kInstalmentCashItem;
  cash.amount = f.paidAmt;
  cash.taxAmt = 0;
  cash.payType = f.paidCd;
  cash.targetNm = contract.corpNm;
  cash.remark = (contract.goodNm + QLatin1Char(' ') + QString::number(f.paidCount) + QStringLiteral("회차")).trimmed();
  const qint64 admin = ctx.Int(QStringLiteral("@AdminCd"));
  const qint64 agent =
      admin == 0 ? 0 : ctx.Scalar(QStringLiteral("SELECT AgentCd FROM Admin WHERE AdminCd = ?"), {admin}).toLongLong();
  if (cashCd != 0 && database::cash::UpdateRow(ctx.Connection(), cash, cashCd, agent, admin) == 1) return cashCd;
  const qint64 key = database::cash::InsertRow(ctx.Connection(), cash, agent, admin);
  if (key <= 0) ctx.Refuse(QStringLiteral("현금출납 : 등록된 현금출납 내역의 번호를 읽지 못했습니다."));
  return key;
}

// Reopens a paid-off contract whose payments fall below its instalments.
void ReopenHarContract(ProcContext& ctx, qint64 harMstCd) {
  ctx.Exec(QStringLiteral("UPDATE Good_HarMst SET HarStatus = '0' WHERE HarMstCd = ? AND HarStatus = '1' AND "
                          "(SELECT COUNT(*) FROM Good_HarSub S WHERE S.HarMstCd = Good_HarMst.HarMstCd) < "
                          "COALESCE(HarCnt, 0)"),
           {harMstCd});
}

}  // namespace

// Adds one payment on a stored contract with its cash-book row; with
// @PaidOff "1" the contract is marked paid off ("1") in the same
// transaction. Gives the new HarSubCd. A contract that is gone is refused.
PROCEDURE(sI_HarPay, "@HarMstCd", "@PaidDt", "@PaidCount", "@PaidCd", "@PaidAmt", "@Remark", "@PaidOff",
          "@AdminCd") {
  const qint64 harMstCd = ctx.Int(QStringLiteral("@HarMstCd"));
  const std::optional<HarContract> contract = LockHarContract(ctx, harMstCd);
  if (!contract) ctx.Refuse(kContractGoneMessage);
  const HarPayFields f = CheckedHarPayFields(ctx);
  const qint64 cashCd = PostHarCashRow(ctx, f, *contract, 0);
  const qint64 admin = ctx.Int(QStringLiteral("@AdminCd"));
  ctx.Exec(QStringLiteral("INSERT INTO Good_HarSub (HarMstCd, CashCd, PaidDt, PaidCount, PaidCd, PaidAmt, Remark, "
                          "AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
           {harMstCd, cashCd, f.paidDt, f.paidCount, f.paidCd, f.paidAmt, f.remark, HarKeyOrNull(admin)});
  const qint64 harSubCd = ctx.LastId();
  if (ctx.Text(QStringLiteral("@PaidOff")).trimmed() == QLatin1String("1") &&
      ctx.Exec(QStringLiteral("UPDATE Good_HarMst SET HarStatus = '1', UpdateAdminCd = ?, EditDt = getdate() "
                              "WHERE HarMstCd = ?"),
               {HarKeyOrNull(admin), harMstCd}) != 1)
    ctx.Refuse(kContractGoneMessage);
  ctx.result.columns = {QStringLiteral("HarSubCd")};
  ctx.result.rows = {{harSubCd}};
}

// Changes one payment and its cash-book row (a payment whose row is gone
// gets one); its contract stays. A payment that is gone is refused.
PROCEDURE(sU_HarPay, "@HarSubCd", "@PaidDt", "@PaidCount", "@PaidCd", "@PaidAmt", "@Remark", "@AdminCd") {
  const qint64 harSubCd = ctx.Int(QStringLiteral("@HarSubCd"));
  const std::optional<HarPayment> old = LockHarPayment(ctx, harSubCd);
  if (!old) ctx.Refuse(kPaymentGoneMessage);
  const std::optional<HarContract> contract = LockHarContract(ctx, old->harMstCd);
  if (!contract) ctx.Refuse(kContractGoneMessage);
  const HarPayFields f = CheckedHarPayFields(ctx);
  const qint64 cashCd = PostHarCashRow(ctx, f, *contract, old->cashCd);
  if (ctx.Exec(QStringLiteral("UPDATE Good_HarSub SET CashCd = ?, PaidDt = ?, PaidCount = ?, PaidCd = ?, PaidAmt = ?, "
                              "Remark = ?, UpdateAdminCd = ?, EditDt = getdate() WHERE HarSubCd = ?"),
               {cashCd, f.paidDt, f.paidCount, f.paidCd, f.paidAmt, f.remark,
                HarKeyOrNull(ctx.Int(QStringLiteral("@AdminCd"))), harSubCd}) != 1)
    ctx.Refuse(kPaymentGoneMessage);
}

// Deletes one payment with its cash-book row; a paid-off contract whose
// payments now fall below its instalments is ongoing again. A payment that
// is gone is refused.
PROCEDURE(sD_HarPay, "@HarSubCd") {
  const qint64 harSubCd = ctx.Int(QStringLiteral("@HarSubCd"));
  const QString gone =
      QStringLiteral("납입내역 삭제 : 삭제할 납입내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  const std::optional<HarPayment> old = LockHarPayment(ctx, harSubCd);
  if (!old) ctx.Refuse(gone);
  LockHarContract(ctx, old->harMstCd);
  if (ctx.Exec(QStringLiteral("DELETE FROM Good_HarSub WHERE HarSubCd = ?"), {harSubCd}) != 1) ctx.Refuse(gone);
  if (old->cashCd != 0) ctx.Exec(QStringLiteral("DELETE FROM CashPayment WHERE CashCd = ?"), {old->cashCd});
  ReopenHarContract(ctx, old->harMstCd);
}

// Deletes a contract with its payments and their cash-book rows. A contract
// that is gone is refused.
PROCEDURE(sD_Har, "@HarMstCd") {
  const qint64 harMstCd = ctx.Int(QStringLiteral("@HarMstCd"));
  const QString gone =
      QStringLiteral("할부 삭제 : 삭제할 할부정보가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  if (ctx.IsNull(QStringLiteral("@HarMstCd")) || !LockHarContract(ctx, harMstCd)) ctx.Refuse(gone);
  ctx.Exec(QStringLiteral("DELETE FROM CashPayment WHERE CashCd IN "
                          "(SELECT S.CashCd FROM Good_HarSub S WHERE S.HarMstCd = ? AND S.CashCd IS NOT NULL)"),
           {harMstCd});
  ctx.Exec(QStringLiteral("DELETE FROM Good_HarSub WHERE HarMstCd = ?"), {harMstCd});
  if (ctx.Exec(QStringLiteral("DELETE FROM Good_HarMst WHERE HarMstCd = ?"), {harMstCd}) != 1) ctx.Refuse(gone);
}
