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

 protected:
  void FillUnits(int* selected) override;
  QDate InitialBase() const override;
  QDate MovedBase(int index, const QDate& base) const override;
  int TimeColumns() const override { return 24 * Units(); }
  void LayoutTimeColumns() override;
  // A bar that starts and ends within the shown days stops before the
  // hour of its end.
  QPair<int, int> BarColumnsOf(qint64 start, qint64 end) const override {
    return HourBarColumns(start, end, BaseDate(), Units(), false);
  }
};
