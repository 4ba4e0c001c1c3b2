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

namespace {

// The invoice number as the editor shows it and the order keeps it in
// RTaxNo: volume "권-" number "호-" serial, from the stored book number.
QString StoredTaxNumberSql() {
  return QStringLiteral(
      "substr(COALESCE(BookNo, ''), 1, 4) || '권-' || CASE WHEN length(COALESCE(BookNo, '')) > 4 THEN "
      "substr(BookNo, length(BookNo) - 3) ELSE '' END || '호-' || IndexNo");
}

}  // namespace

// An invoice and its lines; the order it numbered, the payments and trades
// it billed are freed with it. The order is freed only where it holds this
// invoice's number and no other invoice of it remains. The call's
// transaction keeps the writes together.
PROCEDURE(sD_TAX, "@TaxCd") {
  const qint64 key = ctx.Int(QStringLiteral("@TaxCd"));
  ctx.Exec(QStringLiteral("UPDATE RentOrder SET RTaxNo = NULL WHERE RentKey = (SELECT RentKey FROM TaxMst WHERE TaxCd = ?) "
                          "AND RTaxNo = (SELECT ") +
               StoredTaxNumberSql() +
               QStringLiteral(" FROM TaxMst WHERE TaxCd = ?) AND NOT EXISTS (SELECT 1 FROM TaxMst T "
                              "WHERE T.RentKey = RentOrder.RentKey AND T.TaxCd <> ?)"),
           {key, key, key});
  ctx.Exec(QStringLiteral("UPDATE OrderPayment SET TaxStatus = '0', TaxCd = NULL WHERE TaxCd = ?"), {key});
  ctx.Exec(QStringLiteral("UPDATE CompanyTrade SET TaxCd = NULL WHERE TaxCd = ?"), {key});
  ctx.Exec(QStringLiteral("DELETE FROM TaxSub WHERE TaxCd = ?"), {key});
  if (ctx.Exec(QStringLiteral("DELETE FROM TaxMst WHERE TaxCd = ?"), {key}) != 1)
    ctx.Refuse(QStringLiteral("삭제 : 해당 세금계산서가 없습니다. 다른 곳에서 이미 삭제되었는지 확인하여 주십시오."));
}

// The order an invoice is made for (@RentKey, or for an edit the order it
// was made for), claimed inside the save's transaction under the
// invoice-number lock: an order carries one invoice, so another invoice of
// it, or a number it holds from another, refuses the save. The order then
// keeps this invoice's number as stored.
PROCEDURE(sU_TaxOrder, "@TaxCd", "@RentKey") {
  const qint64 key = ctx.Int(QStringLiteral("@TaxCd"));
  qint64 order = ctx.Int(QStringLiteral("@RentKey"));
  if (order == 0)
    order = ctx.Scalar(QStringLiteral("SELECT COALESCE(RentKey, 0) FROM TaxMst WHERE TaxCd = ?"), {key}).toLongLong();
  if (order == 0) return;
  const QVariant other = ctx.Scalar(
      QStringLiteral("SELECT MIN(") + StoredTaxNumberSql() + QStringLiteral(") FROM TaxMst WHERE RentKey = ? AND TaxCd <> ?"),
      {order, key});
  const bool own =
      ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM TaxMst WHERE TaxCd = ? AND RentKey = ?"), {key, order}).toLongLong() > 0;
  const QString held =
      ctx.Scalar(QStringLiteral("SELECT COALESCE(RTaxNo, '') FROM RentOrder WHERE RentKey = ?"), {order}).toString().trimmed();
  if (!other.isNull() || (!own && !held.isEmpty()))
    ctx.Refuse(QStringLiteral("세금계산서 : 이미 세금계산서가 발행된 대여건입니다. (") +
               (other.isNull() ? held : other.toString()) + u')');
  ctx.Exec(QStringLiteral("UPDATE RentOrder SET RTaxNo = (SELECT ") + StoredTaxNumberSql() +
               QStringLiteral(" FROM TaxMst WHERE TaxCd = ?) WHERE RentKey = ?"),
           {key, order});
  ctx.Exec(QStringLiteral("UPDATE TaxMst SET RentKey = ? WHERE TaxCd = ?"), {order, key});
}

// The rental payment (@OrderPayID) or partner trade (@CTradeCd) that line
// @Line of invoice @TaxCd bills, marked with it inside the save's
// transaction; one that another invoice holds refuses the whole save.
PROCEDURE(sU_TaxLineSource, "@TaxCd", "@Line", "@OrderPayID", "@CTradeCd") {
  const qint64 key = ctx.Int(QStringLiteral("@TaxCd"));
  const QString line = QString::number(ctx.Int(QStringLiteral("@Line")));
  if (const qint64 pay = ctx.Int(QStringLiteral("@OrderPayID")); pay != 0 &&
      ctx.Exec(QStringLiteral("UPDATE OrderPayment SET TaxStatus = '1', TaxCd = ? WHERE OrderPayID = ? "
                              "AND (TaxCd = ? OR TaxCd IS NULL AND COALESCE(TaxStatus, '0') <> '1')"),
               {key, pay, key}) != 1)
    ctx.Refuse(line + QStringLiteral("번째 줄의 수납내역은 이미 세금계산서가 발행되었습니다. 확인하여 주십시오."));
  if (const qint64 trade = ctx.Int(QStringLiteral("@CTradeCd")); trade != 0 &&
      ctx.Exec(QStringLiteral("UPDATE CompanyTrade SET TaxCd = ? WHERE CTradeCd = ? AND (TaxCd IS NULL OR TaxCd = ?)"),
               {key, trade, key}) != 1)
    ctx.Refuse(line + QStringLiteral("번째 줄의 거래내역은 이미 세금계산서가 발행되었습니다. 확인하여 주십시오."));
}
