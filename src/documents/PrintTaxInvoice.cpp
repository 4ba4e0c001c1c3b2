// The paper tax invoice: book and serial numbers, the two parties (the
// direction of the invoice decides which is the supplier), date, remark,
// amounts and up to four lines, and whether the amount was received or is
// claimed.
#include "documents/Prints.h"
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"
#include "core/ResidentNoMask.h"

namespace documents {

namespace {

// The party blocks' cells, supplier first, in the order of the columns below.
const char* const kTaxSupplierCells[] = {"CB4", "E6", "L6", "E8", "E10", "L10"};
const char* const kTaxBuyerCells[] = {"CC4", "U6", "AB6", "U8", "U10", "AB10"};
const char* const kTaxPartnerColumns[] = {"TOwnRegNo", "TCustNm", "TRePreNm", "TAddress", "TUpTae", "TJongMok"};
const char* const kTaxOwnColumns[] = {"Z_OwnRegNo", "Z_CompanyNm", "Z_RepreNm", "Z_Address", "Z_Uptae", "Z_JongMok"};

// The template's table holds rows 16 to 19; the totals follow in row 21.
constexpr int kTaxFirstLineRow = 16;
constexpr int kTaxLineCapacity = 4;

void FillTaxInvoice(qint64 key, const RowTexts& r, PrintSheets& s) {
  const QString book = r.value("BookNo");
  s.Set("AA2", book.left(4));
  s.Set("AD2", book.right(4));
  s.Set("AA3", r.value("IndexNo"));
  // A purchase invoice ("0") comes from the partner; any other is ours.
  const bool purchase = r.value("TMakeType") == "0";
  // A person's registration number prints masked, as in the lists.
  auto party = [&r](const char* column) {
    const QString text = r.value(QString::fromLatin1(column));
    return qstrcmp(column, kTaxPartnerColumns[0]) == 0 ? ListResidentNo(text) : text;
  };
  for (int i = 0; i < 6; ++i) {
    s.Set(kTaxSupplierCells[i], party(purchase ? kTaxPartnerColumns[i] : kTaxOwnColumns[i]));
    s.Set(kTaxBuyerCells[i], party(purchase ? kTaxOwnColumns[i] : kTaxPartnerColumns[i]));
  }
  const QString made = r.value("TMakeDt");
  s.Set("A14", made.left(4));
  s.Set("C14", made.mid(5, 2));
  s.Set("D14", made.right(2));
  s.Set("AB13", r.value("Remark"));
  const QList<QPair<const char*, const char*>> amounts{{"CB14", "PutAmt"},   {"CB15", "PutVatAmt"},
                                                       {"A21", "PutTAmt"},   {"F21", "CashAmt1"},
                                                       {"K21", "CashAmt2"},  {"P21", "CashAmt3"},
                                                       {"U21", "CashAmt4"},  {"AD20", "TTaxTypeNm"}};
  for (const auto& [cell, column] : amounts) s.SetValue(cell, r.value(QString::fromLatin1(column)));
  // Whether the invoice says the amount was received or is claimed.
  const QString put = r.value("TPutType");
  s.Set("AB21", put == "1" ? QStringLiteral("영수") : put == "0" ? QStringLiteral("청구") : QString());

  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs,
                           QStringLiteral("SELECT TaxSubDt, TaxSubDtNm, TStand, TCnt, TUnit, TDAmt, TPAmt, TVAmt "
                                          "FROM TaxSub WHERE TaxCd = ? ORDER BY TaxSortIndex"),
                           {key}))
    return;
  for (int n = 0; !rs.Eof(); ++n, rs.MoveNext()) {
    if (n >= kTaxLineCapacity) break;
    const RowTexts line = ReadRow(rs);
    const int row = kTaxFirstLineRow + n;
    const QString day = line.value("TaxSubDt");
    const QList<QPair<int, QString>> texts{
        {1, day.mid(5, 2)}, {2, day.right(2)}, {3, line.value("TaxSubDtNm")}, {9, line.value("TUnit")}};
    for (const auto& [col, text] : texts) s.Set(s.Main(), row, col, text);
    const QList<QPair<int, QString>> numbers{
        {12, line.value("TCnt")}, {15, line.value("TDAmt")}, {20, line.value("TPAmt")}, {26, line.value("TVAmt")}};
    for (const auto& [col, text] : numbers) s.SetValue(row, col, text);
  }
}

}  // namespace

QString PrintTaxInvoice(const QString& taxCd) {
  const qint64 key = RecordKey(taxCd);
  PrintJob job;
  job.kind = DocKind::TaxInvoice;
  job.title = QStringLiteral("세금계산서 출력");
  job.mainSql = QStringLiteral(
      "SELECT BookNo, IndexNo, TMakeType, TPutType, TMakeDt, Remark, PutAmt, PutVatAmt, PutTAmt, CashAmt1, CashAmt2, "
      "CashAmt3, CashAmt4, CASE TTaxType WHEN '0' THEN '과세' WHEN '1' THEN '면세' ELSE '' END AS TTaxTypeNm, "
      "Tar_OwnRegNo AS TOwnRegNo, Tar_CorpNm AS TCustNm, Tar_RePreNm AS TRePreNm, Tar_Address AS TAddress, "
      "Tar_UpTae AS TUpTae, Tar_JongMok AS TJongMok, Self_OwnRegNo AS Z_OwnRegNo, Self_CorpNm AS Z_CompanyNm, "
      "Self_RePreNm AS Z_RepreNm, Self_Address AS Z_Address, Self_UpTae AS Z_Uptae, Self_JongMok AS Z_JongMok "
      "FROM TaxMst WHERE TaxCd = ?");
  job.mainParams = {key};
  job.fill = [key](const PrintTemplate&, const RowTexts& r, PrintSheets& s) { FillTaxInvoice(key, r, s); };
  return RunTemplatePrint(job);
}

}  // namespace documents
