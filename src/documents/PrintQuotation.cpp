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
                    "SELECT A.QuoDt, A.QCustNm, A.MakeArea, A.YuKoDt, A.PayNm, %1 FROM QuotationMst A "
                    "LEFT JOIN Setup Z ON 1 = 1 WHERE A.QuoCd = ?")
                    .arg(ShopColumnsSql());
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
      // The two parts of the address with a blank between them, so that a
      // street number and a floor do not run together.
      s.Set("H5", JoinAddress(r.value("C_Address1"), r.value("C_Address2")));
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
        s.Set(row, 1, line.value("GoodNm"));
        s.Set(row, 2, size);
        s.SetValue(row, 3, line.value("OCnt"));
        s.SetValue(row, 5, line.value("OUnit"));
        continue;
      }
      const int row = 14 + n;
      s.SetNumber(s.Main(), row, 2, n + 1);
      s.Set(row, 3, size.isEmpty() ? line.value("GoodNm") : line.value("GoodNm") + u'(' + size + u')');
      s.Set(row, 6, line.value("GoodUnit"));
      for (const auto& [col, column] : {std::pair{7, "OCnt"}, {8, "OUnit"}, {9, "OAmt"}, {10, "OVat"}})
        s.SetValue(row, col, line.value(QString::fromLatin1(column)));
    }
  };
  return RunTemplatePrint(job);
}

}  // namespace documents
