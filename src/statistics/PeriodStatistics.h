// The grid of the period statistics windows: one row per time bucket (the
// months of a year, the days of a month ...), the sales measures beside the
// goods-sale and repair revenue of each bucket, a totals row; the branch
// tabs that choose all branches, the head office or one branch.
//
//   statistics::InitPeriodGrid(fpSpread, statistics::MonthLabels());
//   statistics::SetBranchTabs(TabControl);        // on the open connection
//   q.branchTab = statistics::BranchTabOf(TabControl, TabControl->currentIndex());
//   const int found = statistics::FillPeriodGrid(fpSpread, q, [&](const QString& key) {
//     return statistics::MonthRowOf(key, year);
//   });
//   ... panels: statistics::PeriodPanelTexts(fpSpread)
#pragma once
#include "statistics/SalesMeasures.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QTabBar;
class Spread;

namespace statistics {

inline constexpr int kPeriodGridCols = 36;

QString PeriodTotalsLabel();  // " -  합계  -"
// "1월" ... "12월".
QStringList MonthLabels();

// 36 columns under two heading rows, the rows of `rowLabels` and the totals
// row; no figures. With `rowKeys`, a 37th hidden column keeps each row's key
// (several keys of one row separated by blanks).
void InitPeriodGrid(Spread* grid, const QStringList& rowLabels, const QStringList& rowKeys = {});

// Tab 0 "    전 체    ", tab 1 "    본 사    ", then one per branch (its name
// between `before` and `after` blanks, by AgStatus and name, every status)
// carrying its AgentCd. A failed read (reported) leaves the two. Tab 0 is
// selected; no tab signal is sent.
void SetBranchTabs(QTabBar* tabs, int before = 2, int after = 2);
// The branch of a tab: none for all branches, 0 the head office.
std::optional<qint64> BranchTabOf(const QTabBar* tabs, int index);

// The row of a month key "YYYY-MM" of `year`: 1 to 12; 0 for any other key.
int MonthRowOf(const QString& key, int year);

// On a laid-out grid, on the open connection: each bucket's measures and,
// with `revenue`, its goods-sale and repair revenue at rowOf(key) (a key
// whose row is 0 is left out; buckets of one row are added up), the totals
// formulas. The number of buckets found, or -1 when the query failed
// (reported; nothing written).
int FillPeriodGrid(Spread* grid, const MeasureQuery& q, const std::function<int(const QString&)>& rowOf,
                   bool revenue = true);

// The five panels from the totals row; the zero texts ("매출건수 : 0건" ...)
// when its amount is empty.
QStringList PeriodPanelTexts(Spread* grid);

}  // namespace statistics
