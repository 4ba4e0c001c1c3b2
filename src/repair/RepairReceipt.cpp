// The receipt of a repair case ("접 수 증"): the shop, the case number and
// receipt time, the customer with the phones, the item, what was reported,
// and who received it where.
#include "documents/TemplatePrint.h"
#include "repair/dlgUpdateAS.h"

namespace repair {

QString PrintReceipt(int nASKey) {
  documents::PrintJob job;
  job.kind = documents::DocKind::RepairReceipt;
  job.title = QStringLiteral("수리 접수증 출력");
  // The settings are one row, joined to every case.
  job.mainSql = QStringLiteral(
      "SELECT P.ASNo, P.S_Dt, P.S_Time, P.S_Receipt, C.CustNm, C.CorpNm, C.TelNo, C.HPhoneNo, G.GoodMNo, G.GoodNm, "
      "G.SerialNo, (SELECT Value1 FROM BasicCode WHERE BasicCd = P.S_ReceiptCd) AS S_ReceiptNm, "
      "(SELECT AdminNm FROM Admin WHERE AdminCd = P.S_SawonCd) AS S_SawonNm, "
      "(SELECT AgentNm FROM Agent WHERE AgentCd = P.S_AgentCd) AS S_AgentNm, P.S_AgentCd, "
      "Z.CompanyNm AS C_CompanyNm, Z.TelNo AS C_TelNo "
      "FROM Good_AS P LEFT JOIN Customer C ON C.CustCd = P.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = P.GoodCd "
      "LEFT JOIN Setup Z ON 1 = 1 WHERE P.ASKey = ?");
  job.mainParams = {nASKey};
  job.fill = [](const documents::PrintTemplate&, const documents::RowTexts& r, documents::PrintSheets& s) {
    s.Set("B3", r.value("ASNo"));
    s.Set("F3", (r.value("S_Dt") + u' ' + r.value("S_Time")).trimmed());
    s.Set("B5", r.value("CustNm"));
    s.Set("F5", r.value("CorpNm"));
    s.Set("B6", r.value("TelNo"));
    s.Set("F6", r.value("HPhoneNo"));
    s.Set("B8", r.value("GoodMNo"));
    s.Set("F8", r.value("GoodNm"));
    s.Set("B9", r.value("SerialNo"));
    s.Set("B11", r.value("S_ReceiptNm"));
    s.Set("B12", r.value("S_Receipt"));
    s.Set("B16", r.value("S_SawonNm"));
    // No receiving branch is the head office.
    s.Set("F16", r.value("S_AgentCd").isEmpty() ? QStringLiteral("본사") : r.value("S_AgentNm"));
    s.Set("B18", (r.value("C_CompanyNm") + QStringLiteral("  ") + r.value("C_TelNo")).trimmed());
  };
  return documents::RunTemplatePrint(job);
}

}  // namespace repair
