// Procedures of the consumables: the replacements of consumables on goods
// items, which keep the current replacement of each pair, and the delete of
// a consumable item.
#include "consumables.h"

#include "database/ProcedureHost.h"
#include "database/RowLocks.h"
#include "references.h"

namespace database::consumables {

void RenumberReplacements(adodb::Connection& conn, qint64 goodCd, qint64 supplyId) {
  const adodb::ResultData latest =
      conn.Query(QStringLiteral("SELECT RpID FROM Good_Service WHERE GoodCd = ? AND SupplyID = ? "
                                "ORDER BY RpSDt DESC, RpID DESC LIMIT 1"),
                 {goodCd, supplyId});
  if (latest.rows.isEmpty()) return;
  const qint64 current = latest.rows.first().first().toLongLong();
  // Only the rows whose mark changes are written.
  conn.Execute(QStringLiteral("UPDATE Good_Service SET RSeq = CASE WHEN RpID = ? THEN 0 ELSE 1 END "
                              "WHERE GoodCd = ? AND SupplyID = ? AND RSeq <> CASE WHEN RpID = ? THEN 0 ELSE 1 END"),
               {current, goodCd, supplyId, current});
}

void RenumberAllReplacements(adodb::Connection& conn) {
  conn.Execute(QStringLiteral(
      "UPDATE Good_Service SET RSeq = CASE WHEN EXISTS (SELECT 1 FROM Good_Service N "
      "WHERE N.GoodCd = Good_Service.GoodCd AND N.SupplyID = Good_Service.SupplyID "
      "AND (N.RpSDt > Good_Service.RpSDt OR (N.RpSDt = Good_Service.RpSDt AND N.RpID > Good_Service.RpID))) "
      "THEN 1 ELSE 0 END WHERE SupplyID IS NOT NULL"));
}

}  // namespace database::consumables

