// Procedures of the branches, the staff and their rights.
#include "database/ProcedureHost.h"

namespace {

qint64 CountRows(database::ProcContext& ctx, const QString& sql, const QVariantList& args) {
  return ctx.Scalar(sql, args).toLongLong();
}

}  // namespace

// Deletes a branch that nothing belongs to any more. Staff, goods, customers
// and orders still under way keep a branch's code, so while any of them is
// left the delete is refused with the numbers of each.
PROCEDURE(sD_Agent, "@AgentCd") {
  const qint64 key = ctx.Int("@AgentCd");
  if (CountRows(ctx, QStringLiteral("SELECT COUNT(*) FROM Agent WHERE AgentCd = ?"), {key}) == 0)
    ctx.Refuse(QStringLiteral("영업소 삭제 : 삭제할 영업소가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  const qint64 staff = CountRows(ctx, QStringLiteral("SELECT COUNT(*) FROM Admin WHERE AgentCd = ?"), {key});
  const qint64 goods = CountRows(ctx, QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE GoodAgentCd = ?"), {key});
  const qint64 customers = CountRows(ctx, QStringLiteral("SELECT COUNT(*) FROM Customer WHERE AgentCd = ?"), {key});
  // Reserved, dispatched or back but not yet settled.
  const qint64 orders =
      CountRows(ctx,
            QStringLiteral("SELECT COUNT(*) FROM RentOrder WHERE RStatus IN ('0', '1', '2') "
                           "AND (RAgentCd = ? OR InAgentCd = ? OR OutAgentCd = ?)"),
            {key, key, key});
  if (staff + goods + customers + orders > 0)
    ctx.Refuse(QStringLiteral("영업소 삭제 : 해당 영업소에 직원 %1명, 상품 %2개, 고객 %3명, 진행중인 주문 %4건이 "
                              "등록되어 있습니다. 삭제 하실수 없습니다. 비사용시 '영업중단'으로 수정하시길 바랍니다.")
                   .arg(staff)
                   .arg(goods)
                   .arg(customers)
                   .arg(orders));
  ctx.Exec(QStringLiteral("DELETE FROM Agent WHERE AgentCd = ?"), {key});
}

// Deletes a staff row together with its rights rows.
PROCEDURE(sD_Admin, "@AdminCd") {
  const qint64 key = ctx.Int("@AdminCd");
  ctx.Exec(QStringLiteral("DELETE FROM AdminView WHERE AdminCd = ?"), {key});
  if (ctx.Exec(QStringLiteral("DELETE FROM Admin WHERE AdminCd = ?"), {key}) == 0)
    ctx.Refuse(QStringLiteral("직원 삭제 : 삭제할 직원이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
}

// The seven flags of one user's module, as a text of seven "1"/"0". A row
// that is gone (its user deleted meanwhile) is refused, so the caller's
// transaction of all rows rolls back.
PROCEDURE(sU_AdminView, "@AdminCd", "@ModuleCd", "@Flags") {
  const QString flags = ctx.Text("@Flags");
  if (flags.size() != 7) ctx.Refuse(QStringLiteral("권한설정 : 권한 항목의 값이 올바르지 않습니다."));
  QVariantList args;
  for (QChar c : flags) args << QString(c == u'1' ? u'1' : u'0');
  args << ctx.Int("@AdminCd") << ctx.Text("@ModuleCd").trimmed();
  const int n = ctx.Exec(QStringLiteral("UPDATE AdminView SET IsRead = ?, IsReadSum = ?, IsInsert = ?, IsUpdate = ?, "
                                        "IsDelete = ?, IsPrint = ?, IsEtcService = ? "
                                        "WHERE AdminCd = ? AND ModuleCd = ?"),
                         args);
  if (n == 0)
    ctx.Refuse(QStringLiteral("권한설정 : ") + ctx.Text("@ModuleCd").trimmed() +
               QStringLiteral(" 권한 항목이 없습니다. 다른 사용자가 직원을 삭제하였을 수 있습니다."));
}
