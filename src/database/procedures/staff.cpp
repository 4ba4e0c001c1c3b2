// Procedures of the branches, the staff and their rights.
#include "database/ProcedureHost.h"
#include "references.h"

namespace {

// Every table that names a branch. A branch that any of them holds keeps its
// row; the user stops it with the status "영업중단" instead. A table that
// comes to name branches joins this list.
const database::Referrer kBranchReferrers[] = {
    {"직원", "명", "Admin", "AgentCd"},
    {"상품", "개", "Good_Sub", "GoodAgentCd"},
    {"승인할 예약 상품", "건", "RentOrderSub", "ApproveAgentCd"},
    {"고객", "명", "Customer", "AgentCd"},
    {"진행중인 주문", "건", "RentOrder", "RAgentCd, InAgentCd, OutAgentCd", "RStatus IN ('0', '1', '2')"},
    {"완료 또는 취소된 주문", "건", "RentOrder", "RAgentCd, InAgentCd, OutAgentCd",
     "RStatus IS NULL OR RStatus NOT IN ('0', '1', '2')"},
    {"입출금", "건", "CashPayment", "AgentCd"},
    {"세금계산서", "건", "TaxMst", "AgentCd"},
    {"거래명세서", "건", "EstimateMst", "AgentCd"},
    {"견적서", "건", "QuotationMst", "AgentCd"},
    {"상담", "건", "Counsel", "AgentCd"},
    {"수리", "건", "Good_AS", "S_AgentCd, E_AgentCd"},
    {"편도요금", "건", "RentCharge_Oneway", "SAgentCd, EAgentCd"},
    {"공지사항", "건", "Board_Notice", "AgentCd"},
    {"게시글", "건", "Board_Board1", "AgentCd"},
    {"거래처", "곳", "Company", "AgentCd"},
    {"거래내역", "건", "CompanyTrade", "AgentCd"},
    {"상품판매", "건", "Sale_Mst", "AgentCd"},
    {"소모품", "개", "Good_Supply", "AgentCd"},
    {"소모품 입출고", "건", "Good_Stock", "AgentCd"},
    {"할부계약", "건", "Good_HarMst", "AgentCd"},
    {"차량", "대", "Car", "AgentCd"},
    {"차량이동", "건", "CarRepair4", "AgentCd"},
};

// Every table that names a staff member, in any of its ...AdminCd columns.
// A member whom any of them names keeps the row, so that the names on those
// records stay; the user retires the member through "퇴사" instead. The
// member's own rights rows (AdminView) go with the row. A table that comes
// to name staff joins this list.
const database::Referrer kStaffReferrers[] = {
    {"대여주문", "건", "RentOrder",
     "AdminCd, InAdminCd, OutAdminCd, CancelAdminCd, UpdateAdminCd, RefuseAdminCd"},
    {"대여내역", "건", "RentOrderSub", "AdminCd"},
    {"입금", "건", "OrderPayment", "AdminCd, UpdateAdminCd"},
    {"입출금", "건", "CashPayment", "AdminCd, UpdateAdminCd"},
    {"상품", "개", "Good_Sub", "GoodAdminCd, AdminCd, UpdateAdminCd"},
    {"고객", "명", "Customer", "AdminCd, UpdateAdminCd"},
    {"상담", "건", "Counsel", "CounAdminCd, AdminCd, UpdateAdminCd"},
    {"세금계산서", "건", "TaxMst", "AdminCd, UpdateAdminCd"},
    {"세금계산서 품목", "건", "TaxSub", "AdminCd"},
    {"거래명세서", "건", "EstimateMst", "AdminCd, UpdateAdminCd"},
    {"견적서", "건", "QuotationMst", "AdminCd, UpdateAdminCd"},
    {"거래처", "곳", "Company", "AdminCd, UpdateAdminCd"},
    {"거래내역", "건", "CompanyTrade", "AdminCd, UpdateAdminCd"},
    {"상품판매", "건", "Sale_Mst", "AdminCd, UpdateAdminCd"},
    {"수리", "건", "Good_AS", "AdminCd, UpdateAdminCd"},
    {"소모품 교환", "건", "Good_Service", "AdminCd, UpdateAdminCd"},
    {"소모품", "개", "Good_Supply", "AdminCd, UpdateAdminCd"},
    {"소모품 입출고", "건", "Good_Stock", "AdminCd, UpdateAdminCd"},
    {"할부계약", "건", "Good_HarMst", "AdminCd, UpdateAdminCd"},
    {"할부납입", "건", "Good_HarSub", "AdminCd, UpdateAdminCd"},
    {"차량이동", "건", "CarRepair4", "AdminCd, UpdateAdminCd"},
    {"공지사항", "건", "Board_Notice", "AdminCd"},
    {"게시글", "건", "Board_Board1", "AdminCd"},
    {"고객등급 요금", "건", "RentCharge_CustLevel", "AdminCd, UpdateAdminCd"},
    {"할인 요금", "건", "RentCharge_Discount", "AdminCd, UpdateAdminCd"},
    {"일정", "건", "DaysMonth", "AdminCd"},
    {"접속기록", "건", "LoginHistory", "AdminCd"},
};

}  // namespace

// Deletes a branch that nothing names any more; while anything does, the
// delete is refused with the numbers of each.
PROCEDURE(sD_Agent, "@AgentCd") {
  const qint64 key = ctx.Int("@AgentCd");
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Agent WHERE AgentCd = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(QStringLiteral("영업소 삭제 : 삭제할 영업소가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  const QList<database::ReferenceCount> held = database::CountReferences(ctx, kBranchReferrers, key);
  if (!held.isEmpty())
    ctx.Refuse(QStringLiteral("영업소 삭제 : 해당 영업소에 ") + database::WithSubjectParticle(database::ReferenceText(held)) +
               QStringLiteral(" 등록되어 있습니다. 삭제 하실수 없습니다. 비사용시 '영업중단'으로 수정하시길 바랍니다."));
  ctx.Exec(QStringLiteral("DELETE FROM Agent WHERE AgentCd = ?"), {key});
}

// Deletes a staff member that no record names, together with the rights rows.
PROCEDURE(sD_Admin, "@AdminCd") {
  const qint64 key = ctx.Int("@AdminCd");
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Admin WHERE AdminCd = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(QStringLiteral("직원 삭제 : 삭제할 직원이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  const QList<database::ReferenceCount> held = database::CountReferences(ctx, kStaffReferrers, key);
  if (!held.isEmpty())
    ctx.Refuse(QStringLiteral("직원 삭제 : 해당 직원이 ") + database::ReferenceText(held) +
               QStringLiteral("에 기록되어 있습니다. 삭제 하실수 없습니다. 퇴사한 직원은 '퇴사'로 수정하시길 바랍니다."));
  ctx.Exec(QStringLiteral("DELETE FROM AdminView WHERE AdminCd = ?"), {key});
  ctx.Exec(QStringLiteral("DELETE FROM Admin WHERE AdminCd = ?"), {key});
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
