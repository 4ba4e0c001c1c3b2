// The hourly occupancy board: every rentable item against the 24 hours of
// one to three days from a base date, the hours outside a chosen range
// hidden, each order line drawn as a bar through the hour of its end.
#pragma once
#include "occupancy/OccupancyBoard.h"

#include <QPair>

class frmCurOrderTime : public OccupancyBoard {
  Q_OBJECT
 public:
  frmCurOrderTime();

  // The start hour (CbTime(0)) and the end hour (CbTime(1)) left visible.
  int StartHour() const;
  int EndHour() const;

  ControlArray<QComboBox> CbTime;
  QLabel* Label1;

 protected:
  void FillUnits(int* selected) override;
  QDate InitialBase() const override;
  QDate MovedBase(int index, const QDate& base) const override;
  int TimeColumns() const override { return 24 * Units(); }
  void LayoutTimeColumns() override;
  // Every bar runs through the hour of its end.
  QPair<int, int> BarColumnsOf(qint64 start, qint64 end) const override {
    return HourBarColumns(start, end, BaseDate(), Units(), true);
  }
};
