// Procedures of the tax invoices.
#include "database/ProcedureHost.h"

// One invoice as the editor loads it: the other party's particulars from the
// Tar_ columns, and the own firm's as they were issued (Self_), so that an
// edit never rewrites them from today's settings.
PROCEDURE(sGet_TaxMst, "@TaxCd") {
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT TaxCd, TMakeType, TMakeDt, TTaxType, TVatType, TPutType, "
          "CASE TTaxType WHEN '0' THEN '과세' WHEN '1' THEN '면세' ELSE '' END AS TTaxTypeNm, BookNo, IndexNo, "
          "Remark, COALESCE(CashAmt1, 0) AS CashAmt1, COALESCE(CashAmt2, 0) AS CashAmt2, "
          "COALESCE(CashAmt3, 0) AS CashAmt3, COALESCE(CashAmt4, 0) AS CashAmt4, COALESCE(PutAmt, 0) AS PutAmt, "
          "COALESCE(PutVatAmt, 0) AS PutVatAmt, COALESCE(PutTAmt, 0) AS PutTAmt, ETaxNo, CorpCd, CustCd, "
          "Tar_OwnRegNo AS TOwnRegNo, Tar_CorpNm AS TCustNm, Tar_RePreNm AS TRePreNm, Tar_Address AS TAddress, "
          "Tar_UpTae AS TUpTae, Tar_JongMok AS TJongMok, Self_OwnRegNo AS Z_OwnRegNo, Self_CorpNm AS Z_CompanyNm, "
          "Self_RePreNm AS Z_RepreNm, Self_Address AS Z_Address, Self_UpTae AS Z_Uptae, Self_JongMok AS Z_JongMok, "
          "Tar_StraffNm AS TStraffNm, Tar_Email AS TEmail, Tar_HTelNo AS THTelNo "
          "FROM TaxMst WHERE TaxCd = ?"),
      {ctx.Int(QStringLiteral("@TaxCd"))});
}

// An invoice and its lines; the order it numbered and the payments it billed
// are freed with it. The call's transaction keeps the four writes together.
PROCEDURE(sD_TAX, "@TaxCd") {
  const qint64 key = ctx.Int(QStringLiteral("@TaxCd"));
  ctx.Exec(QStringLiteral("UPDATE RentOrder SET RTaxNo = NULL WHERE RentKey = (SELECT RentKey FROM TaxMst WHERE TaxCd = ?)"),
           {key});
  ctx.Exec(QStringLiteral("UPDATE OrderPayment SET TaxStatus = '0', TaxCd = NULL WHERE TaxCd = ?"), {key});
  ctx.Exec(QStringLiteral("DELETE FROM TaxSub WHERE TaxCd = ?"), {key});
  if (ctx.Exec(QStringLiteral("DELETE FROM TaxMst WHERE TaxCd = ?"), {key}) != 1)
    ctx.Refuse(QStringLiteral("삭제 : 해당 세금계산서가 없습니다. 다른 곳에서 이미 삭제되었는지 확인하여 주십시오."));
}
