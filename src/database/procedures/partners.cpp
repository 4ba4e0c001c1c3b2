// Procedures of the trade partners.
#include "partners.h"

#include "database/ProcedureHost.h"
#include "references.h"

namespace database::partners {

QString TradeOpenSql(const QString& alias) {
  return QStringLiteral("(COALESCE(%1.TAmt, 0) + COALESCE(%1.TVAmt, 0) - COALESCE(%1.InAmt, 0))").arg(alias);
}

}  // namespace database::partners

namespace {

// Every table that names a trade partner. A partner that any of them holds
// keeps its row, so that its trades, invoices and contracts keep their
// counterpart; the user stops it with the status "거래중지" instead. A table
// that comes to name partners joins this list.
const database::Referrer kPartnerReferrers[] = {
    {"거래내역", "건", "CompanyTrade", "CorpCd"},
    {"세금계산서", "건", "TaxMst", "CorpCd"},
    {"할부계약", "건", "Good_HarMst", "HarCorpCd"},
    {"매입상품", "개", "Good_Sub", "BuyCorpCd"},
};

}  // namespace

// Deletes a partner that nothing names; while anything does, the delete is
// refused with the numbers of each.
PROCEDURE(sD_Company, "@CorpCd") {
  const qint64 key = ctx.Int("@CorpCd");
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Company WHERE CorpCd = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(QStringLiteral("거래처 삭제 : 삭제할 거래처가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  const QList<database::ReferenceCount> held = database::CountReferences(ctx, kPartnerReferrers, key);
  if (!held.isEmpty())
    ctx.Refuse(QStringLiteral("거래처 삭제 : 해당 거래처에 ") + database::WithSubjectParticle(database::ReferenceText(held)) +
               QStringLiteral(" 등록되어 있습니다. 삭제 하실수 없습니다. 거래하지 않는 거래처는 '거래중지'로 "
                              "수정하시길 바랍니다."));
  ctx.Exec(QStringLiteral("DELETE FROM Company WHERE CorpCd = ?"), {key});
}
