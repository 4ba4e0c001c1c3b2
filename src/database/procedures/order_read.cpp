// Procedures that read one rental order for the order form: its header with
// the customer and the display names, its goods lines, and the count of
// lines per goods.
#include "database/ProcedureHost.h"

namespace {

// The header row. The order's own columns are named one by one: RentOrder
// and Customer share column names (TelNo, Remark) that mean different things.
const char* const kHeaderSql =
    "SELECT O.RentKey, O.RStatus, O.RType, O.RentCd, O.OrderDt, O.S_Dt, O.S_Time, O.S_Min, O.E_Dt, O.E_Time, "
    "O.E_Min, O.RentDateNm, O.InShip, O.OutShip, O.InAgentCd, O.OutAgentCd, O.CustCd, O.RateCnt, O.RateAmt, "
    "O.RateNm, O.RGoodCd, O.RentCnt, O.RentAmt, O.RentToTalAmt, O.RTaxType, O.OverTime, O.OverMoney, O.InDt, "
    "O.OutDt, O.InAdminCd, O.OutAdminCd, O.OrderAddChk0, O.OrderAddChk1, O.OrderAddChk2, O.OrderAddChk3, "
    "O.OrderAddChk4, O.OrderAddChk5, O.OrderAddAmt0, O.OrderAddAmt1, O.OrderAddAmt2, O.OrderAddAmt3, "
    "O.OrderAddAmt4, O.OrderAddAmt5, O.SendCoprCd, O.SendDt, O.SendNo, O.SendStatus, O.UseRemark1, "
    "O.UseRemark2, O.OrderNm, O.OrderTelNo, O.B_CustNm, O.B_TelNo, O.Remark, O.ApproveCd, O.ApproveDt, "
    "O.RAgentCd, O.AdminCd, O.RegDt, O.UpdateAdminCd, O.EditDt, O.CancelAdminCd, O.CancelDt, O.RTaxNo, "
    "O.PayDting, O.PayDtRemark, O.SuOrderParty, O.SuCareNm, O.SuCareNo, O.SuOrderNo, "
    "C.CustNm, COALESCE(C.CustType, '0') AS CustType, C.JuminNo, C.CustLevel, "
    "(SELECT Value1 FROM BasicCode WHERE BasicCd = C.CustLevel) AS CustLevelNm, C.TelNo, C.HPhoneNo, "
    "C.ZipCode AS Zipcode, C.Address1, C.Address2, C.MailAddr, C.CorpNm, C.RePreNm, C.Remark AS CustRemark, "
    "(SELECT Value1 FROM BasicCode WHERE BasicCd = O.SendCoprCd) AS SendCoprNm, "
    "(SELECT Value2 FROM BasicCode WHERE BasicCd = O.SendCoprCd) AS SendWebAddr, "
    "(SELECT AdminNm FROM Admin WHERE AdminCd = O.AdminCd) AS AdminNm, "
    "(SELECT AdminNm FROM Admin WHERE AdminCd = O.UpdateAdminCd) AS UpdateAdminNm, "
    "(SELECT AdminNm FROM Admin WHERE AdminCd = O.CancelAdminCd) AS CancelAdminNm, "
    "(SELECT AdminNm FROM Admin WHERE AdminCd = O.ApproveCd) AS ApproveNm "
    "FROM RentOrder AS O LEFT JOIN Customer AS C ON C.CustCd = O.CustCd WHERE O.RentKey = ?";

// The client variant adds the customer type's name, which its approval mail shows.
void ReadHeader(database::ProcContext& ctx, bool withTypeName = false) {
  QString sql = QString::fromLatin1(kHeaderSql);
  if (withTypeName)
    sql.replace(QStringLiteral(" FROM RentOrder AS O "),
                QStringLiteral(", COALESCE(func_GetSysCodeName('12', C.CustType), '') AS CustTypeNm FROM RentOrder AS O "));
  ctx.result = ctx.Query(sql, {ctx.Int(QStringLiteral("@RentKey"))});
}

}  // namespace

// One order with its customer and display names; no row for a key not stored.
PROCEDURE(sGet_RentOrder, "@RentKey") { ReadHeader(ctx); }

// The same row; the client variant reads the approval columns from it.
PROCEDURE(sGet_RentOrder_Corlin, "@RentKey") { ReadHeader(ctx, true); }

// The goods lines in line order.
PROCEDURE(sGet_RentOrderSub, "@RentKey") {
  ctx.result = ctx.Query(QStringLiteral("SELECT S.GoodCd, G.GoodNm, S.RSerialNo, S.GoodAmt, S.GoodVat, S.RBarCode, "
                                        "S.SuVendorNm, S.SuVendorRegNo, S.SuProductCd, S.SuFeeRate, S.SuUseDays, "
                                        "S.ApproveAgentCd, S.LineApproveDt, A.AgentNm AS ApproveAgentNm "
                                        "FROM RentOrderSub AS S LEFT JOIN Good_Sub AS G ON G.GoodCd = S.GoodCd "
                                        "LEFT JOIN Agent AS A ON A.AgentCd = S.ApproveAgentCd "
                                        "WHERE S.RentKey = ? ORDER BY S.RSeq"),
                         {ctx.Int(QStringLiteral("@RentKey"))});
}

// The number of lines per goods name, in the order of each name's first line.
PROCEDURE(sGet_RentOrderSubSum, "@RentKey") {
  ctx.result = ctx.Query(QStringLiteral("SELECT G.GoodNm, COUNT(*) AS TCnt FROM RentOrderSub AS S "
                                        "LEFT JOIN Good_Sub AS G ON G.GoodCd = S.GoodCd WHERE S.RentKey = ? "
                                        "GROUP BY G.GoodNm ORDER BY MIN(S.RSeq)"),
                         {ctx.Int(QStringLiteral("@RentKey"))});
}
