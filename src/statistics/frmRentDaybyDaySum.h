// Sales by period: the days, the weeks or the weekdays of a month, the hours
// of a day or seven years, for all branches, the head office or one branch,
// with the goods-sale and repair revenue beside the rentals (not per hour);
// a row opens the rentals behind it.
#pragma once
#include "statistics/PeriodStatisticsWindow.h"

#include <QDate>
#include <QStringList>

namespace statistics {

// The kinds of report, by pType.
enum class PeriodKind { Days = 0, Weeks = 1, Hours = 2, Weekdays = 3, Years = 4 };
PeriodKind PeriodKindOf(qint16 pType);
QString PeriodTitle(PeriodKind kind);  // "일일 매출현황" ...
// The period's caption ("2024년 03월", "2024년 03월 05일", "2024년") and key
// ("2024-03", "2024-03-05", "2024") of the date `d`.
QString PeriodCaption(PeriodKind kind, const QDate& d);
QString PeriodKey(PeriodKind kind, const QDate& d);
// The date a key stands for: the 1st of its month, its day, 1 January.
QDate PeriodOfKey(PeriodKind kind, const QString& key);
// BtnMoveMonth(index) from `d`: 0 and 1 a month back and forward (a day for
// hours), 2 and 3 a year (a month for hours); a year for years.
QDate PeriodStep(PeriodKind kind, const QDate& d, int index);
// The grid's rows: labels and keys (a week's key is its seven dates).
struct PeriodRows {
  QStringList labels, keys;
};
PeriodRows PeriodRowsOf(PeriodKind kind, const QDate& period);
}  // namespace statistics

class frmRentDaybyDaySum : public statistics::PeriodStatisticsWindow {
  Q_OBJECT
  // The shell sets the kind of report by name before the window loads.
  Q_PROPERTY(qint16 pType MEMBER pType)
 public:
  frmRentDaybyDaySum();

  qint16 pType = 0;

  void BtnMoveMonth_Click(int index) override;

  statistics::MeasureQuery Query() const override;
  statistics::OrderCondition RowCondition(int row) const override;

 protected:
  void Form_Load() override;
  void LayOutRows() override;
  int RowOfKey(const QString& key) const override;
  bool WithRevenue() const override;

 private:
  statistics::PeriodKind Kind() const;
  QDate Period() const;
  void SetPeriod(const QDate& d);
};
