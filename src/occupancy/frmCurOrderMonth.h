// The monthly occupancy board: every rentable item against the months of
// one to five years, each monthly or long-term order line drawn as a bar
// over every month of which its item is out some day.
#pragma once
#include "occupancy/OccupancyBoard.h"

#include <QPair>

class frmCurOrderMonth : public OccupancyBoard {
  Q_OBJECT
 public:
  frmCurOrderMonth();

  // The month columns of a bar from minute `start` to minute `end`
  // (rentperiod::MinuteOf) on `years` years from January of `baseYear`: from the month of the start
  // through the month of the end, cut to the shown years; {0, 0} when
  // nothing of it is shown.
  static QPair<int, int> BarColumns(qint64 start, qint64 end, int baseYear, int years);

 protected:
  void FillUnits(int* selected) override;
  QDate InitialBase() const override;
  QDate MovedBase(int index, const QDate& base) const override;
  int TimeColumns() const override { return 12 * Units(); }
  void LayoutTimeColumns() override;
  void ShownPeriod(QString* from, QString* until) const override;
  QPair<int, int> BarColumnsOf(qint64 start, qint64 end) const override;
  bool LongTermOnly() const override { return true; }
  int RecordCount(int linesRead) const override;
  QString BaseCaption(const QDate& date) const override;
};
