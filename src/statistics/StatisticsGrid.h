// The grid of the two group statistics windows (by year or month, by day or
// week): 37 columns under two header rows, one row per member of the group
// key with its key in the hidden last column, and the totals row last; and
// the fill that places the sales measures on it.
#pragma once
#include "statistics/SalesMeasures.h"

#include <QString>

class QLabel;
class QWidget;
class Spread;

namespace statistics {

inline constexpr int kStatGridCols = 37;
inline constexpr int kStatKeyCol = 37;
inline constexpr int kStatRateCol = 36;
inline constexpr int kStatFirstMeasureCol = 4;
inline constexpr int kStatLastMeasureCol = 35;

// The row that takes the figures of no listed member, shown only with them.
QString UnassignedLabel();  // "(미지정)"
QString TotalsLabel();      // "       -  합계  -"

// Every statistics grid afresh: `cols` columns and `rows` rows, column 1
// frozen, two heading rows; columns 4 to 36 with their headings and spans
// (with those of columns 0 to 3), widths, colours and number cells; column
// 1's colour and alignment; columns 2 and 3 hidden.
void LayOutStatisticsGrid(Spread* grid, int cols, int rows);
// One row's measures in columns 4 to 35 and its rate in 36.
void WriteMeasureRow(Spread* grid, int row, const MeasureValues& v, qint64 goodCnt);
// The sale and repair counts and amounts in columns 19 to 22.
void WriteRevenueCells(Spread* grid, int row, const Revenue& r);
// "SUM(D1:Dn)" ... in the totals row over the rows above it; columns 19 to
// 22 only `withRevenue`.
void WriteTotalsFormulas(Spread* grid, int totalsRow, bool withRevenue);

struct GridRequest {
  QWidget* window = nullptr;  // gets the hourglass while the grid is laid out
  Spread* grid = nullptr;
  qint16 gType = 0;
  bool byDay = false;   // the day-or-week window
  qint16 pDtType = 0;   // its tabs: 0 days, 1 weeks
  QString search;       // the search text
  QString category;     // the chosen category "G" and nine digits, or empty
  // The basis, period and branch of the figures: the customer and guarantor
  // lists are the members with figures, and a branch user's branch list is
  // the branch alone.
  MeasureQuery scope;
  bool revenue = true;  // the goods-sale and repair columns (not per day or week)
};

struct GridTitle {
  QString title;          // the window's caption and its title panel
  QString rightModuleCd;  // the rights module of the group key
};

// The title and rights module of a group key, without touching a grid.
GridTitle GroupTitle(qint16 gType, bool byDay, qint16 pDtType);

// Lays the grid out and lists the member rows (one query, on a connection of
// its own opening); a failed list leaves no row. Sets and clears gBusy.
GridTitle InitStatisticsGrid(const GridRequest& request);

// The query of the figures for a laid-out grid: the group key, the member
// list's search and category, the scope's basis, period and branch.
MeasureQuery GridQuery(const GridRequest& request);

// Places the figures on a laid-out grid (on the open connection): each
// result at the rows of its key, the rest in "(미지정)" above the totals
// row, the revenue, the rates, the totals formulas. Returns the number of
// rows of the statistics query, or -1 when it failed (reported; nothing
// written).
int FillStatisticsGrid(Spread* grid, const GridRequest& request);

// The orders behind data row `row` of a filled grid: its member, or for
// "(미지정)" the orders of no listed member, in the grid's scope.
OrderCondition GroupRowCondition(Spread* grid, const GridRequest& request, int row);
// The detail of a group window's row (BtnFunc(0), a double click): the
// refusals, the read right on `module`, then the rental list of the row.
// Nothing for a heading or the totals row, nor, with `needCount`, for a row
// without a count.
void GroupRowDetail(Spread* grid, const GridRequest& request, const QString& module, int row, bool needCount);

// The figures on a laid-out grid, then the status bar's count (titled
// `caption`) and the panels; gBusy and the hourglass meanwhile.
void LoadGroupFigures(Spread* grid, const GridRequest& request, const QString& caption,
                      const QList<QLabel*>& panels);

// The five summary panels from the totals row; empty when the grid has no
// totals or its amount is empty.
QStringList GridPanelTexts(Spread* grid);

}  // namespace statistics
