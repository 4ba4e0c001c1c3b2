// The statement: number, date, addressee, the shop as the supplier, remark
// and totals, and one row per line with the rental days that a period
// written in the remark gives.
#include "documents/Prints.h"
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"
#include "core/Globals.h"

#include <QDateTime>

namespace documents {

QString StatementDaysText(const QString& remark) {
  const QString period = remark.trimmed();
  // "YY-MM-DD HH:MM~YY-MM-DD HH:MM", as the history picker writes a rental.
  if (period.size() != 29) return {};
  const QString start = QStringLiteral("20") + period.left(8), end = QStringLiteral("20") + period.mid(15, 8);
  const QString startAt = period.mid(9, 5), endAt = period.right(5);
  // A remark of that length that holds no period prints no day count.
  for (const auto& [day, at] : {std::pair{start, startAt}, std::pair{end, endAt}})
    if (!QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid() ||
        !QTime::fromString(at, QStringLiteral("HH:mm")).isValid())
      return {};
  // Calendar hours, as the contract counts them: a change of the clocks
  // between the two moments changes no day count.
  return GetRentDaysText(
      QString::number(HoursCrossed(start, startAt.left(2), startAt.right(2), end, endAt.left(2), endAt.right(2))));
}

QString PrintStatement(const QString& estCd) {
  const qint64 key = RecordKey(estCd);
  PrintJob job;
  job.kind = DocKind::Statement;
  job.title = QStringLiteral("거래명세서 출력");
  job.mainSql = QStringLiteral(
                    "SELECT A.EstNo, A.EstDt, A.Remark, A.EstAmt, A.EstVat, A.EstToTalAmt, B.CustNm, B.CorpNm, "
                    "B.CustType, %1 FROM EstimateMst A LEFT JOIN Customer B ON B.CustCd = A.CustCd "
                    "LEFT JOIN Setup Z ON 1 = 1 WHERE A.EstCd = ?")
                    .arg(ShopColumnsSql());
  job.mainParams = {key};
  job.fill = [key](const PrintTemplate&, const RowTexts& r, PrintSheets& s) {
    const QString days = StatementDaysText(r.value("Remark"));
    const QString day = r.value("EstDt");
    s.Set("D3", r.value("EstNo"));
    s.Set("I3", day.isEmpty() ? QString()
                              : day.left(4) + QStringLiteral("년 ") + day.mid(5, 2) + QStringLiteral("월 ") +
                                    day.mid(8, 2) + QStringLiteral("일"));
    const QString name = r.value("CustType") == QLatin1String("1") ? r.value("CorpNm") : r.value("CustNm");
    s.Set("B5", name + QStringLiteral("님 귀하"));
    s.Set("D9", r.value("Remark"));
    s.Set("I12", gAdminNm);
    // The supplier: the shop, from the settings.
    s.Set("G5", r.value("C_OwnRegNo"));
    s.Set("G6", r.value("C_CompanyNm"));
    s.Set("G7", r.value("C_RepreNm"));
    s.Set("J7", r.value("C_TelNo"));
    s.Set("G8", JoinAddress(r.value("C_Address1"), r.value("C_Address2")));

    const QList<RowTexts> lines = ReadLines(
        QStringLiteral("SELECT EstDt, GoodNm, OCnt, OUnit, OAmt FROM EstimateSub WHERE EstCd = ? ORDER BY EstSeq"), key);
    LinePages pages(s, LineTableOf(DocKind::Statement, QStringLiteral("STATEMENT")), int(lines.size()));
    pages.SetHeading(QStringLiteral("발행번호 ") + r.value("EstNo"), name + QStringLiteral(" 귀하"));
    // The totals are the statement's own, as numbers like its lines.
    pages.SetTotalValue("J43", GroupedWon(r.value("EstAmt")));
    pages.SetTotalValue("J44", GroupedWon(r.value("EstVat")));
    pages.SetTotalValue("J46", GroupedWon(r.value("EstToTalAmt")));
    for (int i = 0; i < lines.size(); ++i) {
      const RowTexts& line = lines[i];
      pages.Set(i, 3, line.value("EstDt"));
      pages.Set(i, 4, line.value("GoodNm"));
      pages.SetValue(i, 6, line.value("OCnt"));
      pages.Set(i, 7, days);
      pages.SetValue(i, 8, line.value("OUnit"));
      pages.SetValue(i, 9, line.value("OAmt"));
    }
  };
  return RunTemplatePrint(job);
}

}  // namespace documents
