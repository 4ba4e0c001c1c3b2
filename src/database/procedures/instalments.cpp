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
// It is the cash of the contract's paying branch (Good_HarMst.AgentCd), set
// when the row is written and kept by every edit, whoever saves it.
// A change of the contract's goods or finance company rewrites the
// counterpart and remark of its payments' rows with it (sU_Har).
#include "database/procedures/instalments.h"

#include "database/ProcedureHost.h"
#include "database/procedures/cash_rows.h"

namespace database::instalments {

const QString kContractGoneMessage =
    QStringLiteral("할부금 납입 : 해당 할부정보가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
const QString kPaymentGoneMessage =
    QStringLiteral("납입내역 : 해당 납입내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
const QString kContractEditGoneMessage =
    QStringLiteral("할부금 수정 : 해당 할부정보가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");

}  // namespace database::instalments

namespace {

using database::ProcContext;
using database::instalments::kContractEditGoneMessage;
using database::instalments::kContractGoneMessage;
using database::instalments::kPaymentGoneMessage;

QVariant HarKeyOrNull(qint64 key) { return key == 0 ? QVariant() : QVariant(key); }

// The contract a payment is written on, taken first (FOR UPDATE on a server;
// SQLite's write transaction holds the file), so that its status and its
// count of payments are read as they stand.
struct HarContract {
  qint64 harCnt = 0, agentCd = 0;  // agentCd 0: the head office
  QString status, goodNm, corpNm;
};

std::optional<HarContract> LockHarContract(ProcContext& ctx, qint64 harMstCd) {
  ctx.Query(QStringLiteral("SELECT HarMstCd FROM Good_HarMst WHERE HarMstCd = ?") +
                ctx.Connection().SqlDialect().ForUpdate(),
            {harMstCd});
  const adodb::ResultData d = ctx.Query(
      QStringLiteral("SELECT M.HarCnt, M.HarStatus, G.GoodNm, C.CorpNm, M.AgentCd FROM Good_HarMst M "
                     "LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd "
                     "WHERE M.HarMstCd = ?"),
      {harMstCd});
  if (d.rows.isEmpty()) return std::nullopt;
  const QVariantList& v = d.rows.first();
  return HarContract{v.value(0).toLongLong(), v.value(4).toLongLong(), v.value(1).toString().trimmed(),
                     v.value(2).toString().trimmed(), v.value(3).toString().trimmed()};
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

// The remark of a payment's cash-book row: the goods and the instalment.
QString HarCashRemark(const QString& goodNm, qint64 paidCount) {
  return (goodNm.trimmed() + QLatin1Char(' ') + QString::number(paidCount) + QStringLiteral("회차")).trimmed();
}

// Writes the payment's cash-book row: rewrites `cashCd` when it is stored,
// else inserts one in the contract's paying branch. Gives the row's CashCd.
qint64 PostHarCashRow(ProcContext& ctx, const HarPayFields& f, const HarContract& contract, qint64 cashCd) {
  database::cash::CashRow cash;
  cash.cashDt = f.paidDt;
  cash.cashType = QStringLiteral("1");
  cash.cashTypeCd = database::instalments::kInstalmentCashItem;
  cash.amount = f.paidAmt;
  cash.taxAmt = 0;
  cash.payType = f.paidCd;
  cash.targetNm = contract.corpNm;
  cash.remark = HarCashRemark(contract.goodNm, f.paidCount);
  const qint64 admin = ctx.Int(QStringLiteral("@AdminCd"));
  if (cashCd != 0 && database::cash::UpdateRow(ctx.Connection(), cash, cashCd, contract.agentCd, admin,
                                                database::cash::EditBranch::Keep) == 1)
    return cashCd;
  const qint64 key = database::cash::InsertRow(ctx.Connection(), cash, contract.agentCd, admin);
  if (key <= 0) ctx.Refuse(QStringLiteral("현금출납 : 등록된 현금출납 내역의 번호를 읽지 못했습니다."));
  return key;
}

// Rewrites the counterpart and remark of the cash-book rows of the
// contract's payments from the contract as stored now.
void RenameHarCashRows(ProcContext& ctx, qint64 harMstCd, const HarContract& contract, qint64 admin) {
  const adodb::ResultData d = ctx.Query(
      QStringLiteral("SELECT CashCd, PaidCount FROM Good_HarSub WHERE HarMstCd = ? AND CashCd IS NOT NULL"), {harMstCd});
  for (const QVariantList& row : d.rows)
    database::cash::UpdateNames(ctx.Connection(), contract.corpNm,
                                HarCashRemark(contract.goodNm, row.value(1).toLongLong()), row.value(0).toLongLong(),
                                admin);
}

// Reopens a paid-off contract whose payments fall below its instalments.
void ReopenHarContract(ProcContext& ctx, qint64 harMstCd) {
  ctx.Exec(QStringLiteral("UPDATE Good_HarMst SET HarStatus = '0' WHERE HarMstCd = ? AND HarStatus = '1' AND "
                          "(SELECT COUNT(*) FROM Good_HarSub S WHERE S.HarMstCd = Good_HarMst.HarMstCd) < "
                          "COALESCE(HarCnt, 0)"),
           {harMstCd});
}

}  // namespace

// Changes a stored contract as its editor sends it. When its goods or its
// finance company change, its payments' cash-book rows take the new names
// in the same transaction. A contract that is gone is refused.
PROCEDURE(sU_Har, "@HarMstCd", "@HarStatus", "@GoodCd", "@HarCorpCd", "@HS_DT", "@HE_DT", "@HarCnt", "@HarAmt",
          "@HarRate", "@HarSuSu", "@HarPayDt", "@HarMonthAmt", "@Remark", "@AgentCd", "@UpdateAdminCd") {
  const qint64 harMstCd = ctx.Int(QStringLiteral("@HarMstCd"));
  if (ctx.IsNull(QStringLiteral("@HarMstCd")) || !LockHarContract(ctx, harMstCd)) ctx.Refuse(kContractEditGoneMessage);
  const adodb::ResultData old =
      ctx.Query(QStringLiteral("SELECT GoodCd, HarCorpCd FROM Good_HarMst WHERE HarMstCd = ?"), {harMstCd});
  const auto key = [&ctx](const char* name) {
    const QVariant v = ctx.Arg(QString::fromLatin1(name));
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toLongLong());
  };
  const QVariant goodCd = key("@GoodCd"), corpCd = key("@HarCorpCd");
  const auto same = [](const QVariant& a, const QVariant& b) {
    return a.isNull() == b.isNull() && (a.isNull() || a.toLongLong() == b.toLongLong());
  };
  const bool renamed = !same(old.rows.value(0).value(0), goodCd) || !same(old.rows.value(0).value(1), corpCd);
  QVariantList values{ctx.Arg(QStringLiteral("@HarStatus")), goodCd, corpCd};
  for (const char* name : {"@HS_DT", "@HE_DT", "@HarCnt", "@HarAmt", "@HarRate", "@HarSuSu", "@HarPayDt",
                           "@HarMonthAmt", "@Remark", "@AgentCd", "@UpdateAdminCd"})
    values << ctx.Arg(QString::fromLatin1(name));
  values << harMstCd;
  if (ctx.Exec(QStringLiteral("UPDATE Good_HarMst SET HarStatus = ?, GoodCd = ?, HarCorpCd = ?, HS_DT = ?, HE_DT = ?, "
                              "HarCnt = ?, HarAmt = ?, HarRate = ?, HarSuSu = ?, HarPayDt = ?, HarMonthAmt = ?, "
                              "Remark = ?, AgentCd = ?, UpdateAdminCd = ?, EditDt = getdate() WHERE HarMstCd = ?"),
               values) != 1)
    ctx.Refuse(kContractEditGoneMessage);
  if (!renamed) return;
  const std::optional<HarContract> now = LockHarContract(ctx, harMstCd);
  if (now) RenameHarCashRows(ctx, harMstCd, *now, ctx.Int(QStringLiteral("@UpdateAdminCd")));
}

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
