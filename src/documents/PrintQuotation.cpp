// The quotation: addressee, date and terms, our own firm's data, and one row
// per line. Layout A is ours; layout B is a licensee's own sheet.
#include "documents/Prints.h"
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"

namespace documents {

QString PrintQuotation(const QString& quoCd) {
  const qint64 key = RecordKey(quoCd);
  PrintJob job;
  job.kind = DocKind::Quotation;
  job.title = QStringLiteral("견적서 출력");
  // The settings are one row, joined to every quotation.
  job.mainSql = QStringLiteral(
      "SELECT A.QuoDt, A.QCustNm, A.MakeArea, A.YuKoDt, A.PayNm, Z.CompanyNm AS C_CompanyNm, "
      "COALESCE(Z.Address1, '') || COALESCE(Z.Address2, '') AS C_Address, Z.TelNo AS C_TelNo, "
      "Z.FaxNo AS C_FaxNo, Z.RepreNm AS C_RepreNm FROM QuotationMst A LEFT JOIN Setup Z ON 1 = 1 "
      "WHERE A.QuoCd = ?");
  job.mainParams = {key};
  job.fill = [key](const PrintTemplate& t, const RowTexts& r, PrintSheets& s) {
    const QString day = r.value("QuoDt");
    const bool layoutB = t.layout == QLatin1String("B");
    if (layoutB) {
      s.Set("A2", QStringLiteral("Date ") + QString(day).replace(u'-', u'.'));
      s.Set("A3", r.value("QCustNm"));
    } else {
      s.Set("B3", r.value("QCustNm"));
      s.Set("D5", day.size() < 10 ? day
                                  : day.left(4) + QStringLiteral("년 ") + day.mid(5, 2) + QStringLiteral("월 ") +
                                        day.mid(8, 2) + QStringLiteral("일"));
      s.Set("D6", r.value("MakeArea"));
      s.Set("D7", r.value("PayNm"));
      s.Set("D8", r.value("YuKoDt"));
      s.Set("H4", r.value("C_CompanyNm"));
      s.Set("H5", r.value("C_Address"));
      s.Set("H6", r.value("C_RepreNm"));
      s.Set("H7", r.value("C_TelNo"));
      s.Set("H8", r.value("C_FaxNo"));
    }

    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs,
                             QStringLiteral("SELECT GoodNm, GoodSize, GoodUnit, OCnt, OUnit, OAmt, OVat "
                                            "FROM QuotationSub WHERE QuoCd = ? ORDER BY QuoSeq"),
                             {key}))
      return;
    for (int n = 0; !rs.Eof(); ++n, rs.MoveNext()) {
      const RowTexts line = ReadRow(rs);
      const QString size = line.value("GoodSize");
      if (layoutB) {
        const int row = 13 + n;
        const QList<QPair<int, QString>> cells{
            {1, line.value("GoodNm")}, {2, size}, {3, line.value("OCnt")}, {5, line.value("OUnit")}};
        for (const auto& [col, text] : cells) s.Set(row, col, text);
        continue;
      }
      const int row = 14 + n;
      s.SetNumber(s.Main(), row, 2, n + 1);
      const QList<QPair<int, QString>> cells{
          {3, size.isEmpty() ? line.value("GoodNm") : line.value("GoodNm") + u'(' + size + u')'},
          {6, line.value("GoodUnit")},
          {7, line.value("OCnt")},
          {8, line.value("OUnit")},
          {9, line.value("OAmt")},
          {10, line.value("OVat")}};
      for (const auto& [col, text] : cells) s.Set(row, col, text);
    }
  };
  return RunTemplatePrint(job);
}

}  // namespace documents
