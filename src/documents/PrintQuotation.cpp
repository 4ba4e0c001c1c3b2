// The quotation: addressee, date and terms, our own firm's data, and one row
// per line. Layout A is ours; layout B is a licensee's own sheet.
#include "documents/Prints.h"
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"

namespace documents {

// The main query supplies the header and totals; the fill function then reads the lines by the
// same key. RunTemplatePrint receives the finished job, so every field must be set before that
// call.
QString PrintQuotation(const QString& quoCd) {
  const qint64 key = RecordKey(quoCd);
  PrintJob job;
  job.kind = DocKind::Quotation;
  job.title = QStringLiteral("견적서 출력");
  // The settings are one row, joined to every quotation.
  job.mainSql = QStringLiteral(
                    "SELECT A.QuoDt, A.QuoNo, A.QCustNm, A.MakeArea, A.YuKoDt, A.PayNm, A.QuoAmt, A.QuoVat, A.QuoToTalAmt, "
                    "%1 FROM QuotationMst A "
                    "LEFT JOIN Setup Z ON 1 = 1 WHERE A.QuoCd = ?")
                    .arg(ShopColumnsSql());
  job.mainParams = {key};
  job.fill = [key](const PrintTemplate& t, const RowTexts& r, PrintSheets& s) {
    const QString day = r.value("QuoDt");
    // Anything that is not "B" is treated as layout A, here and in the choice of line table below,
    // so header cells and table always belong to the same layout.
    const bool layoutB = t.layout == QLatin1String("B");
    const QString shopAddress = JoinAddress(r.value("C_Address1"), r.value("C_Address2"));
    if (layoutB) {
      // replace changes the string it is called on, so it works on a copy; day is needed again for
      // the heading. "2024-05-01" becomes "Date 2024.05.01".
      s.Set("A2", QStringLiteral("Date ") + QString(day).replace(u'-', u'.'));
      s.Set("A3", r.value("QCustNm"));
      s.Set("B4", r.value("C_CompanyNm"));
      s.Set("B5", r.value("C_OwnRegNo"));
      s.Set("B6", shopAddress);
      s.Set("B7", r.value("C_TelNo"));
    } else {
      s.Set("B3", r.value("QCustNm"));
      s.Set("D4", r.value("QuoNo"));
      // The pieces are cut by position, which needs the full ten characters: "2024-05-01" gives
      // 2024년 05월 01일, zeros kept. A shorter or empty date prints as it is instead of as labels
      // around missing digits.
      s.Set("D5", day.size() < 10 ? day
                                  : day.left(4) + QStringLiteral("년 ") + day.mid(5, 2) + QStringLiteral("월 ") +
                                        day.mid(8, 2) + QStringLiteral("일"));
      s.Set("D6", r.value("MakeArea"));
      s.Set("D7", r.value("PayNm"));
      s.Set("D8", r.value("YuKoDt"));
      s.Set("H4", r.value("C_CompanyNm"));
      // The two parts of the address with a blank between them, so that a
      // street number and a floor do not run together.
      s.Set("H5", shopAddress);
      s.Set("H6", r.value("C_RepreNm"));
      s.Set("H7", r.value("C_TelNo"));
      s.Set("H8", r.value("C_FaxNo"));
      s.Set("H9", r.value("C_OwnRegNo"));
    }

    const QList<RowTexts> lines =
        ReadLines(QStringLiteral("SELECT GoodNm, GoodSize, GoodUnit, OCnt, OUnit, OAmt, OVat "
                                 "FROM QuotationSub WHERE QuoCd = ? ORDER BY QuoSeq"),
                  key);
    LinePages pages(s, LineTableOf(DocKind::Quotation, layoutB ? QStringLiteral("B") : QStringLiteral("A")),
                    int(lines.size()));
    // The plus binds tighter than the conditional, so the label 견적번호 and the number together form
    // layout A's choice, and B shows the dotted date alone.
    pages.SetHeading(layoutB ? QString(day).replace(u'-', u'.') : QStringLiteral("견적번호 ") + r.value("QuoNo"),
                     r.value("QCustNm") + QStringLiteral(" 귀하"));
    // The quotation's own totals, over all its lines.
    if (layoutB) {
      // Layout B shows one total, QuoAmt, while A also shows QuoVat and QuoToTalAmt.
      pages.SetTotalValue("E10", GroupedWon(r.value("QuoAmt")));
    } else {
      pages.SetTotalValue("D11", GroupedWon(r.value("QuoToTalAmt")));
      pages.SetTotalValue("H11", GroupedWon(r.value("QuoAmt")));
      pages.SetTotalValue("J11", GroupedWon(r.value("QuoVat")));
    }
    for (int n = 0; n < lines.size(); ++n) {
      const RowTexts& line = lines[n];
      const QString size = line.value("GoodSize");
      if (layoutB) {
        pages.Set(n, 1, line.value("GoodNm"));
        pages.Set(n, 2, size);
        pages.SetValue(n, 3, line.value("OCnt"));
        pages.SetValue(n, 5, line.value("OUnit"));
        // The columns below are numbered for layout A, so a B row has to stop here.
        continue;
      }
      pages.SetNumber(n, 2, n + 1);
      // Layout A has no column for the size and adds it to the name: "Ladder" with size "3m"
      // prints "Ladder(3m)". Without a size the brackets are left out.
      pages.Set(n, 3, size.isEmpty() ? line.value("GoodNm") : line.value("GoodNm") + u'(' + size + u')');
      pages.Set(n, 6, line.value("GoodUnit"));
      // The first pair spells out its type, which the plain braced pairs after it need in order to
      // compile.
      for (const auto& [col, column] : {std::pair{7, "OCnt"}, {8, "OUnit"}, {9, "OAmt"}, {10, "OVat"}})
        pages.SetValue(n, col, line.value(QString::fromLatin1(column)));
    }
  };
  return RunTemplatePrint(job);
}

}  // namespace documents
