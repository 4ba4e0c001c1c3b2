// The daily occupancy board: every rentable item against the 24 hours of 3
// to 30 days from a base date, each order line drawn as a bar over the
// hours its item is out.
#pragma once
#include "occupancy/OccupancyBoard.h"

#include <QPair>

class frmCurOrder : public OccupancyBoard {
  Q_OBJECT
 public:
  frmCurOrder();

  // The hour columns of a bar from `start` to `end` ("YYYY-MM-DD HH:MM") on
  // `days` days from `base`: every hour of which the item is out some
  // minute, at least the hour of the start, cut to the shown days; {0, 0}
  // when nothing of it is shown.
  static QPair<int, int> BarColumns(const QString& start, const QString& end, const QDate& base, int days);

 protected:
  void FillUnits(int* selected) override;
  QDate InitialBase() const override;
  QDate MovedBase(int index, const QDate& base) const override;
  int TimeColumns() const override { return 24 * Units(); }
  void LayoutTimeColumns() override;
  QPair<int, int> BarColumnsOf(const QString& start, const QString& end) const override {
    return BarColumns(start, end, BaseDate(), Units());
  }
};
