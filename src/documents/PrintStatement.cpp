// The statement: number, date, addressee, remark and totals, and one row per
// line with the rental days that a period written in the remark gives.
#include "documents/Prints.h"
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"
#include "core/Globals.h"

#include <QDateTime>

namespace documents {

namespace {

constexpr int kStatementFirstLineRow = 16;

}  // namespace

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
      "SELECT A.EstNo, A.EstDt, A.Remark, A.EstAmt, A.EstVat, A.EstToTalAmt, B.CustNm, B.CorpNm, B.CustType "
      "FROM EstimateMst A LEFT JOIN Customer B ON B.CustCd = A.CustCd WHERE A.EstCd = ?");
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
    s.Set("J43", GroupedWon(r.value("EstAmt")));
    s.Set("J44", GroupedWon(r.value("EstVat")));
    s.Set("J46", GroupedWon(r.value("EstToTalAmt")));

    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs,
                             QStringLiteral("SELECT EstDt, GoodNm, OCnt, OUnit, OAmt FROM EstimateSub "
                                            "WHERE EstCd = ? ORDER BY EstSeq"),
                             {key}))
      return;
    for (int row = kStatementFirstLineRow; !rs.Eof(); ++row, rs.MoveNext()) {
      const RowTexts line = ReadRow(rs);
      const QList<QPair<int, QString>> cells{{3, line.value("EstDt")}, {4, line.value("GoodNm")},
                                             {6, line.value("OCnt")},  {7, days},
                                             {8, line.value("OUnit")}, {9, line.value("OAmt")}};
      for (const auto& [col, text] : cells) s.Set(s.Main(), row, col, text);
    }
  };
  return RunTemplatePrint(job);
}

}  // namespace documents
