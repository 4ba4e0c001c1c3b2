/*
 * Lays out and fills a grid with one row per time bucket and a totals row below, and manages the
 * branch tabs that narrow the query. InitPeriodGrid must come first, because FillPeriodGrid takes
 * the totals row from the grid's row count and writes buckets above it. The caller's rowOf
 * function maps each bucket key to a row, so the same fill serves months, days or weeks.
 */
#include "statistics/PeriodStatistics.h"

#include "core/DBConnect.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "statistics/StatisticsGrid.h"

#include <QMap>
#include <QSignalBlocker>
#include <QTabBar>

namespace statistics {

QString PeriodTotalsLabel() { return QStringLiteral(" -  합계  -"); }

QStringList MonthLabels() {
  QStringList l;
  for (int m = 1; m <= 12; ++m) l << QString::number(m) + QStringLiteral("월");
  return l;
}

void InitPeriodGrid(Spread* s, const QStringList& rowLabels, const QStringList& rowKeys) {
  // Rows count from 1, so twelve month labels fill rows 1 to 12 and the totals stand in row 13.
  const int totals = int(rowLabels.size()) + 1;
  const bool keyed = !rowKeys.isEmpty();
  LayOutStatisticsGrid(s, keyed ? kStatGridCols : kPeriodGridCols, totals);
  for (int r = 1; r < totals; ++r) s->SetText(1, r, rowLabels[r - 1]);
  if (keyed) {
    s->AddCellSpan(kStatKeyCol, Spread::SpreadHeader, 1, 2);
    // If there are fewer keys than labels, value() leaves the remaining key cells empty.
    for (int r = 1; r < totals; ++r) s->SetText(kStatKeyCol, r, rowKeys.value(r - 1));
    HideCol(s, kStatKeyCol);
  }
  s->SetText(1, totals, PeriodTotalsLabel());
  SetCellColor(s, -1, totals, Spread::Rgb(204, 255, 204), 0);
  ShowAtLeastRows(s, 9);  // half a year under the two heading rows
}

void SetBranchTabs(QTabBar* tabs, int before, int after) {
  // Removing and adding tabs changes the current tab, and a window that searches on that signal
  // would start in the middle of the rebuild. The block lasts until the method returns, so it
  // covers the final selection too.
  const QSignalBlocker quiet(tabs);
  while (tabs->count() > 0) tabs->removeTab(0);
  tabs->addTab(QStringLiteral("    전 체    "));
  tabs->setTabData(tabs->addTab(QStringLiteral("    본 사    ")), qint64(0));
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT AgentCd, AgentNm FROM Agent ORDER BY AgStatus, AgentNm"))) {
    for (; !rs.Eof(); rs.MoveNext()) {
      const int i = tabs->addTab(QString(before, u' ') + rs.Text(1) + QString(after, u' '));
      tabs->setTabData(i, rs.Text(0).trimmed().toLongLong());
    }
  }
  tabs->setCurrentIndex(0);
}

// Tab 0 carries no data and is told by its index; -1, when no tab is current, also means all
// branches.
std::optional<qint64> BranchTabOf(const QTabBar* tabs, int index) {
  if (index <= 0) return std::nullopt;
  return tabs->tabData(index).toLongLong();
}

// For 2024, "2024-03" gives 3, while "2024-13" and "2023-03" give 0.
int MonthRowOf(const QString& key, int year) {
  // "YYYY-MM" of the year shown; anything else has no row.
  const QString k = key.trimmed();
  if (k.size() != 7 || k.at(4) != u'-' || k.left(4).toInt() != year) return 0;
  bool number = false;
  const int m = k.right(2).toInt(&number);
  return number && m >= 1 && m <= 12 ? m : 0;
}

int FillPeriodGrid(Spread* s, const MeasureQuery& q, const std::function<int(const QString&)>& rowOf,
                   bool revenue) {
  SalesFigures figures;
  if (!LoadSalesMeasures(q, figures)) return -1;
  const int totals = s->MaxRows();
  // A row outside the data rows counts as none, so a bucket can't overwrite the totals row.
  auto rowFor = [&](const QString& key) {
    const int r = rowOf(key);
    return r >= 1 && r < totals ? r : 0;
  };
  // Several buckets (the days of a week) may share a row: their values are
  // added exactly, and the rate is of the goods once per bucket with figures.
  QMap<int, MeasureValues> sums;
  // With 3 goods and a week in which two days have figures, the week's rate is taken of 3 * 2 = 6.
  QHash<int, qint64> buckets;
  for (const MeasureRow& m : figures.rows) {
    const int r = rowFor(m.key);
    if (!r) continue;
    AddMeasures(sums[r], m.v);
    ++buckets[r];
  }
  for (auto it = sums.cbegin(); it != sums.cend(); ++it)
    WriteMeasureRow(s, it.key(), *it, figures.goodCnt * buckets.value(it.key()));
  if (revenue) {
    // A failed revenue query is reported; its columns stay empty.
    QHash<QString, Revenue> byKey;
    LoadRevenue(q, byKey);
    // Rows are gathered from the revenue keys alone, so a month with a sale but no orders still
    // gets its revenue cells.
    QMap<int, Revenue> rows;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
      if (const int r = rowFor(it.key())) {
        Revenue& v = rows[r];
        v.saleCnt += it->saleCnt;
        v.saleAmt += it->saleAmt;
        v.repairCnt += it->repairCnt;
        v.repairAmt += it->repairAmt;
      }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) WriteRevenueCells(s, it.key(), *it);
  }
  WriteTotalsFormulas(s, totals, true);
  // This is the query's own count, not the number of grid rows written, as buckets may share a
  // row.
  return figures.queryRows;
}

QStringList PeriodPanelTexts(Spread* s) {
  const QStringList texts = GridPanelTexts(s);
  if (!texts.isEmpty()) return texts;
  const QString zero = QStringLiteral("0");
  return PanelTexts(zero, zero, zero, zero, zero);
}

}  // namespace statistics
