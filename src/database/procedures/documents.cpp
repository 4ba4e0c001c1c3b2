// Procedures of the documents: deleting a statement or a quotation with its lines.
#include "database/ProcedureHost.h"

// A statement and its lines, together; a statement that is gone already is
// refused, so the list never reports a delete that did not happen.
PROCEDURE(sD_Estimate, "@EstCd") {
  const qint64 key = ctx.Int(QStringLiteral("@EstCd"));
  ctx.Exec(QStringLiteral("DELETE FROM EstimateSub WHERE EstCd = ?"), {key});
  if (ctx.Exec(QStringLiteral("DELETE FROM EstimateMst WHERE EstCd = ?"), {key}) != 1)
    ctx.Refuse(QStringLiteral("삭제 : 해당 거래명세서가 없습니다. 다른 곳에서 이미 삭제되었는지 확인하여 주십시오."));
}

// A quotation and its lines, together; one that is gone already is refused.
PROCEDURE(sD_Quotation, "@QuoCd") {
  const qint64 key = ctx.Int(QStringLiteral("@QuoCd"));
  ctx.Exec(QStringLiteral("DELETE FROM QuotationSub WHERE QuoCd = ?"), {key});
  if (ctx.Exec(QStringLiteral("DELETE FROM QuotationMst WHERE QuoCd = ?"), {key}) != 1)
    ctx.Refuse(QStringLiteral("삭제 : 해당 견적서가 없습니다. 다른 곳에서 이미 삭제되었는지 확인하여 주십시오."));
}