namespace {

using database::consumables::RenumberReplacements;

// Every table that names a consumable item. An item that any of them holds
// keeps its row, so its replacements and stock bookings keep their name; the
// user sets it "비사용" instead. A table that comes to name consumables joins
// this list.
const database::Referrer kSupplyReferrers[] = {
    {"교환내역", "건", "Good_Service", "SupplyID"},
    {"입출고내역", "건", "Good_Stock", "StockCd"},
};

QVariant ServiceArg(const database::ProcContext& ctx, const char* name) {
  const QString n = QString::fromLatin1(name);
  return ctx.IsNull(n) ? QVariant() : ctx.Arg(n);
}

QVariant ServiceIntArg(const database::ProcContext& ctx, const char* name) {
  const QString n = QString::fromLatin1(name);
  return ctx.IsNull(n) ? QVariant() : QVariant(ctx.Int(n));
}

// The consumable of a replacement: one that is stored. A consumable deleted
// on another workstation after the editor listed it is refused.
qint64 ServiceSupply(database::ProcContext& ctx, const QString& head) {
  const qint64 supply = ctx.Int(QStringLiteral("@SupplyID"));
  if (ctx.IsNull(QStringLiteral("@SupplyID")) ||
      ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_Supply WHERE SupplyID = ?"), {supply}).toLongLong() == 0)
    ctx.Refuse(head + QStringLiteral(" : 선택하신 소모품이 없습니다. 다른 사용자가 삭제하였을 수 있습니다."));
  return supply;
}

// The goods item and consumable of a stored replacement, its item locked
// against a second writer of the same pair; the refusal when it is gone.
std::pair<qint64, QVariant> ServiceRow(database::ProcContext& ctx, qint64 rpId, const QString& refusal) {
  const QString sql = QStringLiteral("SELECT GoodCd, SupplyID FROM Good_Service WHERE RpID = ?");
  adodb::ResultData row = ctx.Query(sql, {rpId});
  if (row.rows.isEmpty()) ctx.Refuse(refusal);
  const qint64 good = row.rows.first().at(0).toLongLong();
  database::LockGoodSubRows(ctx.Connection(), {good});
  // Read again under the lock: a writer that held it may have changed or deleted the row.
  row = ctx.Query(sql, {rpId});
  if (row.rows.isEmpty()) ctx.Refuse(refusal);
  return {good, row.rows.first().at(1)};
}

void RenumberServicePair(database::ProcContext& ctx, qint64 goodCd, const QVariant& supplyId) {
  if (!supplyId.isNull()) RenumberReplacements(ctx.Connection(), goodCd, supplyId.toLongLong());
}

}  // namespace

// A new replacement of a consumable on a goods item; the result is its RpID.
// It becomes the current one of the pair when it was done last.
PROCEDURE(sI_Good_Service, "@GoodCd", "@SpCategory", "@SupplyID", "@RpSDt", "@RpEDt", "@RpCycle", "@RpAmt",
          "@Remark", "@AdminCd") {
  const qint64 good = ctx.Int(QStringLiteral("@GoodCd"));
  // Two workstations recording on one item take turns over its rows.
  database::LockGoodSubRows(ctx.Connection(), {good});
  const qint64 supply = ServiceSupply(ctx, QStringLiteral("교환등록"));
  ctx.Exec(QStringLiteral("INSERT INTO Good_Service (GoodCd, RSeq, SpCategory, SupplyID, RpSDt, RpEDt, RpCycle, RpAmt, "
                          "Remark, AdminCd, RegDt) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
           {good, ServiceIntArg(ctx, "@SpCategory"), supply, ServiceArg(ctx, "@RpSDt"), ServiceArg(ctx, "@RpEDt"),
            ServiceIntArg(ctx, "@RpCycle"), ServiceIntArg(ctx, "@RpAmt"), ServiceArg(ctx, "@Remark"),
            ServiceIntArg(ctx, "@AdminCd")});
  const qint64 key = ctx.LastId();
  RenumberReplacements(ctx.Connection(), good, supply);
  ctx.result.columns = {QStringLiteral("RpID")};
  ctx.result.rows = {{key}};
}

// A correction of a replacement. Its pair before and after the change both
// keep one current row.
PROCEDURE(sU_Good_Service, "@RpID", "@SpCategory", "@SupplyID", "@RpSDt", "@RpEDt", "@RpCycle", "@RpAmt", "@Remark",
          "@UpdateAdminCd") {
  const qint64 key = ctx.Int(QStringLiteral("@RpID"));
  const auto [good, before] = ServiceRow(
      ctx, key, QStringLiteral("교환내역 수정 : 수정할 교환내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  const qint64 supply = ServiceSupply(ctx, QStringLiteral("교환내역 수정"));
  ctx.Exec(QStringLiteral("UPDATE Good_Service SET SpCategory = ?, SupplyID = ?, RpSDt = ?, RpEDt = ?, RpCycle = ?, "
                          "RpAmt = ?, Remark = ?, UpdateAdminCd = ?, EditDt = getdate() WHERE RpID = ?"),
           {ServiceIntArg(ctx, "@SpCategory"), supply, ServiceArg(ctx, "@RpSDt"), ServiceArg(ctx, "@RpEDt"),
            ServiceIntArg(ctx, "@RpCycle"), ServiceIntArg(ctx, "@RpAmt"), ServiceArg(ctx, "@Remark"),
            ServiceIntArg(ctx, "@UpdateAdminCd"), key});
  RenumberServicePair(ctx, good, before);
  if (before.isNull() || before.toLongLong() != supply) RenumberReplacements(ctx.Connection(), good, supply);
}

// Deletes one replacement; the pair's latest remaining one becomes current.
PROCEDURE(sD_Good_Service, "@RpID") {
  const qint64 key = ctx.Int(QStringLiteral("@RpID"));
  const auto [good, supply] = ServiceRow(
      ctx, key, QStringLiteral("교환내역 삭제 : 삭제할 교환내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  ctx.Exec(QStringLiteral("DELETE FROM Good_Service WHERE RpID = ?"), {key});
  RenumberServicePair(ctx, good, supply);
}

// Deletes a consumable item that nothing names; while replacements or stock
// bookings do, the delete is refused with the numbers of each.
PROCEDURE(sD_Good_Supply, "@SupplyID") {
  const qint64 key = ctx.Int(QStringLiteral("@SupplyID"));
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_Supply WHERE SupplyID = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(QStringLiteral("소모품 삭제 : 삭제할 소모품이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  const QList<database::ReferenceCount> held = database::CountReferences(ctx, kSupplyReferrers, key);
  if (!held.isEmpty())
    ctx.Refuse(QStringLiteral("소모품 삭제 : 해당 소모품에 ") + database::WithSubjectParticle(database::ReferenceText(held)) +
               QStringLiteral(" 등록되어 있습니다. 삭제 하실수 없습니다. 비사용시 '비사용'으로 수정하시길 바랍니다."));
  ctx.Exec(QStringLiteral("DELETE FROM Good_Supply WHERE SupplyID = ?"), {key});
}
