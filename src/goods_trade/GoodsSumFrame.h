// The frame of the goods-trade summaries (sales, consumables stock): the year
// bar with its thirteen tabs (the year, then each month), the grouping
// options, "검색(F5)", "엑셀(F6)", "인쇄(F7)", "닫기(E)", the four totals
// panels and the grid; the year tab reads "YYYY년". A summary lays its grid
// out and fills it as every year's summary does.
#pragma once
#include "core/YearSumFrame.h"

#include <QPair>
#include <QStringList>

class GoodsSumFrame : public YearSumFrame {
  Q_OBJECT
 public:
  // `groupings` are the captions of OptType(0..n-1); the first is checked.
  GoodsSumFrame(const QString& name, const QString& title, const QString& module, const QStringList& groupings);

  // The grouping in effect: the index of the checked option, kept when none is.
  qint16 nType = 0;

 protected:
  void LoadFilters() override;
  void ShowYearOf(int year, bool stepped) override;

  // nType from the options; the grouping's caption without "별".
  QString TakeGrouping();
  // The first and last day ("YYYY-MM-DD") of the shown year or month tab.
  QPair<QString, QString> PeriodDays() const;
  // With n > 0 rows, row n + 1 becomes the totals row: `label` over columns
  // 1-2 and live sums of rows 1..n in columns first..last.
  void AddTotalsRow(qint32 n, int first, int last, const QString& label);
  // The four panels: captions alone, or each with its value and unit.
  void ShowPanels(const QStringList& captions, const QList<qint64>& values = {}, const QStringList& units = {});
};
